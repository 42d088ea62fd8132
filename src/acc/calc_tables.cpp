/*
 * Keeps the current layout tables in one function-local static, which starts as the general layout
 * on first use. InitCalcTables overwrites it, and CalcTables and BalanceRowCount read it.
 */
#include "acc/calc_tables.h"

namespace suirei::acc {
namespace {

TCalcTables& Current() {
  static TCalcTables tables = CalcTablesFor(false);
  return tables;
}

}  // namespace

TCalcTables CalcTablesFor(bool medical) {
  TCalcTables t;
  t.Iryou = medical;
  if (medical) {
    t.RowCount = 700;
    t.LastTotalRow = 60;
    t.TotalLinesInUse = 53;
    t.FirstAccountRow = 61;
    t.LastAccountRow = 698;
    t.Rows = {11, 14, 23, 24, 32, 0, 32, 42, 45, 48, 0};
  } else {
    t.RowCount = 500;
    t.LastTotalRow = 50;
    t.TotalLinesInUse = 46;
    t.FirstAccountRow = 51;
    t.LastAccountRow = 499;
    t.Rows = {11, 15, 26, 27, 28, 30, 36, 38, 41, 44, 45};
  }
  return t;
}

void InitCalcTables(bool medical) { Current() = CalcTablesFor(medical); }

const TCalcTables& CalcTables() { return Current(); }

int BalanceRowCount() { return CalcTables().RowCount; }

// A zero base returns no value before any division takes place. An out-of-range ratio becomes a
// zero Money rather than being clamped to the limit.
std::optional<Money> RoundRatio(Money part, Money base) {
  if (base == Money()) return std::nullopt;
  const Money ratio = Money::RoundRatio(part, base);
  if (ratio > kRatioCeiling || ratio < kRatioFloor) return Money();
  return ratio;
}

}  // namespace suirei::acc
