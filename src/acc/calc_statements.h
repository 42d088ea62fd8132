#pragma once
// The SQL the period computation runs, chosen by layout, selection and grouping. The stored
// procedures are the accounting product's; codes always travel as bound parameters, never
// spliced into the text, so a code with a quote cannot change a statement.

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "acc/calc_request.h"

namespace suirei::acc {

struct TCalcStatement {
  using Value = std::variant<int, std::string>;
  std::string Sql;
  std::vector<std::pair<std::string, Value>> Params;
};

// Throws std::invalid_argument for a selection or grouping the layout does not have: the
// general layout has selections 0 to 4 and all three groupings, the medical layout selections 0
// to 5 and the standard grouping.
void CheckRequest(bool medical, const TCalcRequest& request);

// Total lines: all of them in the general layout; in the medical layout those of one division
// bit (1, 2, 4, 8 or 16).
TCalcStatement TotalLinesStatement(bool medical, int divisionBit);

// The departments of the department group of selection 4 (medical: within the facility).
TCalcStatement DepartmentListStatement(bool medical, const TCalcRequest& request);

// The trial balance for the request; `bumonCode` is the department to read (the request's own,
// or one department of the group for selection 4); `jigyou` the division mask in effect.
TCalcStatement TrialBalanceStatement(bool medical, const TCalcRequest& request,
                                     const std::string& bumonCode, int jigyou);

// Prior years and the months before the data start; `carryForward` is the tax rule of those
// amounts. None where the grouping has no such procedure (A3 outside the whole company and
// one facility).
std::optional<TCalcStatement> PriorYearStatement(bool medical, const TCalcRequest& request,
                                                 const std::string& bumonCode, int carryForward,
                                                 int jigyou);

// Budget; none for the grouping A3.
std::optional<TCalcStatement> BudgetStatement(bool medical, const TCalcRequest& request,
                                              const std::string& bumonCode, int jigyou);

// The two updates that blank duplicated names of the alternative grouping's extra name table,
// in the order they run.
std::vector<std::string> NameCleanupStatements(TGrouping grouping);

// Single-value reads of the computation.
inline constexpr const char* kKurikosiSql = "SELECT KURIKOSI1 FROM ACCDEF1 WHERE REC=1";
inline constexpr const char* kBumonSql = "SELECT BUMON FROM ACCDEF1 WHERE REC=1";
inline constexpr const char* kKeihkubuSql = "SELECT KCODE,KEIHKUBU FROM KAMOKUMST WHERE BPFLG='P' ";
inline constexpr const char* kFacilityMaskSql =
    "SELECT MB_JIGYOU FROM SISETUMST WHERE SCODE=:SCODE ";

// How many facilities have exactly the division mask (within the facility group for
// selection 5).
TCalcStatement DivisionFacilityCountStatement(const TCalcRequest& request, int mask);

}  // namespace suirei::acc
