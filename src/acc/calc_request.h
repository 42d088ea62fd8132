#pragma once
// What one period computation is asked for: which part of the company (selection), which
// grouping of the accounts, the consumption-tax basis and the report it is for.

#include <string>

namespace suirei::acc {

enum class TSentaku {
  Zensha = 0,       // the whole company (with a department code: that department's total)
  Group = 1,        // general: a facility group; medical: one business division
  Sisetu = 2,       // one facility
  Bumon = 3,        // one department of a facility
  BumonGroup = 4,   // each department of a department group, summed
  SisetuGroup = 5,  // medical only: a facility group
};

enum class TGrouping {
  Standard = 0,
  A4 = 1,  // the alternative grouping of EXTERA4
  A3 = 2,  // the alternative grouping of EXTERA3 (no budget)
};

struct TCalcRequest {
  // Facility group (general, selection 1), facility (2, 3, 4; medical 1 when the mask is 0),
  // facility group (medical, 5).
  std::string Code;
  // With selection 0 a department whose total is computed; the department of selection 3; the
  // department group of selection 4.
  std::string BumonCode;
  int Tax = 0;  // 0 amounts including consumption tax, 1 excluding
  TSentaku Sentaku = TSentaku::Zensha;
  TGrouping Grouping = TGrouping::Standard;
  int Haibun = 0;  // allocation switch of the department procedures
  int Jigyou = 0;  // medical layout: business-division mask, 0 for all divisions
  // General layout: 1 for the entry the statement loader uses (report kind 3, carry-forward
  // switch from the company settings); anything else for report kind 2.
  int ReportSelector = 1;
};

}  // namespace suirei::acc
