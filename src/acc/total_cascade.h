#pragma once
// The fixed cascades that turn the first-level sums of the total lines into the section totals
// and the profit lines, for one amount series of the rows (a slot's balance or movement, the
// opening balance, a slot's budget). They are what keeps the balance sheet balanced: net
// assets are formed as total assets minus liabilities, the difference of the books landing in
// the balancing row (a corporation's "3340" account and line 21) or in line 23 (individuals),
// and in line 19 of the medical layout.

#include <span>

#include "acc/balance_table.h"

namespace suirei::acc {

// One amount of every row: row n's ZAN[s], its KISYUZAN, ...
class TRowAmounts {
 public:
  using Accessor = Money& (*)(TBALANCE& row, int slot);

  TRowAmounts(std::span<TBALANCE> rows, Accessor at, int slot)
      : rows_(rows), at_(at), slot_(slot) {}
  Money& operator()(int row) const { return at_(rows_[row], slot_); }

 private:
  std::span<TBALANCE> rows_;
  Accessor at_;
  int slot_;
};

// The accessors of the series the cascades run on.
Money& ZanAt(TBALANCE& row, int slot);
Money& HasseiAt(TBALANCE& row, int slot);
Money& YosanAt(TBALANCE& row, int slot);
Money& KaisizanOf(TBALANCE& row, int slot);  // slot ignored
Money& KisyuzanOf(TBALANCE& row, int slot);  // slot ignored

// General layout, balance sheet (lines 1 to 27). `corporation`: DATATYPE 1, whose books'
// difference goes to `balancingRow` (the "3340" account, or the spare row 0) and line 21.
void CascadeGeneralBalanceSheet(const TRowAmounts& T, bool corporation, int balancingRow);
// General layout, profit and loss (lines 28 to 46).
void CascadeGeneralProfitLoss(const TRowAmounts& T);

// Medical layout, balance sheet (lines 1 to 24).
void CascadeMedicalBalanceSheet(const TRowAmounts& T);
// Medical layout, profit and loss and appropriation (lines 25 to 53); line 20 ("of which net
// profit") is not part of it.
void CascadeMedicalProfitLoss(const TRowAmounts& T);
// Line 20 takes the net profit of line 49.
void CopyMedicalNetProfit(const TRowAmounts& T);

// The whole cascade of one series of a period slot in the layout's order: balance sheet, then
// profit and loss (and in the medical layout line 20). `corporation` and `balancingRow` as for
// CascadeGeneralBalanceSheet; the medical layout has no balancing row.
void CascadePeriodSeries(const TRowAmounts& T, bool medical, bool corporation, int balancingRow);

}  // namespace suirei::acc
