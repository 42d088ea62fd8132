// What the medical layout's statement does beyond the general one: fixed group codes of three
// total lines, the division totals hidden where no facility belongs to the division, the fund
// corporation's wording, and the carried-forward profit as the first month's movement.

#include <string>
#include <variant>

#include "acc/calc_run.h"
#include "db/module/data_module.h"
#include "db/settings/settings_registry.h"

namespace suirei::acc {
namespace {

void SetGroup(TBALANCE& row, const char* code) { row.KMKREC.GROUPM1 = row.KMKREC.GROUPM2 = code; }

// The fund corporation (基金拠出型) names its capital "基金" and shows it after the valuation
// differences.
bool IsFundCorporation(TCalcRun& run) {
  TDbClock clock(run.timing);
  const db::TRegValue value = db::GetAccReg(run.dm, "法人概要", "基金", "文字", "無");
  const std::string* text = std::get_if<std::string>(&value);
  return text != nullptr && *text == "有";
}

}  // namespace

void ApplyMedicalTotalLines(TCalcRun& run, bool wholeCorporation) {
  SetGroup(run.rows[18], "3460");
  SetGroup(run.rows[32], "4800");
  SetGroup(run.rows[39], "6780");
  if (!wholeCorporation) return;
  // The totals of the divisions bit 8, 4, 2 and 1 (hospital, nursing care, home-visit nursing,
  // incidental business).
  constexpr struct {
    int row;
    int mask;
  } kDivisionTotals[] = {{26, 8}, {28, 4}, {30, 2}, {31, 1}};
  bool hidden = false;
  for (const auto& division : kDivisionTotals) {
    const TCalcStatement count = DivisionFacilityCountStatement(run.request, division.mask);
    if (ReadScalarInt(run.dm, count, "COUNT", 0, run.timing) > 0) continue;
    run.sort[division.row].Key = std::string(kHiddenSortKey);
    hidden = true;
  }
  if (hidden) run.sort[32].Key = std::string(kHiddenSortKey);
}

void ApplyMedicalAccountRules(TCalcRun& run) {
  if (IsFundCorporation(run)) {
    for (int row = run.tables.FirstAccountRow; row <= run.highestWritten; ++row) {
      TKMKREC& account = run.rows[row].KMKREC;
      if (account.GROUPM1 == "3110" && account.KNAME == "資本金") account.KNAME = "基金";
    }
    for (int row = 1; row <= run.tables.LastTotalRow; ++row)
      if (run.rows[row].KMKREC.GROUPM2 == "3180" && !IsHiddenSortKey(run.sort[row].Key))
        run.sort[row].Key = "3680";
  }
  if (run.dm.AccInfo.KAISINO == 1) {
    for (int row = run.tables.FirstAccountRow; row <= run.highestWritten; ++row) {
      if (run.rows[row].KMKREC.KCODE != "9301") continue;
      run.rows[row].HASSEI[1] = run.rows[row].ZAN[1];
      break;
    }
  }
}

}  // namespace suirei::acc
