// The period computation in the medical layout on tests/acc/data/medical.json, figures worked
// out by hand. At the year end (slot 16), whole corporation:
//   111 cash          2,000,000 + 400,000 (K1) - 300,000 (H1)      = 2,100,000  line 1
//   122 receivables     500,000 + 1,000,000                        = 1,500,000
//   129 allowance        10,000 (class 2)
//   line 2 = 1,490,000 + line 1                                    = 3,590,000 = line 11
//   211 payables        300,000 + 200,000                          =   500,000  lines 12, 14
//   311 capital       1,000,000                                                 line 15
//   line 19 = 3,590,000 - (500,000 + 1,000,000)                    = 2,090,000 = line 21
//   line 23 = 1,000,000 + 2,090,000; line 24 = 500,000 + 3,090,000 = 3,590,000
//   411 hospital 1,000,000 (lines 25, 26), 421 nursing care 400,000 (27, 28): line 32 1,400,000
//   511 200,000 (33) + 521 300,000 (34) = line 41 500,000; lines 42 to 49 900,000 = line 20
//   9301 carried-forward profit 1,190,000 (8500: line 50) -> lines 50 and 53 2,090,000

#include <gtest/gtest.h>

#include <algorithm>

#include "calc_db_fixture.h"
#include "db/settings/settings_registry.h"

namespace suirei::acc::testing {
namespace {

// Fixture that opens the medical test data before each test; the tests then read results through
// Zan(row, slot), Row, Account and ShownRows of the TCalcResult.
class MedicalTest : public CalcDbTest {
 protected:
  void SetUp() override { Open(TestDescription("medical.json")); }

  void ExpectBalanced(const TCalcResult& r) {
    for (int slot = -31; slot <= 16; ++slot) EXPECT_EQ(r.Zan(11, slot), r.Zan(24, slot)) << slot;
  }
  // Returns the index of row in shown, or shown.size() when the row is absent, because std::find
  // yields end; tests compare with size to see whether a row is hidden, and compare two positions
  // to check order.
  static int Position(const std::vector<int>& shown, int row) {
    return static_cast<int>(std::find(shown.begin(), shown.end(), row) - shown.begin());
  }
};

// Jigyou 16 selects the whole corporation; slot 16 is the year end that the hand-worked figures
// above describe.
TEST_F(MedicalTest, WholeCorporation) {
  TCalcRequest request;
  request.Jigyou = 16;
  const TCalcResult r = Calc(request);
  ASSERT_TRUE(r.complete);
  EXPECT_TRUE(user_.messages.empty());
  // Account 111 sits on row 61 and 9301 on row 70, while code 990 has no row and gives -1.
  EXPECT_EQ(r.AccountRow("111"), 61);
  EXPECT_EQ(r.AccountRow("9301"), 70);
  EXPECT_EQ(r.AccountRow("990"), -1);

  struct Figure {
    int row;
    std::int64_t yen;
  } figures[] = {{1, 2'100'000},  {2, 3'590'000},  {11, 3'590'000}, {14, 500'000},
                 {15, 1'000'000}, {19, 2'090'000}, {21, 2'090'000}, {23, 3'090'000},
                 {24, 3'590'000}, {25, 1'000'000}, {26, 1'000'000}, {28, 400'000},
                 {32, 1'400'000}, {41, 500'000},   {42, 900'000},   {45, 900'000},
                 {49, 900'000},   {20, 900'000},   {50, 2'090'000}, {53, 2'090'000}};
  // Each mismatch reports the line it came from, so one failing figure does not hide the others.
  for (const Figure& f : figures) EXPECT_EQ(r.Zan(f.row, 16), f.yen) << "line " << f.row;
  ExpectBalanced(r);

  // Data from the first month: the carried-forward profit is the first month's movement.
  EXPECT_EQ(r.Account("9301").HASSEI[1], Yen(1'190'000));
  // The group code of cash is read from the account record that the result keeps for the row.
  EXPECT_EQ(r.Account("111").KMKREC.GROUPC1, "1110");
  const TBALANCE& receivables = r.Account("122");
  // Account 122 has three HOJOUTIWAKE entries, and the entry at index 1 carries the whole
  // 1,500,000.
  ASSERT_EQ(receivables.HOJOUTIWAKE.size(), 3u);
  EXPECT_EQ(receivables.HOJOUTIWAKE[1].ZAN[16], Yen(1'500'000));

  // Opening totals on the delivered opening balances.
  EXPECT_EQ(r.Row(11).KAISIZAN, Yen(2'490'000));
  // 2,490,000 - (300,000 + 1,000,000) = 1,190,000, the carried-forward profit of 9301.
  EXPECT_EQ(r.Row(19).KAISIZAN, Yen(1'190'000));
  EXPECT_EQ(r.Row(24).KAISIZAN, Yen(2'490'000));
}

// Default request: the checks cover the line names, which lines ShownRows leaves out, and their
// order.
TEST_F(MedicalTest, WholeCorporationLinesAndOrder) {
  const TCalcResult r = Calc();
  ASSERT_TRUE(r.complete);
  EXPECT_EQ(r.Row(26).KMKREC.KNAME, "病院事業収益合計");
  EXPECT_EQ(r.Row(31).KMKREC.KNAME, "その他事業収益合計");
  EXPECT_EQ(r.Row(32).KMKREC.KNAME, "事業収益合計");
  EXPECT_EQ(r.Row(42).KMKREC.KNAME, "事業利益");
  EXPECT_EQ(r.Row(23).KMKREC.KNAME, "純資産の部合計");
  EXPECT_EQ(r.Row(24).KMKREC.KNAME, "負債純資産の部合計");
  // No facility of division 2 or 1: their totals are hidden, and line 32 with them.
  const std::vector<int> shown = r.ShownRows();
  // A position equal to the size means the row is missing from the shown rows.
  for (int row : {30, 31, 32})
    EXPECT_EQ(Position(shown, row), static_cast<int>(shown.size())) << row;
  for (int row : {26, 28, 61, 70})
    EXPECT_LT(Position(shown, row), static_cast<int>(shown.size())) << row;
  EXPECT_LT(Position(shown, 61), Position(shown, 1));
  EXPECT_LT(Position(shown, 28), Position(shown, 68));
}

TEST_F(MedicalTest, RatiosBudgetAndPriorYear) {
  const TCalcResult r = Calc();
  ASSERT_TRUE(r.complete);
  // KOUSEIHI is scaled so that 1,000,000 is 100%, and results are rounded to thousands: 2,100,000
  // / 3,590,000 = 0.58496 gives 585,000.
  auto ratio = [&](int row) { return r.Row(row).KOUSEIHI[16].Raw(); };
  EXPECT_EQ(ratio(11), 1'000'000);  // the group codes as numbers, bounds included
  EXPECT_EQ(ratio(24), 1'000'000);
  EXPECT_EQ(ratio(61), 585'000);  // 2,100,000 / 3,590,000
  EXPECT_EQ(ratio(64), 139'000);  // 500,000 / 3,590,000
  EXPECT_EQ(ratio(66), 714'000);  // 1,000,000 / 1,400,000
  EXPECT_EQ(ratio(70), 850'000);  // 1,190,000 / 1,400,000

  EXPECT_EQ(r.Account("411").YOSAN[1], Yen(100'000));
  EXPECT_EQ(r.Row(26).YOSAN[1], Yen(100'000));
  EXPECT_EQ(r.Row(32).YOSAN[1], Yen(100'000));
  EXPECT_EQ(r.Row(41).YOSAN[1], Yen(80'000));
  EXPECT_EQ(r.Row(53).YOSAN[1], Yen(20'000));
  EXPECT_EQ(r.Row(53).YOSAN[4], Yen(0));

  // Slots 0 and -15 hold the prior-year figures, with cash at 1,300,000 in both.
  EXPECT_EQ(r.Account("111").ZAN[-15], Yen(1'300'000));
  EXPECT_EQ(r.Account("111").ZAN[0], Yen(1'300'000));
  EXPECT_EQ(r.Zan(11, 0), 1'300'000);
  EXPECT_EQ(r.Zan(19, 0), 300'000);
  EXPECT_EQ(r.Zan(24, 0), 1'300'000);
  EXPECT_EQ(r.Zan(32, 0), 300'000);
  EXPECT_EQ(r.Zan(20, 0), 300'000);
}

// A division mask and a facility code must select the same data, so both results go through the
// same checks.
TEST_F(MedicalTest, OneDivision) {
  // The hospital's division (8): its facility H1 only, with the lines of that division.
  TCalcRequest request;
  request.Sentaku = TSentaku::Group;
  request.Jigyou = 8;
  const TCalcResult byMask = Calc(request);
  request.Jigyou = 0;
  request.Code = "H1";  // the mask read from the facility
  const TCalcResult byFacility = Calc(request);
  for (const TCalcResult* r : {&byMask, &byFacility}) {
    ASSERT_TRUE(r->complete);
    // Cash keeps only H1's -300,000 movement, without the opening 2,000,000 and K1's 400,000.
    EXPECT_EQ(r->Account("111").ZAN[16], Yen(-300'000));
    EXPECT_EQ(r->Account("421").ZAN[16], Yen(0));
    EXPECT_EQ(r->Zan(11, 16), 700'000);
    EXPECT_EQ(r->Zan(19, 16), 500'000);
    EXPECT_EQ(r->Zan(32, 16), 1'000'000);
    EXPECT_EQ(r->Zan(49, 16), 500'000);
    EXPECT_EQ(r->Row(26).KMKREC.KNAME, "病院医業収益合計");
    EXPECT_TRUE(r->Row(28).KMKREC.GROUPM2.empty());
    ExpectBalanced(*r);
  }
}

// One request is reused, so fields set earlier stay set: the department selections still carry
// Code "H1". The last selection starts from a fresh request that sets only a department.
TEST_F(MedicalTest, FacilitiesAndDepartments) {
  TCalcRequest request;
  request.Sentaku = TSentaku::Sisetu;
  request.Code = "H1";
  const TCalcResult hospital = Calc(request);
  request.Sentaku = TSentaku::SisetuGroup;
  request.Code = "SG";
  const TCalcResult group = Calc(request);
  request.Sentaku = TSentaku::Bumon;
  request.Code = "H1";
  request.BumonCode = "01";
  const TCalcResult internal = Calc(request);
  request.Sentaku = TSentaku::BumonGroup;
  request.BumonCode = "G1";
  const TCalcResult departments = Calc(request);
  TCalcRequest total;
  total.BumonCode = "02";
  const TCalcResult surgeryTotal = Calc(total);

  for (const TCalcResult* r : {&hospital, &group, &internal, &departments, &surgeryTotal}) {
    ASSERT_TRUE(r->complete);
    ExpectBalanced(*r);
  }
  EXPECT_TRUE(user_.messages.empty());
  EXPECT_EQ(hospital.Zan(11, 16), 700'000);
  EXPECT_EQ(hospital.Account("421").ZAN[16], Yen(0));
  EXPECT_EQ(group.Account("111").ZAN[16], Yen(100'000));  // without the company's own opening
  EXPECT_EQ(group.Zan(11, 16), 1'100'000);
  EXPECT_EQ(group.Zan(32, 16), 1'400'000);
  EXPECT_EQ(internal.Account("411").ZAN[16], Yen(1'000'000));
  EXPECT_EQ(internal.Account("511").ZAN[16], Yen(0));
  EXPECT_EQ(departments.Account("511").ZAN[16], Yen(200'000));
  EXPECT_EQ(departments.Account("521").ZAN[16], Yen(300'000));
  EXPECT_EQ(departments.Account("211").ZAN[16], Yen(200'000));
  EXPECT_EQ(surgeryTotal.Account("511").ZAN[16], Yen(200'000));
  EXPECT_EQ(surgeryTotal.Account("411").ZAN[16], Yen(0));
}

TEST_F(MedicalTest, FundCorporation) {
  db::PutAccReg(Dm(), "法人概要", "基金", "文字", std::string("有"));
  const TCalcResult r = Calc();
  ASSERT_TRUE(r.complete);
  EXPECT_EQ(r.Account("311").KMKREC.KNAME, "基金");
  // Line 15 ("3180") shows after the valuation differences (22, "3580").
  const std::vector<int> shown = r.ShownRows();
  EXPECT_GT(Position(shown, 15), Position(shown, 22));
  EXPECT_LT(Position(shown, 15), Position(shown, 23));
}

}  // namespace
}  // namespace suirei::acc::testing
