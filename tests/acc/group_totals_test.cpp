#include "acc/group_totals.h"

#include <gtest/gtest.h>

#include "acc/total_cascade.h"

namespace suirei::acc {
namespace {

Money Yen(std::int64_t yen) { return Money::FromYen(yen); }

// A general-layout table with one account per line that matters, balances in slot 1 only:
//   51 "1110" cash 100 (opening 90)     52 "1170" allowance (class 2) 10
//   53 "2110" payables 30               54 "3110" capital 40 (opening 40)
//   55 "4110" sales 200 (budget 150)    56 "5810" line 34: 20
//   57 "5830" line 36: 5                58 "6110" salaries 50 (budget 40)
class GroupTotalsTest : public ::testing::Test {
 protected:
  GroupTotalsTest() : tables_(CalcTablesFor(false)), rows_(500) {
    Account(51, "1110", 1, 100).KISYUZAN = Yen(90);
    Account(52, "1170", 2, 10);
    Account(53, "2110", 3, 30);
    Account(54, "3110", 3, 40).KISYUZAN = Yen(40);
    Account(55, "4110", 3, 200).YOSAN[1] = Yen(150);
    Account(56, "5810", 1, 20);
    Account(57, "5830", 1, 5);
    Account(58, "6110", 1, 50).YOSAN[1] = Yen(40);
    for (int row = 1; row <= 46; ++row) rows_[row].KMKREC.GROUPM2 = TotalCode(row);
  }

  TBALANCE& Account(int row, const char* group, int taishaku, std::int64_t zan) {
    TBALANCE& r = rows_[row];
    r.KMKREC.KCODE = group;
    r.KMKREC.GROUPM1 = r.KMKREC.GROUPM2 = group;
    r.KMKREC.TAISHAKU = taishaku;
    r.ZAN[1] = Yen(zan);
    return r;
  }

  static std::string TotalCode(int row) {
    static const char* const kCodes[47] = {
        "",     "",     "1180", "1280", "1380", "1390", "1580", "1680", "1780", "1790",
        "1880", "1900", "2180", "2280", "2380", "2800", "",     "",     "",     "3280",
        "",     "",     "3380", "3480", "3580", "3680", "3800", "3900", "4800", "5250",
        "5400", "5580", "5680", "5780", "",     "5880", "5900", "6180", "6200", "7180",
        "7280", "7300", "8180", "8280", "8290", "8400", ""};
    return kCodes[row];
  }

  std::int64_t Zan(int row) const { return rows_[row].ZAN[1].TruncateToYen(); }

  TCalcTables tables_;
  std::vector<TBALANCE> rows_;
};

TEST_F(GroupTotalsTest, CorporationBalancesThroughTheSpareRowWithoutA3340Account) {
  CalcGroupTotals(rows_, 499, tables_, true);
  // Assets: cash 100 less the allowance 10; line 21 takes the difference 90 - (30 + 40).
  EXPECT_EQ(Zan(1), 100);
  EXPECT_EQ(Zan(2), 90);
  EXPECT_EQ(Zan(11), 90);
  EXPECT_EQ(Zan(15), 30);
  EXPECT_EQ(Zan(0), 20);
  EXPECT_EQ(Zan(21), 20);
  EXPECT_EQ(Zan(23), 60);
  EXPECT_EQ(Zan(26), 60);
  EXPECT_EQ(Zan(27), 90);
  // Profit and loss: line 36 is formed from the lines, the 5830 account's 5 is not in it.
  EXPECT_EQ(Zan(28), 200);
  EXPECT_EQ(Zan(34), 20);
  EXPECT_EQ(Zan(35), 20);
  EXPECT_EQ(Zan(29), 20);
  EXPECT_EQ(Zan(30), 20);
  EXPECT_EQ(Zan(36), 180);
  EXPECT_EQ(Zan(38), 130);
  EXPECT_EQ(Zan(45), 130);
  // The total takes the class of the last account summed into it.
  EXPECT_EQ(rows_[2].KMKREC.TAISHAKU, 2);
  // Opening balances: summed once, although the group totals ran for 48 slots.
  EXPECT_EQ(rows_[1].KISYUZAN, Yen(90));
  EXPECT_EQ(rows_[0].KISYUZAN, Yen(50));
  EXPECT_EQ(rows_[27].KISYUZAN, Yen(90));
  // Budgets on the profit-and-loss lines only.
  EXPECT_EQ(rows_[28].YOSAN[1], Yen(150));
  EXPECT_EQ(rows_[45].YOSAN[1], Yen(110));
  EXPECT_EQ(rows_[11].YOSAN[1], Money());
}

TEST_F(GroupTotalsTest, A3340AccountCarriesTheBalancingAmount) {
  Account(59, "3340", 3, 999);
  CalcGroupTotals(rows_, 499, tables_, true);
  EXPECT_EQ(Zan(59), 20);
  EXPECT_EQ(Zan(0), 0);
  EXPECT_EQ(Zan(21), 20);
  EXPECT_EQ(Zan(27), 90);
}

TEST_F(GroupTotalsTest, IndividualBalancesInLine23) {
  Account(59, "3340", 3, 999);
  CalcGroupTotals(rows_, 499, tables_, false);
  EXPECT_EQ(Zan(59), 999);  // summed nowhere, left as it is
  EXPECT_EQ(Zan(21), 0);
  EXPECT_EQ(Zan(23), 20);
  EXPECT_EQ(Zan(26), 60);
  EXPECT_EQ(Zan(27), 90);
}

TEST_F(GroupTotalsTest, RatiosAgainstTheirSectionTotal) {
  rows_[53].KOUSEIHI[-5] = Yen(7);  // a slot whose base is 0 keeps its ratio
  CalcGroupTotals(rows_, 499, tables_, true);
  EXPECT_EQ(rows_[51].KOUSEIHI[1].Raw(), 1'111'000);  // 100 / 90
  EXPECT_EQ(rows_[52].KOUSEIHI[1].Raw(), 111'000);    // 10 / 90
  EXPECT_EQ(rows_[53].KOUSEIHI[1].Raw(), 333'000);    // 30 / 90 of line 27
  EXPECT_EQ(rows_[58].KOUSEIHI[1].Raw(), 250'000);    // 50 / 200 of net sales
  EXPECT_EQ(rows_[28].KOUSEIHI[1].Raw(), 1'000'000);
  EXPECT_EQ(rows_[11].KOUSEIHI[1].Raw(), 0);  // "1900" lies on the bound
  EXPECT_EQ(rows_[53].KOUSEIHI[-5], Yen(7));
}

TEST(TotalCascade, MedicalBalanceSheetAndNetProfit) {
  std::vector<TBALANCE> rows(700);
  auto set = [&](int row, std::int64_t yen) { rows[row].ZAN[3] = Yen(yen); };
  set(1, 100);   // cash
  set(2, 50);    // receivables
  set(12, 30);   // current liabilities
  set(15, 40);   // contributions
  set(25, 300);  // hospital revenue
  set(33, 120);  // materials
  set(50, 7);    // carried-forward profit
  const TRowAmounts T(rows, &ZanAt, 3);
  CascadeMedicalBalanceSheet(T);
  CascadeMedicalProfitLoss(T);
  CopyMedicalNetProfit(T);
  EXPECT_EQ(rows[11].ZAN[3], Yen(150));
  EXPECT_EQ(rows[14].ZAN[3], Yen(30));
  EXPECT_EQ(rows[19].ZAN[3], Yen(80));  // 150 - (30 + 40)
  EXPECT_EQ(rows[24].ZAN[3], Yen(150));
  EXPECT_EQ(rows[32].ZAN[3], Yen(300));
  EXPECT_EQ(rows[42].ZAN[3], Yen(180));
  EXPECT_EQ(rows[49].ZAN[3], Yen(180));
  EXPECT_EQ(rows[50].ZAN[3], Yen(187));
  EXPECT_EQ(rows[53].ZAN[3], Yen(187));
  EXPECT_EQ(rows[20].ZAN[3], Yen(180));
}

}  // namespace
}  // namespace suirei::acc
