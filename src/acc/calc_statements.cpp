/*
 * Builds the SQL text and the bound parameters for each step of the period computation. Every
 * public builder checks the layout first and hands over to a general or medical helper, which then
 * switches on the selection. In the general layout the grouping adds a suffix to the procedure
 * name; the medical layout has no suffix, because CheckRequest admits only the standard grouping
 * there. An empty optional means the step has no procedure for that request. The same selection
 * binds its parameters in a different order in each layout, following the argument order written
 * in each call.
 */
#include "acc/calc_statements.h"

#include <stdexcept>

namespace suirei::acc {
namespace {

using Params = std::vector<std::pair<std::string, TCalcStatement::Value>>;

// Empty for the standard grouping, so for example A4 turns SP_SISANHYO into SP_SISANHYO_A4. The
// return after the switch also covers a value outside the three enumerators.
std::string Suffix(TGrouping grouping) {
  switch (grouping) {
    case TGrouping::A4:
      return "_A4";
    case TGrouping::A3:
      return "_A3";
    case TGrouping::Standard:
      break;
  }
  return "";
}

// `bumon` is passed separately from r.BumonCode so that selection 4 can run once for each
// department of its group. The whole company without a department passes empty literals for
// facility and group; with a department it switches to the department-total procedure. The default
// branch serves selections 3 and 4, reading the facility and the department together with the
// allocation switch.
TCalcStatement GeneralTrialBalance(const TCalcRequest& r, const std::string& bumon) {
  const std::string g = Suffix(r.Grouping);
  switch (r.Sentaku) {
    case TSentaku::Zensha:
      if (bumon.empty())
        return {"SELECT * From SP_SISANHYO" + g + "( :TAX, '' ,'' ) ", {{"TAX", r.Tax}}};
      return {"SELECT * FROM SP_SISANHYO_BUMONGOKEI" + g + "( :TAX, :BCODE ) ",
              {{"TAX", r.Tax}, {"BCODE", bumon}}};
    case TSentaku::Group:
      return {"SELECT * From SP_SISANHYO" + g + "( :TAX, '' , :SITENGROUP ) ",
              {{"TAX", r.Tax}, {"SITENGROUP", r.Code}}};
    case TSentaku::Sisetu:
      return {"SELECT * From SP_SISANHYO" + g + "( :TAX, :SCODE ,''  ) ",
              {{"TAX", r.Tax}, {"SCODE", r.Code}}};
    default:
      return {"SELECT * From SP_SISANHYO_BUMON" + g + "(  :TAX, :HAIBUN,  :SCODE, :BCODE ) ",
              {{"TAX", r.Tax}, {"HAIBUN", r.Haibun}, {"SCODE", r.Code}, {"BCODE", bumon}}};
  }
}

// The whole company and selection 1 share procedures: selection 1 binds the division mask, and the
// whole company passes a literal 0 in its place. Facility, facility group and department each have
// their own procedure, with the facility code bound before the tax switch, the reverse of the
// general layout.
TCalcStatement MedicalTrialBalance(const TCalcRequest& r, const std::string& bumon, int jigyou) {
  switch (r.Sentaku) {
    case TSentaku::Zensha:
    case TSentaku::Group: {
      const bool division = r.Sentaku == TSentaku::Group;
      if (bumon.empty()) {
        if (!division) return {"SELECT * From SP_SISANHYO( '' ,:TAX,0 ) ", {{"TAX", r.Tax}}};
        return {"SELECT * From SP_SISANHYO( '' ,:TAX ,:JIGYOU ) ",
                {{"TAX", r.Tax}, {"JIGYOU", jigyou}}};
      }
      if (!division)
        return {"SELECT * FROM SP_SISANHYO_BUMONGOKEI( :TAX, :BCODE, 0 ) ",
                {{"TAX", r.Tax}, {"BCODE", bumon}}};
      return {"SELECT * FROM SP_SISANHYO_BUMONGOKEI( :TAX, :BCODE, :JIGYOU ) ",
              {{"TAX", r.Tax}, {"BCODE", bumon}, {"JIGYOU", jigyou}}};
    }
    case TSentaku::Sisetu:
      return {"SELECT * From SP_SISANHYO_SISETU( :SCODE, :TAX ) ",
              {{"SCODE", r.Code}, {"TAX", r.Tax}}};
    case TSentaku::SisetuGroup:
      return {"SELECT * FROM SP_SISANHYO_GROUP( :GCODE ,:TAX) ",
              {{"GCODE", r.Code}, {"TAX", r.Tax}}};
    default:
      return {"SELECT * From SP_SISANHYO_BUMON( :SCODE, :BCODE ,:TAX, :HAIBUN ) ",
              {{"SCODE", r.Code}, {"BCODE", bumon}, {"TAX", r.Tax}, {"HAIBUN", r.Haibun}}};
  }
}

// TAX is bound to `carry`, the carry-forward rule, not to the request's tax switch. With A3, only
// the whole company without a department and one facility get a statement; every other selection
// returns none.
std::optional<TCalcStatement> GeneralPriorYears(const TCalcRequest& r, const std::string& bumon,
                                                int carry) {
  const std::string g = Suffix(r.Grouping);
  const bool a3 = r.Grouping == TGrouping::A3;
  switch (r.Sentaku) {
    case TSentaku::Zensha:
      if (bumon.empty())
        return TCalcStatement{"SELECT * FROM SP_KANENDO_ZANDAKA" + g + "( :TAX,'')",
                              {{"TAX", carry}}};
      if (a3) return std::nullopt;
      return TCalcStatement{"SELECT * FROM SP_KANENDO_BUMONGOKEI" + g + "( :TAX, :BCODE)",
                            {{"TAX", carry}, {"BCODE", bumon}}};
    case TSentaku::Group:
      if (a3) return std::nullopt;
      return TCalcStatement{"SELECT * FROM SP_KANENDO_GROUPZANDAKA" + g + "( :TAX, :GCODE)",
                            {{"TAX", carry}, {"GCODE", r.Code}}};
    case TSentaku::Sisetu:
      // The single facility reuses the whole-company procedure, with the facility code in place of
      // the empty literal.
      return TCalcStatement{"SELECT * FROM SP_KANENDO_ZANDAKA" + g + "( :TAX, :SCODE)",
                            {{"TAX", carry}, {"SCODE", r.Code}}};
    default:
      if (a3) return std::nullopt;
      return TCalcStatement{
          "SELECT * FROM SP_KANENDO_BUMON_ZANDAKA" + g + "( :TAX, :SCODE, :BCODE, :HAIBUN)",
          {{"TAX", carry}, {"SCODE", r.Code}, {"BCODE", bumon}, {"HAIBUN", r.Haibun}}};
  }
}

// Unlike the general layout, this always returns a statement, following the same selection split
// as the medical trial balance with `carry` as the tax argument.
TCalcStatement MedicalPriorYears(const TCalcRequest& r, const std::string& bumon, int carry,
                                 int jigyou) {
  switch (r.Sentaku) {
    case TSentaku::Zensha:
    case TSentaku::Group: {
      const bool division = r.Sentaku == TSentaku::Group;
      if (bumon.empty()) {
        if (!division)
          return {"SELECT * From SP_KANENDO_ZANDAKA( '', :TAX , 0 ) ", {{"TAX", carry}}};
        return {"SELECT * From SP_KANENDO_ZANDAKA( '', :TAX , :JIGYOU ) ",
                {{"TAX", carry}, {"JIGYOU", jigyou}}};
      }
      if (!division)
        return {"SELECT * FROM SP_KANENDO_BUMONGOKEI( :TAX, :BCODE, 0 ) ",
                {{"TAX", carry}, {"BCODE", bumon}}};
      return {"SELECT * FROM SP_KANENDO_BUMONGOKEI( :TAX, :BCODE, :JIGYOU ) ",
              {{"TAX", carry}, {"BCODE", bumon}, {"JIGYOU", jigyou}}};
    }
    case TSentaku::Sisetu:
      return {"SELECT * From SP_KANENDO_ZANDAK_SISETU( :SCODE , :TAX ) ",
              {{"SCODE", r.Code}, {"TAX", carry}}};
    case TSentaku::SisetuGroup:
      return {"SELECT * FROM SP_KANENDO_ZANDAKA_GROUP( :GCODE , :TAX ) ",
              {{"GCODE", r.Code}, {"TAX", carry}}};
    default:
      return {"SELECT * From SP_KANENDO_BUMON_ZANDAKA( :SCODE, :BCODE, :TAX  ,:HAIBUN ) ",
              {{"SCODE", r.Code}, {"BCODE", bumon}, {"TAX", carry}, {"HAIBUN", r.Haibun}}};
  }
}

// Budget procedures take no tax argument. A3 is rejected before the selection is looked at, so it
// yields no budget for any selection.
std::optional<TCalcStatement> GeneralBudget(const TCalcRequest& r, const std::string& bumon) {
  if (r.Grouping == TGrouping::A3) return std::nullopt;
  const std::string g = Suffix(r.Grouping);
  switch (r.Sentaku) {
    case TSentaku::Zensha:
      if (bumon.empty()) return TCalcStatement{"SELECT * FROM SP_YOSAN" + g + "( '' )", {}};
      return TCalcStatement{"SELECT * FROM SP_YOSAN_BUMONGOKEI" + g + "( :BCODE )",
                            {{"BCODE", bumon}}};
    case TSentaku::Group:
      return TCalcStatement{"SELECT * FROM SP_YOSAN_GROUP" + g + "( :GCODE )", {{"GCODE", r.Code}}};
    case TSentaku::Sisetu:
      return TCalcStatement{"SELECT * FROM SP_YOSAN" + g + "( :SCODE ) ", {{"SCODE", r.Code}}};
    default:
      return TCalcStatement{"SELECT * FROM SP_YOSAN_BUMON" + g + "( :SCODE, :BCODE, :HAIBUN ) ",
                            {{"SCODE", r.Code}, {"BCODE", bumon}, {"HAIBUN", r.Haibun}}};
  }
}

// Uses the same selection split as the medical trial balance, with a literal 0 where the whole
// company has no division mask.
TCalcStatement MedicalBudget(const TCalcRequest& r, const std::string& bumon, int jigyou) {
  switch (r.Sentaku) {
    case TSentaku::Zensha:
    case TSentaku::Group: {
      const bool division = r.Sentaku == TSentaku::Group;
      if (bumon.empty()) {
        if (!division) return {"SELECT * FROM SP_YOSAN( '' , 0 )", {}};
        return {"SELECT * FROM SP_YOSAN( '' ,:JIGYOU  )", {{"JIGYOU", jigyou}}};
      }
      if (!division) return {"SELECT * FROM SP_YOSAN_BUMONGOKEI( :BCODE, 0 )", {{"BCODE", bumon}}};
      return {"SELECT * FROM SP_YOSAN_BUMONGOKEI( :BCODE, :JIGYOU )",
              {{"BCODE", bumon}, {"JIGYOU", jigyou}}};
    }
    case TSentaku::Sisetu:
      return {"SELECT * FROM SP_YOSAN_SISETU( :SCODE )", {{"SCODE", r.Code}}};
    case TSentaku::SisetuGroup:
      return {"SELECT * FROM SP_YOSAN_GROUP( :GCODE )", {{"GCODE", r.Code}}};
    default:
      return {"SELECT * FROM SP_YOSAN_BUMON( :SCODE, :BCODE ,:HAIBUN )",
              {{"SCODE", r.Code}, {"BCODE", bumon}, {"HAIBUN", r.Haibun}}};
  }
}

}  // namespace

// Checks the integer behind each enum, because an enum class value can hold any int. For example,
// the medical layout with grouping A4 (1) exceeds its limit of 0 and throws before any SQL is
// built.
void CheckRequest(bool medical, const TCalcRequest& request) {
  const int sentaku = static_cast<int>(request.Sentaku);
  const int grouping = static_cast<int>(request.Grouping);
  if (sentaku < 0 || sentaku > (medical ? 5 : 4))
    throw std::invalid_argument("period balance: selection " + std::to_string(sentaku) +
                                " does not exist in this layout");
  if (grouping < 0 || grouping > (medical ? 0 : 2))
    throw std::invalid_argument("period balance: grouping " + std::to_string(grouping) +
                                " does not exist in this layout");
}

// The general layout ignores `divisionBit`. In the medical layout the bit is written into the text
// as a decimal number, and BIN_AND keeps the lines whose MB_JIGYOU has that bit: with bit 4, a
// line with MB_JIGYOU 6 passes (6 and 4 give 4), while one with 3 does not.
TCalcStatement TotalLinesStatement(bool medical, int divisionBit) {
  if (!medical) return {"SELECT * FROM ACCTOTALNAME ORDER BY KGROUP ", {}};
  if (divisionBit == 16)
    return {"SELECT * FROM ACCTOTALNAME WHERE 16=BIN_AND( MB_JIGYOU,16 ) ORDER BY KGROUP ", {}};
  const std::string bit = std::to_string(divisionBit);
  return {"SELECT * FROM ACCTOTALNAME WHERE " + bit + "=BIN_AND( MB_JIGYOU, " + bit +
              " ) ORDER BY KGROUP ",
          {}};
}

// The group code travels in the request's BumonCode. The medical form also keeps only the
// departments listed in SISETUBUM for the facility request.Code.
TCalcStatement DepartmentListStatement(bool medical, const TCalcRequest& request) {
  if (!medical)
    return {"SELECT BCODE FROM GROUPLIST WHERE GCODE=:GCODE", {{"GCODE", request.BumonCode}}};
  return {
      "SELECT BCODE FROM GROUPLIST WHERE GCODE=:GCODE AND ( BCODE IN (SELECT BCODE FROM "
      "SISETUBUM WHERE SCODE=:SCODE)) ",
      {{"GCODE", request.BumonCode}, {"SCODE", request.Code}}};
}

// Both layouts take the department as a separate argument; only the medical one uses `jigyou`.
TCalcStatement TrialBalanceStatement(bool medical, const TCalcRequest& request,
                                     const std::string& bumonCode, int jigyou) {
  return medical ? MedicalTrialBalance(request, bumonCode, jigyou)
                 : GeneralTrialBalance(request, bumonCode);
}

std::optional<TCalcStatement> PriorYearStatement(bool medical, const TCalcRequest& request,
                                                 const std::string& bumonCode, int carryForward,
                                                 int jigyou) {
  if (medical) return MedicalPriorYears(request, bumonCode, carryForward, jigyou);
  return GeneralPriorYears(request, bumonCode, carryForward);
}

std::optional<TCalcStatement> BudgetStatement(bool medical, const TCalcRequest& request,
                                              const std::string& bumonCode, int jigyou) {
  if (medical) return MedicalBudget(request, bumonCode, jigyou);
  return GeneralBudget(request, bumonCode);
}

// Any grouping other than A3 names the A4 table and column. Both updates blank KNAME1 only for
// rows whose REC equals an extra-grouping value that has exactly one account with USE=1, and whose
// KNAME1 matches an in-use account name. The first update handles values shared by several
// accounts in KAMOKUMST; the second handles values held by a single account.
std::vector<std::string> NameCleanupStatements(TGrouping grouping) {
  const std::string table = grouping == TGrouping::A3 ? "EXTERA3" : "EXTERA4";
  const std::string ext = grouping == TGrouping::A3 ? "EXT1_A3" : "EXT1_A4";
  const std::string sharedRows =
      "SELECT " + ext + " FROM \"KAMOKUMST\" GROUP BY " + ext + " HAVING  COUNT( * ) > 1";
  const std::string singleRows =
      "SELECT " + ext + " FROM \"KAMOKUMST\" GROUP BY " + ext + " HAVING  COUNT( * ) = 1";
  return {
      "UPDATE \"" + table +
          "\" SET KNAME1='' \n"
          "WHERE REC IN ( SELECT " +
          ext + " FROM \"KAMOKUMST\" WHERE USE=1 AND " + ext + " IN ( " + sharedRows +
          " )  GROUP BY " + ext +
          "  HAVING  COUNT( * ) = 1) AND\n"
          "KNAME1 IN (SELECT KNAME FROM \"KAMOKUMST\" WHERE USE=1 AND " +
          ext + " IN ( SELECT " + ext + " FROM \"KAMOKUMST\" GROUP BY " + ext +
          " HAVING  COUNT( * )>1 ))",
      "UPDATE \"" + table +
          "\" SET KNAME1='' \n"
          "WHERE ( REC  IN (SELECT " +
          ext + " FROM \"KAMOKUMST\" WHERE USE=1 AND " + ext + " IN (" + singleRows +
          " )) )\n"
          " AND (KNAME1 IN (SELECT KNAME   FROM \"KAMOKUMST\" WHERE USE=1 AND " +
          ext + " IN (" + singleRows + " )) )",
  };
}

// Unlike the total lines, the mask is compared for equality rather than by bit, so a facility with
// mask 3 is not counted for mask 1. Selection 5 narrows the count to the facility group in
// request.Code.
TCalcStatement DivisionFacilityCountStatement(const TCalcRequest& request, int mask) {
  const std::string base = "SELECT COUNT(*) FROM SISETUMST WHERE MB_JIGYOU=" + std::to_string(mask);
  if (request.Sentaku != TSentaku::SisetuGroup) return {base, {}};
  return {base + " AND (SCODE IN ( SELECT G.SCODE FROM SISETUGROUPLIST G WHERE G.GCODE=:GCODE )) ",
          {{"GCODE", request.Code}}};
}

}  // namespace suirei::acc
