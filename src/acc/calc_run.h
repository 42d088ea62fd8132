#pragma once
// The state of one period computation while it runs, and its steps in the order
// CalcPeriodBalance calls them. Internal to the computation.

#include <span>
#include <string>
#include <vector>

#include "acc/balance_table.h"
#include "acc/calc_query.h"
#include "acc/calc_request.h"
#include "acc/calc_tables.h"

namespace suirei::db {
class TDM;
}

namespace suirei::acc {

struct TCalcRun {
  db::TDM& dm;
  std::span<TBALANCE> rows;
  std::span<TQSORT> sort;
  int highRow = 0;         // highest row of the tables this call works on
  int lastAccountRow = 0;  // highest row the trial balance may fill without growing the tables
  const TCalcRequest& request;
  const TCalcTables& tables;
  TCalcTiming* timing = nullptr;
  int reportKind = 2;      // total lines of KESKUBUN 0 and this kind are shown
  int jigyou = 0;          // medical layout: the business-division mask in effect
  int highestWritten = 0;  // highest row the trial balance filled
  // The departments the statements run for: selection 4 the departments of the group, one
  // after another into the same rows; otherwise the request's department code alone.
  std::vector<std::string> departments;
  // The caller's growable tables; null when the caller gave fixed ones.
  TBalanceTables* growable = nullptr;

  bool Medical() const { return tables.Iryou; }
  // Makes `row` an account row the trial balance may fill: grows the tables (both, and the
  // spans above) when they are the caller's growable ones; otherwise throws std::length_error
  // naming the limit, since an account left out would make every figure built on it wrong.
  void MakeRoomFor(int row);
  bool Standard() const { return request.Grouping == TGrouping::Standard; }
};

// The trial balance: total lines, account rows, sort order.
void ResolveDivisionMask(TCalcRun& run);
void ResolveDepartments(TCalcRun& run);
void LoadTotalLines(TCalcRun& run);
void ApplyMedicalTotalLines(TCalcRun& run, bool wholeCorporation);
void ReadTrialBalance(TCalcRun& run);
void ApplyMedicalAccountRules(TCalcRun& run);
void SortRows(TCalcRun& run);

// After the trial balance: expense classes, prior years, budget.
int CarryForwardSwitch(TCalcRun& run);
void ClearBeforeDataStart(TCalcRun& run, int dataStartSlots);
void ReadExpenseClasses(TCalcRun& run);
void ReadPriorYears(TCalcRun& run, int carryForward, int dataStartSlots);
void AlignShortPriorYears(TCalcRun& run);
void ReadBudget(TCalcRun& run);

// Number of slots up to and including the data-start month (n): 1 when the data start with the
// first month.
int DataStartSlots(int kaisino);

}  // namespace suirei::acc
