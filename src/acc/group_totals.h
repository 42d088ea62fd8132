#pragma once
// The totals of a filled balance table: every account is summed into its first-level total
// line, the fixed cascade forms the section totals and profit lines, composition ratios follow,
// then the opening-balance totals and the budget totals. Runs after the trial balance, the prior
// years and the budget have been read.

#include <span>
#include <vector>

#include "acc/balance_table.h"
#include "acc/calc_tables.h"

namespace suirei::acc {

// For each account row from `tables.FirstAccountRow` to `highRow`, the total line that sums it
// first (0: none), indexed by row. General layout: the fixed code ranges on GROUPM2. Medical
// layout: the group codes loaded into total rows 1 to 53, each row taking the accounts whose
// GROUPM1 lies strictly between the previous loaded code (first "1000") and its own.
std::vector<int> FirstLevelRows(std::span<const TBALANCE> rows, int highRow,
                                const TCalcTables& tables);

// The first account row whose GROUPM2 is "3340" (a corporation's balancing account); 0 (the
// spare row) when there is none.
int BalancingRow(std::span<const TBALANCE> rows, int highRow, const TCalcTables& tables);

// Group totals and ratios for slots -31 to 16, opening-balance totals, budget totals for slots 1
// to 15. `corporation`: DATATYPE 1 (general layout only).
void CalcGroupTotals(std::span<TBALANCE> rows, int highRow, const TCalcTables& tables,
                     bool corporation);

// Composition ratios of slot s for rows 0 to `highRow`.
void CalcRatios(std::span<TBALANCE> rows, int highRow, const TCalcTables& tables, int slot);

}  // namespace suirei::acc
