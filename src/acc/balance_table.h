#pragma once
// The balance table that one period computation fills: a row per total line and per account,
// each with its amounts for every period slot of the current fiscal year and the two before,
// and the sort table that lists the rows in statement order. Both tables belong to the caller;
// the computation clears and fills them in one call.
//
// Slot arrays are indexed from -32 to 19:
//   -32        opening balance of the year two years back (balance series only)
//   -31..-16   slots 1 to 16 of the year two years back
//   -15..0     slots 1 to 16 of the previous year (0 = its year-end closing slot)
//   1..16      slots 1 to 16 of the current year
//   17..19     not filled

#include <array>
#include <cassert>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/money.h"

namespace suirei::acc {

template <int First, int Last>
class TSlotArray {
 public:
  static constexpr int kFirst = First;
  static constexpr int kLast = Last;

  Money& operator[](int index) {
    assert(index >= First && index <= Last);
    return values_[index - First];
  }
  const Money& operator[](int index) const {
    assert(index >= First && index <= Last);
    return values_[index - First];
  }

 private:
  std::array<Money, Last - First + 1> values_{};
};

using TZanSlots = TSlotArray<-32, 19>;
using TYosanSlots = TSlotArray<0, 19>;

// Lowest and highest slot index of the current fiscal year.
inline constexpr int kFirstSlot = 1;
inline constexpr int kLastSlot = 16;

// One auxiliary account of an account row. A blank HCODE holds the part of the account that no
// auxiliary account carries.
struct THOJOUTIWAKE {
  std::string HCODE;
  std::string HNAME;
  Money KAISIZAN;
  TZanSlots KARI;
  TZanSlots KASI;
  TZanSlots HASSEI;
  TZanSlots ZAN;
  Money KISYUZAN;
  // The budget of the auxiliary account: the budget statement delivers it per auxiliary
  // account, so the breakdown keeps it beside the balances.
  TYosanSlots YOSAN;
};

// Facility part; cleared, never filled by the period computation.
struct TSISREC {
  std::string SCODE, SNAME, SKANA, GCODE, GNAME;
  std::int32_t MB_JIGYOU = 0;
  std::int64_t SIWAKECOUNT = 0;
  std::uint8_t USE = 0;
};

// Department part; cleared, never filled by the period computation.
struct TBUMREC {
  std::string BCODE, BNAME;
  std::int32_t HAIBUN = 0;
  std::array<Money, 20> KINGAKU{};
};

// Account part. On total lines KCODE is empty and GROUPM1 and GROUPM2 hold the line's KGROUP.
struct TKMKREC {
  std::string KCODE;
  std::string USERCODE;
  std::string GROUPM1, GROUPM2;
  std::string GROUPC1, GROUPC2;  // medical layout: the group codes as delivered
  std::string KNAME;
  std::int32_t TAISHAKU = 0;  // total lines: the class of the last account summed into them
  std::string BSPL;           // "B" or "P"
  std::string KEIHKUBU;       // expense class of profit-and-loss accounts
};

// Single-auxiliary part; cleared, never filled by the period computation.
struct THOJREC {
  std::string HCODE, HNAME, HKANA, HUSERCODE;
  std::int32_t HOJNO = 0, HTAISHAKU = 0, HUSE = 0;
};

struct TBALANCE {
  TSISREC SISREC;
  TBUMREC BUMREC;
  TKMKREC KMKREC;
  THOJREC HOJREC;
  Money KAISIZAN;  // opening balance as the trial balance delivers it
  Money KISHU0;    // closing statements: opening balance before the data start
  std::int32_t HOJCNT = 0;
  std::vector<THOJOUTIWAKE> HOJOUTIWAKE;
  std::int32_t MSTREC = 0;  // alternative groupings: row of the extra name table
  std::int32_t SUBREC = 0;  // and its sub-number
  TZanSlots KARI;           // debit sum per slot
  TZanSlots KASI;           // credit sum per slot
  TZanSlots HASSEI;         // net movement per slot, in the account's own sign
  TZanSlots ZAN;            // balance at the end of each slot
  TZanSlots KOUSEIHI;       // composition ratio in percent, currency scale (12.3 % is 123,000)
  TYosanSlots YOSAN;        // budget per slot (1 to 15 used)
  Money KISYUZAN;           // opening balance of the current fiscal year
};

// One entry of the sort table: the row it lists and the key it sorts by.
struct TQSORT {
  std::string Key;
  std::int32_t Row = 0;
};

// The key of a row that is not shown: the half-width "ﾟ" (0xDF in Shift_JIS) sorts after
// every digit and letter, so such rows end up behind all shown rows. Consumers skip them.
inline constexpr std::string_view kHiddenSortKey = "ﾟ";

inline bool IsHiddenSortKey(std::string_view key) { return key == kHiddenSortKey; }

// The balance and sort tables of one computation, as long as the books need: the layout fixes
// the total-line rows, but a chart of accounts may have any number of accounts.
struct TBalanceTables {
  std::vector<TBALANCE> rows;
  std::vector<TQSORT> sort;
};

// Clears balance rows 0 to `highRow` and sets sort entry i to ("ﾟ", i) for 0 to `highRow`.
// Throws std::out_of_range when either table is shorter.
void ClearBalanceRows(std::span<TBALANCE> rows, int highRow, std::span<TQSORT> sort);

}  // namespace suirei::acc
