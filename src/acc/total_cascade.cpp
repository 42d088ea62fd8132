/*
 * Applies fixed sum formulas to numbered total lines, reaching one money field of every row
 * through a TRowAmounts. Later statements read lines that earlier ones wrote, so the order of
 * steps is part of the result.
 */
#include "acc/total_cascade.h"

namespace suirei::acc {

// The slot accessors index by slot; the opening-balance accessors ignore it, so one cascade can
// also run on a single amount per row.
Money& ZanAt(TBALANCE& row, int slot) { return row.ZAN[slot]; }
Money& HasseiAt(TBALANCE& row, int slot) { return row.HASSEI[slot]; }
Money& YosanAt(TBALANCE& row, int slot) { return row.YOSAN[slot]; }
Money& KaisizanOf(TBALANCE& row, int) { return row.KAISIZAN; }
Money& KisyuzanOf(TBALANCE& row, int) { return row.KISYUZAN; }

void CascadeGeneralBalanceSheet(const TRowAmounts& T, bool corporation, int balancingRow) {
  T(2) = T(2) + T(1);
  T(5) = T(2) + T(3) + T(4);
  T(9) = T(6) + T(7) + T(8);
  T(11) = T(5) + T(9) + T(10);
  T(15) = T(12) + T(13) + T(14);
  T(19) = T(17) + T(18);
  if (corporation) {
    T(balancingRow) = T(11) - (T(15) + T(16) + T(19) + T(20) + T(21) + T(23) + T(24) + T(25));
    T(21) = T(21) + T(balancingRow);
    T(22) = T(20) + T(21);
    T(23) = T(23) + T(16) + T(19) + T(22);
    T(26) = T(23) + T(24) + T(25);
  } else {
    T(22) = T(20) + T(21);
    T(23) = T(11) - (T(15) + T(16) + T(19) + T(22));
    T(26) = T(16) + T(19) + T(22) + T(23);
  }
  T(27) = T(15) + T(26);
}

void CascadeGeneralProfitLoss(const TRowAmounts& T) {
  T(35) = T(31) + T(32) + T(46) + T(33) + T(34);
  T(30) = T(29) + T(35) + T(30);
  T(29) = T(35);
  T(36) = T(28) - T(30);
  T(38) = T(36) - T(37);
  T(41) = T(38) + T(39) - T(40);
  T(44) = T(41) + T(42) - T(43);
  T(45) = T(44) - T(45);
}

void CascadeMedicalBalanceSheet(const TRowAmounts& T) {
  T(2) = T(2) + T(1);
  T(5) = T(2) + T(3) + T(4);
  T(9) = T(6) + T(7) + T(8);
  T(11) = T(5) + T(9) + T(10);
  T(14) = T(12) + T(13);
  T(19) = T(11) - (T(14) + T(15) + T(16) + T(17) + T(18) + T(22));
  T(21) = T(18) + T(19);
  T(23) = T(15) + T(16) + T(17) + T(21) + T(22);
  T(24) = T(14) + T(23);
}

void CascadeMedicalProfitLoss(const TRowAmounts& T) {
  T(26) = T(25) + T(26);
  T(28) = T(27) + T(28);
  T(30) = T(29) + T(30);
  T(32) = T(26) + T(28) + T(30) + T(31);
  T(41) = T(33) + T(34) + T(35) + T(36) + T(37) + T(38) + T(39) + T(40);
  T(42) = T(32) - T(41);
  T(45) = T(42) + T(43) - T(44);
  T(48) = T(45) + T(46) - T(47);
  T(49) = T(48) - T(49);
  T(50) = T(49) + T(50);
  T(53) = T(50) + T(51) - T(52);
}

void CopyMedicalNetProfit(const TRowAmounts& T) { T(20) = T(49); }

void CascadePeriodSeries(const TRowAmounts& T, bool medical, bool corporation, int balancingRow) {
  if (medical) {
    CascadeMedicalBalanceSheet(T);
    CascadeMedicalProfitLoss(T);
    CopyMedicalNetProfit(T);
  } else {
    CascadeGeneralBalanceSheet(T, corporation, balancingRow);
    CascadeGeneralProfitLoss(T);
  }
}

}  // namespace suirei::acc
