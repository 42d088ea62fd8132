#pragma once
// The computation's tables for the layout of the open data set: the sizes of the balance table,
// where total lines and account rows lie, and the total-row directory through which the
// statement maker finds total lines by meaning. Set by InitCalcTables whenever a data set is
// opened; nothing else changes them.
//
//                         general  medical
//   rows of the table       500      700
//   total-line rows        1..50    1..60
//   account rows          51..499  61..698  (the medical table's last row is never filled)
//   total lines in use     1..46    1..53

#include <optional>

#include "core/money.h"

namespace suirei::acc {

// Total lines by meaning; 0 where the layout has no such line.
struct TTotalRowDirectory {
  int SisanGoukei = 0;          // total assets (資産の部合計)
  int FusaiGoukei = 0;          // total liabilities (負債の部合計)
  int JunsisanGoukei = 0;       // total net assets (純資産の部合計)
  int FusaiJunsisanGoukei = 0;  // total liabilities and net assets
  int JunUriage = 0;            // net sales (純売上高)
  int UriageGenka = 0;          // cost of sales (売上原価)
  int UriageSouRieki = 0;       // gross profit (売上総利益)
  int EigyouRieki = 0;          // operating profit (営業利益)
  int KeijouRieki = 0;          // ordinary profit (経常利益)
  int ZeibikiMaeRieki = 0;      // profit before tax (税引前当期純利益)
  int ToukiJunRieki = 0;        // net profit (当期純利益)
};

struct TCalcTables {
  bool Iryou = false;        // the medical layout
  int RowCount = 500;        // rows of the balance and sort tables
  int LastTotalRow = 50;     // rows 1 to this are reserved for total lines
  int TotalLinesInUse = 46;  // ARRAYNUM 1 to this carry total lines
  int FirstAccountRow = 51;
  int LastAccountRow = 499;
  TTotalRowDirectory Rows;
};

// The tables for one layout, without touching the current ones.
TCalcTables CalcTablesFor(bool medical);

// Sets the tables for the layout of the data set just opened.
void InitCalcTables(bool medical);

// The current tables (the general layout until InitCalcTables is called).
const TCalcTables& CalcTables();

// 700 in the medical layout, 500 otherwise.
int BalanceRowCount();

// Composition ratios: part / base in percent to one decimal (Money::RoundRatio). A ratio above
// 9,999 % or below -999 % is implausible and becomes 0; a zero base gives no ratio at all
// (std::nullopt), so the ratio keeps its previous value.
inline constexpr Money kRatioCeiling = Money::FromRaw(99'990'000);
inline constexpr Money kRatioFloor = Money::FromRaw(-9'990'000);
std::optional<Money> RoundRatio(Money part, Money base);

}  // namespace suirei::acc
