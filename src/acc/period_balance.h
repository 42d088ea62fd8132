#pragma once
// The period computation: one call turns the aggregated accounting data of the open data set
// into the balance table (every account and total line for every slot of the current fiscal
// year and the two before, with budgets and composition ratios) and the sort table that lists
// the rows in statement order. The layout (general or medical) is the open data set's.
//
// The trial balance is read inside the user database's snapshot transaction, restarted at the
// start of each call, so that one computation sees one consistent state of the books while
// other workstations post entries; the prior years and the budget are read in the same
// snapshot.

#include <span>

#include "acc/balance_table.h"
#include "acc/calc_request.h"

namespace suirei::db {
class TDM;
}

namespace suirei::acc {

struct TCalcTiming;

// `rows` and `sort` are the caller's tables (BalanceRowCount() entries each); rows 0 to
// `highRow` and sort entries 0 to `highSort` are the ones worked on.
//
// Failures:
//   - a database error while reading the trial balance is reported to the user (the error
//     report FB_ERROR with the caption "試算表読込", or for other errors of the database layer a
//     message "試算表読込," with the error text), the snapshot is rolled back and the call
//     returns false; the tables then hold what was read until the error;
//   - errors of the later statements (expense classes, prior years, budget) and every other
//     error propagate;
//   - std::invalid_argument for tables that are too small or a selection or grouping the
//     layout does not have.
// True when the tables are complete. `timing`, when given, collects where the time went.
// Fixed tables hold only the account rows they have: books with more accounts are reported as
// the layer's errors are ("試算表読込" and "科目の数が集計表に収まりません…", naming the rows) and the
// call returns false; so does a total line beyond the layout's total rows.
[[nodiscard]] bool CalcPeriodBalance(db::TDM& dm, std::span<TBALANCE> rows, int highRow,
                                     std::span<TQSORT> sort, int highSort,
                                     const TCalcRequest& request, TCalcTiming* timing = nullptr);

// The same on tables that the call sizes for the layout (BalanceRowCount() rows) and grows to
// every account row the books have: after it, rows 0 to rows.size() - 1 are the ones worked on,
// account rows from the layout's first account row on.
[[nodiscard]] bool CalcPeriodBalance(db::TDM& dm, TBalanceTables& tables,
                                     const TCalcRequest& request, TCalcTiming* timing = nullptr);

}  // namespace suirei::acc
