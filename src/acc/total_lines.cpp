// The total lines of ACCTOTALNAME placed at their rows, with the rules that hide or re-sort
// some of them.

#include <stdexcept>
#include <string>

#include "acc/account_codes.h"
#include "acc/calc_run.h"
#include "acc/calc_text.h"
#include "db/module/data_module.h"

namespace suirei::acc {
namespace {

struct TTotalLine {
  int ARRAYNUM = 0;
  std::string KGROUP;
  std::string PLUSNAME;
  int KESKUBUN = 0;
};

void Hide(TCalcRun& run, int row) { run.sort[row].Key = std::string(kHiddenSortKey); }

bool IsSingleDivision(int mask) { return mask == 1 || mask == 2 || mask == 4 || mask == 8; }

// The whole corporation's statement speaks of "事業" where the divisions' lines say "医業".
std::string WholeCorporationName(const std::string& kgroup, std::string name) {
  if (kgroup == "4480") return "その他事業収益合計";
  if (kgroup == "3800") return "純資産の部合計";
  if (kgroup == "3900") return "負債純資産の部合計";
  const std::string from = "医業";
  for (std::size_t at = name.find(from); at != std::string::npos; at = name.find(from, at))
    name.replace(at, from.size(), "事業");
  return name;
}

// The general layout's rules after the lines are placed.
void ApplyGeneralTotalLines(TCalcRun& run) {
  auto& rows = run.rows;
  rows[29].KMKREC.KNAME = rows[35].KMKREC.KNAME;
  if (run.reportKind == 1) {
    for (int row : {2, 3, 4}) {
      Hide(run, row);
      rows[row].KMKREC.GROUPM1.clear();
      rows[row].KMKREC.GROUPM2.clear();
    }
  }
  const bool departmentStatement =
      run.request.Sentaku == TSentaku::Bumon || run.request.Sentaku == TSentaku::BumonGroup;
  if (departmentStatement && ReadScalarInt(run.dm, {kBumonSql, {}}, "BUMON", 0, run.timing) == 1) {
    // A department's statement shows no balance-sheet totals and ends at ordinary profit.
    for (int row = 1; row <= 27; ++row) {
      Hide(run, row);
      rows[row].KMKREC.GROUPM1.clear();
    }
    for (int row = 42; row <= 45; ++row) {
      Hide(run, row);
      rows[row].KMKREC.GROUPM1.clear();
    }
  }
  if (run.Standard()) {
    // The manufacturing-cost block ends with its own total (line 35, "5880"), followed by the
    // cost of sales; line 29 would repeat line 35.
    Hide(run, 29);
    if (!rows[30].KMKREC.GROUPM2.empty()) run.sort[30].Key = "5882";
    if (run.dm.AccInfo.GENKA_USE == 0) Hide(run, 35);
  }
}

}  // namespace

void ResolveDivisionMask(TCalcRun& run) {
  run.jigyou = run.request.Jigyou;
  if (run.Medical() && run.request.Sentaku == TSentaku::Group && run.jigyou == 0)
    run.jigyou = ReadScalarInt(run.dm, {kFacilityMaskSql, {{"SCODE", run.request.Code}}},
                               "MB_JIGYOU", 0, run.timing);
}

void LoadTotalLines(TCalcRun& run) {
  const bool wholeCorporation =
      run.Medical() && run.Standard() &&
      (run.request.Sentaku == TSentaku::Zensha || run.request.Sentaku == TSentaku::SisetuGroup);
  int divisionBit = 16;
  if (run.Medical() && !wholeCorporation && IsSingleDivision(run.jigyou)) divisionBit = run.jigyou;

  TCalcQuery query(run.dm, TotalLinesStatement(run.Medical(), divisionBit), run.timing);
  query.Execute();
  TTotalLine line;
  while (query.Next([&](const db::fb::Statement& st) {
    line.ARRAYNUM = st.GetInt("ARRAYNUM");
    line.KGROUP = TrimCode(st.GetString("KGROUP"));
    line.PLUSNAME = st.GetString("PLUSNAME");
    line.KESKUBUN = st.GetInt("KESKUBUN");
  })) {
    // The layout fixes the total rows: a line beyond them would overwrite an account, and one
    // left out would leave a total wrong, so the computation stops and says why.
    if (line.ARRAYNUM > run.tables.LastTotalRow)
      throw std::length_error("合計行の番号 " + std::to_string(line.ARRAYNUM) +
                              " が集計表の合計行（1 ～ " + std::to_string(run.tables.LastTotalRow) +
                              " 行目）を超えています。");
    if (line.ARRAYNUM < 1) continue;  // a line the layout does not use
    TKMKREC& total = run.rows[line.ARRAYNUM].KMKREC;
    total.GROUPM1 = total.GROUPM2 = line.KGROUP;
    total.KCODE.clear();
    total.KNAME =
        wholeCorporation ? WholeCorporationName(line.KGROUP, line.PLUSNAME) : line.PLUSNAME;
    if (line.KESKUBUN == 0 || line.KESKUBUN == run.reportKind) {
      total.BSPL = std::string(StatementSide(line.KGROUP));
      run.sort[line.ARRAYNUM] = TQSORT{line.KGROUP, line.ARRAYNUM};
    }
  }
  if (run.Medical())
    ApplyMedicalTotalLines(run, wholeCorporation);
  else
    ApplyGeneralTotalLines(run);
}

}  // namespace suirei::acc
