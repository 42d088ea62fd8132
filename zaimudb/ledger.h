#pragma once
// The accounting data of one data set as the aggregate tables hold it: opening balances,
// movements and journal entries of the current year and the two years before it are checked
// against the chart and the fiscal calendars and summed by facility, account, auxiliary account,
// department and slot. Months before the data start become the year-0 totals of the prior-year
// tables, and the balance at the data start is the opening plus those months.

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/dates.h"
#include "core/money.h"
#include "zaimudb/codes.h"
#include "zaimudb/fiscal_calendar.h"

namespace suirei::zaimudb {

struct AccountInfo {
  int dac = 1;     // debit/credit class 1 to 4
  int zeikbn = 0;  // 0 no tax, 1 sales side, 2 purchase side
  bool inUse = true;
};

// What the amounts may name.
struct Chart {
  std::map<std::string, AccountInfo> accounts;
  std::set<std::pair<std::string, std::string>> auxAccounts;  // (KCODE, HCODE), blank excluded
  std::set<std::string> facilities{kBlankCode};
  std::set<std::string> departments{kBlankCode};

  // +1 for classes 1 and 4 (balance is debit minus credit), -1 for 2 and 3.
  int Sign(const std::string& kcode) const;
};

// Facility, account, auxiliary account, department.
struct LedgerKey {
  std::string scode = kBlankCode, kcode, hcode = kBlankCode, bcode = kBlankCode;
  auto operator<=>(const LedgerKey&) const = default;
};

// Debit and credit without tax, and the tax on each side.
struct Sums {
  Money kar, karTax, kas, kasTax;
  Sums& operator+=(const Sums& other);
  // Debit minus credit, tax included.
  Money Net() const { return kar + karTax - kas - kasTax; }
};

struct Entry {
  enum class TaxSide { kAuto, kDebit, kCredit };
  Date date;
  int slot = 0;  // 0: by date
  AccountRef debit, credit;
  std::string debitDept = kBlankCode, creditDept = kBlankCode, facility = kBlankCode;
  Money amount, tax;
  TaxSide taxSide = TaxSide::kAuto;
  std::string memo;
  // Replaced by a corrected entry (DELFLG 1) or deleted (DELFLG 2): stored, never summed.
  bool corrected = false;
  bool deleted = false;
  std::string place;
};

// One side of a stored journal entry (table SIWAKE).
struct JournalLine {
  std::string scode;
  int denno = 0;
  int taishaku = 1;  // 1 debit, 2 credit
  Date date;
  int mnum = 0;
  std::string kcode, hcode, bcode, aiteKcode, aiteHcode, memo;
  Money kingaku, zeigaku;
  int delflg = 0;
  std::string place;
};

class Ledger {
 public:
  // `year0` is the current year with its data-start slot; `year1` and `year2` the years before.
  Ledger(Chart chart, FiscalCalendar year0, int dataStartSlot, FiscalCalendar year1,
         FiscalCalendar year2);

  // `year` 0 (current), 1 or 2. Opening balances are at the start of that fiscal year, in the
  // account's own sign.
  void AddOpening(int year, const LedgerKey& key, Money amount, const std::string& place);
  void AddMovement(int year, const LedgerKey& key, int slot, const Sums& sums,
                   const std::string& place);
  void AddEntry(int year, const Entry& entry);
  void AddBudget(const LedgerKey& key, int slot, Money amount, const std::string& place);
  const Chart& GetChart() const { return chart_; }
  // Checks a reference to an account or auxiliary account (for assignments).
  void CheckAccount(const AccountRef& ref, const std::string& place) const;

  using SlotMap = std::map<std::pair<LedgerKey, int>, Sums>;
  using YearSlotMap = std::map<std::tuple<int, LedgerKey, int>, Sums>;

  // Current year from the data start on, by key and slot (HOJOBUMON_MS); KAMOKU_MS is its sum
  // over auxiliary accounts and departments.
  const SlotMap& Current() const { return current_; }
  std::map<std::tuple<std::string, std::string, int>, Sums> CurrentByAccount() const;
  // Balance at the data start by key (KAISI_ZAN).
  std::map<LedgerKey, Money> BalanceAtDataStart() const;
  // Prior-year sums (KANENDO_MS): year 0 (months before the data start), 1 and 2.
  const YearSlotMap& Prior() const { return prior_; }
  // Opening of each prior year (KANENDO_KISHU); year 0 only when the data start later.
  std::map<std::pair<int, LedgerKey>, Money> PriorOpenings() const;
  const std::map<std::pair<LedgerKey, int>, Money>& Budget() const { return budget_; }
  const std::vector<JournalLine>& Journal() const { return journal_; }
  // Valid journal entries per facility (SISETUMST.SIWAKECOUNT).
  const std::map<std::string, int>& EntryCounts() const { return entryCounts_; }

 private:
  const FiscalCalendar& Calendar(int year) const;
  void CheckKey(const LedgerKey& key, int year, const std::string& place) const;
  // Books sums of a slot of `year` into the current or prior-year totals.
  void Book(int year, const LedgerKey& key, int slot, const Sums& sums);

  Chart chart_;
  FiscalCalendar years_[3];
  int dataStartSlot_;
  SlotMap current_;
  YearSlotMap prior_;
  std::map<std::pair<int, LedgerKey>, Money> openings_;
  std::map<std::pair<LedgerKey, int>, Money> budget_;
  std::vector<JournalLine> journal_;
  std::map<std::string, int> entryCounts_;
  std::map<std::string, int> nextDenno_;
};

}  // namespace suirei::zaimudb
