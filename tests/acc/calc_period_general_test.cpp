// The period computation in the general layout on small data sets whose figures are worked out
// by hand (tests/acc/data/corp.json and indiv.json).
//
// corp.json at the end of the year (slot 16), tax included:
//   111 cash        1,000,000 - 300,000 (slot 2) - 60,000 (slot 3)            =   640,000
//   112 deposits      500,000 + 200,000 (slot 5); group 1120 is a bound: in no total
//   122 receivables   500,000 + 1,100,000 - 200,000 - 50,000 + 33,000        = 1,383,000
//   129 allowance      20,000 + 5,000 (class 2: lowers the assets)            =    25,000
//   211 payables      400,000 + 220,000                                       =   620,000
//   311 capital     1,000,000
//   line 2  = 1,383,000 - 25,000 + line 1 (640,000)                           = 1,998,000 = line 11
//   333 (3340) takes 1,998,000 - (620,000 + 1,000,000)                        =   378,000 = line 21
//   line 23 = 1,000,000 + 378,000 = line 26; line 27 = 620,000 + 1,378,000    = 1,998,000
//   411 sales 1,133,000 less 412 returns 50,000 (class 4)                     = 1,083,000 line 28
//   541 (5300/5410) 220,000 line 31; 580 (5800) + 581 (5810) 30,000 line 34   ->  250,000 line 35
//   line 30 = 250,000; 583 (5830) falls into line 36, which is formed:
//   1,083,000 - 250,000                                                       =   833,000
//   611 300,000 + 612 5,000 = 305,000 line 37; lines 38 to 45                 =   528,000

#include <gtest/gtest.h>

#include <algorithm>

#include "acc/calc_tables.h"
#include "acc/period_balance.h"
#include "calc_db_fixture.h"
#include "db/fb/statement.h"
#include "db/fb/transaction_scope.h"

namespace suirei::acc::testing {
namespace {

class CorpTest : public CalcDbTest {
 protected:
  void SetUp() override { Open(TestDescription("corp.json")); }
};

TEST_F(CorpTest, TaxIncludedYearEnd) {
  const TCalcResult r = Calc();
  ASSERT_TRUE(r.complete);
  EXPECT_TRUE(user_.messages.empty());

  EXPECT_EQ(r.AccountRow("111"), 51);
  EXPECT_EQ(r.AccountRow("612"), 67);
  EXPECT_EQ(r.AccountRow("990"), -1);  // group 9900 takes no row
  EXPECT_TRUE(r.Row(68).KMKREC.KCODE.empty());

  struct Figure {
    int row;
    std::int64_t yen;
  } figures[] = {{1, 640'000},    {2, 1'998'000},  {5, 1'998'000},  {11, 1'998'000},
                 {15, 620'000},   {16, 1'000'000}, {59, 378'000},   {21, 378'000},
                 {22, 378'000},   {23, 1'378'000}, {26, 1'378'000}, {27, 1'998'000},
                 {28, 1'083'000}, {31, 220'000},   {34, 30'000},    {35, 250'000},
                 {29, 250'000},   {30, 250'000},   {36, 833'000},   {37, 305'000},
                 {38, 528'000},   {41, 528'000},   {44, 528'000},   {45, 528'000}};
  for (const Figure& f : figures) EXPECT_EQ(r.Zan(f.row, 16), f.yen) << "line " << f.row;

  const TBALANCE& receivables = r.Account("122");
  EXPECT_EQ(receivables.ZAN[16], Yen(1'383'000));
  ASSERT_EQ(receivables.HOJCNT, 3);
  ASSERT_EQ(receivables.HOJOUTIWAKE.size(), 3u);
  EXPECT_EQ(receivables.HOJOUTIWAKE[0].HCODE, " ");  // the part without an auxiliary account
  EXPECT_EQ(receivables.HOJOUTIWAKE[0].ZAN[16], Yen(33'000));
  EXPECT_EQ(receivables.HOJOUTIWAKE[1].HCODE, "01");
  EXPECT_EQ(receivables.HOJOUTIWAKE[1].HNAME, "甲社");
  EXPECT_EQ(receivables.HOJOUTIWAKE[1].ZAN[16], Yen(1'350'000));
  EXPECT_EQ(receivables.HOJOUTIWAKE[1].KISYUZAN, Yen(300'000));
  EXPECT_EQ(receivables.HOJOUTIWAKE[2].ZAN[16], Yen(0));

  const TBALANCE& allowance = r.Account("129");
  EXPECT_EQ(allowance.KASI[4], Yen(5'000));
  EXPECT_EQ(allowance.HASSEI[4], Yen(5'000));  // class 2: credit minus debit
  EXPECT_EQ(r.Account("412").ZAN[16], Yen(50'000));
  EXPECT_EQ(r.Account("411").KASI[1], Yen(1'100'000));
  EXPECT_EQ(r.Account("611").KMKREC.KEIHKUBU, "01");
  EXPECT_EQ(r.Account("612").KMKREC.KEIHKUBU, "02");

  EXPECT_EQ(r.Row(29).KMKREC.KNAME, r.Row(35).KMKREC.KNAME);
  EXPECT_EQ(r.Row(11).KMKREC.BSPL, "B");
  EXPECT_EQ(r.Row(28).KMKREC.BSPL, "P");
  EXPECT_FALSE(Dm().IBTransactionDATSS.IsActive());
}

TEST_F(CorpTest, TaxIncludedFirstQuarterAndOpening) {
  const TCalcResult r = Calc();
  ASSERT_TRUE(r.complete);
  // End of slot 3: cash 640,000, receivables 1,600,000, allowance 20,000.
  EXPECT_EQ(r.Zan(11, 3), 2'220'000);
  EXPECT_EQ(r.Zan(59, 3), 600'000);
  EXPECT_EQ(r.Zan(27, 3), 2'220'000);
  EXPECT_EQ(r.Zan(45, 3), 1'100'000 - 250'000 - 300'000);
  EXPECT_EQ(r.Row(11).HASSEI[3], Yen(-60'000));
  EXPECT_EQ(r.Row(59).HASSEI[3], Yen(-60'000));
  // Opening balances: 1,000,000 + 500,000 - 20,000 without the 1120 deposits.
  EXPECT_EQ(r.Row(11).KISYUZAN, Yen(1'480'000));
  EXPECT_EQ(r.Row(59).KISYUZAN, Yen(80'000));
  EXPECT_EQ(r.Row(27).KISYUZAN, Yen(1'480'000));
}

TEST_F(CorpTest, TaxExcludedMovesTheTaxToTheSuspenseAccounts) {
  TCalcRequest request;
  request.Tax = 1;
  const TCalcResult r = Calc(request);
  ASSERT_TRUE(r.complete);
  EXPECT_EQ(r.Account("411").ZAN[16], Yen(1'030'000));
  EXPECT_EQ(r.Account("221").ZAN[16], Yen(103'000));
  EXPECT_EQ(r.Account("147").ZAN[16], Yen(20'000));
  EXPECT_EQ(r.Account("541").ZAN[16], Yen(200'000));
  EXPECT_EQ(r.Zan(11, 16), 2'018'000);  // line 4 now holds the 20,000 paid
  EXPECT_EQ(r.Zan(59, 16), 295'000);
  EXPECT_EQ(r.Zan(27, 16), 2'018'000);
  EXPECT_EQ(r.Zan(45, 16), 445'000);  // 528,000 less the net tax 83,000
}

TEST_F(CorpTest, PriorYears) {
  const TCalcResult r = Calc();
  ASSERT_TRUE(r.complete);
  const TBALANCE& cash = r.Account("111");
  // The year before last: opening 1,000,000, 50,000 paid in its slot 3.
  EXPECT_EQ(cash.ZAN[-32], Yen(1'000'000));
  EXPECT_EQ(cash.ZAN[-31], Yen(1'000'000));
  EXPECT_EQ(cash.HASSEI[-29], Yen(-50'000));
  EXPECT_EQ(cash.ZAN[-29], Yen(950'000));
  EXPECT_EQ(cash.ZAN[-16], Yen(950'000));
  // Last year: opening 700,000, 500,000 received in slot 1, 20,000 paid at the year end.
  EXPECT_EQ(cash.HASSEI[-15], Yen(500'000));
  EXPECT_EQ(cash.ZAN[-15], Yen(1'200'000));
  EXPECT_EQ(cash.ZAN[-1], Yen(1'200'000));
  EXPECT_EQ(cash.HASSEI[0], Yen(-20'000));
  EXPECT_EQ(cash.ZAN[0], Yen(1'180'000));
  EXPECT_EQ(cash.ZAN[1], Yen(1'000'000));

  const TBALANCE& receivables = r.Account("122");
  EXPECT_EQ(receivables.ZAN[0], Yen(100'000));
  EXPECT_EQ(receivables.HOJOUTIWAKE[1].ZAN[-15], Yen(100'000));
  EXPECT_EQ(receivables.HOJOUTIWAKE[0].ZAN[-15], Yen(0));

  EXPECT_EQ(r.Zan(11, 0), 1'280'000);
  EXPECT_EQ(r.Zan(59, 0), 280'000);
  EXPECT_EQ(r.Zan(27, 0), 1'280'000);
  EXPECT_EQ(r.Zan(45, 0), 480'000);
  EXPECT_EQ(r.Zan(11, -16), 950'000);
  EXPECT_EQ(r.Zan(59, -16), -50'000);
  EXPECT_EQ(r.Zan(45, -16), -50'000);
}

TEST_F(CorpTest, Budget) {
  const TCalcResult r = Calc();
  ASSERT_TRUE(r.complete);
  EXPECT_EQ(r.Account("411").YOSAN[1], Yen(1'000'000));
  EXPECT_EQ(r.Account("411").YOSAN[5], Yen(900'000));
  EXPECT_EQ(r.Row(28).YOSAN[1], Yen(990'000));  // returns of class 4 lower net sales
  EXPECT_EQ(r.Row(37).YOSAN[1], Yen(300'000));
  EXPECT_EQ(r.Row(45).YOSAN[1], Yen(690'000));
  EXPECT_EQ(r.Row(30).YOSAN[2], Yen(100'000));
  EXPECT_EQ(r.Row(45).YOSAN[2], Yen(600'000));
  EXPECT_EQ(r.Row(45).YOSAN[4], Yen(0));
  EXPECT_EQ(r.Row(11).YOSAN[1], Yen(0));
}

TEST_F(CorpTest, Ratios) {
  const TCalcResult r = Calc();
  ASSERT_TRUE(r.complete);
  auto ratio = [&](int row) { return r.Row(row).KOUSEIHI[16].Raw(); };
  EXPECT_EQ(ratio(51), 320'000);    // 640,000 / 1,998,000 = 32.03 %
  EXPECT_EQ(ratio(53), 692'000);    // 1,383,000 / 1,998,000 = 69.22 %
  EXPECT_EQ(ratio(54), 13'000);     // 25,000 / 1,998,000 = 1.25 %
  EXPECT_EQ(ratio(56), 310'000);    // payables of line 27
  EXPECT_EQ(ratio(60), 1'046'000);  // sales 1,133,000 of net sales 1,083,000
  EXPECT_EQ(ratio(28), 1'000'000);
  EXPECT_EQ(ratio(66), 277'000);  // 300,000 / 1,083,000 = 27.70 %
  EXPECT_EQ(ratio(44), 488'000);
  EXPECT_EQ(ratio(45), 0);  // "8400" is a bound
  EXPECT_EQ(ratio(11), 0);
  EXPECT_EQ(r.Row(60).KOUSEIHI[-20].Raw(), 0);  // no sales two years back
}

TEST_F(CorpTest, StatementOrder) {
  const TCalcResult r = Calc();
  ASSERT_TRUE(r.complete);
  // Lines 2 to 4 are monthly-report lines and 25 a closing line: not in this report; 29 would
  // repeat 35; the 5300 account 541 follows the manufacturing-cost total 35, then comes the
  // cost of sales 30.
  const std::vector<int> expected{51, 52, 53, 54, 55, 5,  6,  7,  8,  9,  10, 11, 56,
                                  57, 12, 13, 14, 15, 58, 19, 59, 22, 23, 24, 26, 27,
                                  60, 61, 28, 31, 32, 33, 63, 64, 65, 35, 62, 30, 36,
                                  66, 67, 37, 38, 39, 40, 41, 42, 43, 44, 45};
  EXPECT_EQ(r.ShownRows(), expected);
  EXPECT_EQ(r.sort[0].Key, "1110111 ");
}

TEST_F(CorpTest, AlternativeGroupingA4) {
  TCalcRequest request;
  request.Grouping = TGrouping::A4;
  const TCalcResult r = Calc(request);
  ASSERT_TRUE(r.complete);
  // 111 and 112 share the first row, 122 and 211 have one each; the others are in no row.
  EXPECT_EQ(r.Row(51).KMKREC.KCODE, "-");
  EXPECT_EQ(r.Row(51).KMKREC.KNAME, "現金預金");
  EXPECT_EQ(r.Row(51).MSTREC, 1);
  EXPECT_EQ(r.Row(51).SUBREC, 1);
  EXPECT_EQ(r.Zan(51, 16), 1'340'000);
  EXPECT_EQ(r.Zan(52, 16), 1'383'000);
  EXPECT_TRUE(r.Row(52).HOJOUTIWAKE.empty());
  EXPECT_EQ(r.Zan(53, 16), 620'000);
  EXPECT_TRUE(r.Row(54).KMKREC.GROUPM2.empty());
  EXPECT_EQ(r.sort[0].Key, "111001");
  EXPECT_EQ(r.Zan(51, 0), 1'180'000);  // the prior year found by group and sub-number
  EXPECT_EQ(r.Zan(11, 16), 2'723'000);
  EXPECT_EQ(r.Zan(0, 16), 2'103'000);  // no 3340 row in this grouping
  EXPECT_EQ(r.Zan(27, 16), 2'723'000);

  // The single account's row 3 merely repeated the account name: blanked.
  db::fb::TransactionScope scope(Dm().IBTransactionDAT);
  db::fb::Statement names(Dm().IBTransactionDAT, "SELECT REC, KNAME1 FROM EXTERA4 ORDER BY REC");
  names.Execute();
  std::vector<std::string> kname1;
  while (names.Fetch()) kname1.push_back(names.GetString("KNAME1"));
  EXPECT_EQ(kname1, (std::vector<std::string>{"現金預金", "", ""}));
}

TEST_F(CorpTest, DepartmentsOfAGroupAddUp) {
  TCalcRequest request;
  request.Sentaku = TSentaku::Bumon;
  request.BumonCode = "01";
  const TCalcResult sales = Calc(request);
  request.BumonCode = "02";
  const TCalcResult factory = Calc(request);
  request.Sentaku = TSentaku::BumonGroup;
  request.BumonCode = "G1";
  const TCalcResult group = Calc(request);
  ASSERT_TRUE(sales.complete && factory.complete && group.complete);

  EXPECT_EQ(sales.Account("411").ZAN[16], Yen(1'100'000));
  EXPECT_EQ(factory.Account("411").ZAN[16], Yen(33'000));
  EXPECT_EQ(group.Account("411").ZAN[16], Yen(1'133'000));
  for (const char* kcode : {"411", "412", "541", "580", "581", "583", "611", "612"})
    for (int slot = 1; slot <= 16; ++slot)
      EXPECT_EQ(group.Account(kcode).ZAN[slot],
                sales.Account(kcode).ZAN[slot] + factory.Account(kcode).ZAN[slot])
          << kcode << " slot " << slot;

  // Departments in use: a department's statement has no balance-sheet totals and ends at
  // ordinary profit.
  for (int row : group.ShownRows()) {
    EXPECT_FALSE(row >= 1 && row <= 27) << row;
    EXPECT_FALSE(row >= 42 && row <= 45) << row;
  }

  TCalcRequest total;
  total.BumonCode = "02";
  const TCalcResult departmentTotal = Calc(total);
  ASSERT_TRUE(departmentTotal.complete);
  EXPECT_EQ(departmentTotal.Account("541").ZAN[16], Yen(220'000));
  EXPECT_EQ(departmentTotal.Account("611").ZAN[16], Yen(0));
}

// Fixed tables too short for the books: refused, naming the rows, never computed from the
// accounts that fit (every total built on the others would be wrong).
TEST_F(CorpTest, AccountsBeyondFixedTablesAreRefusedNotLeftOut) {
  TCalcResult r;
  r.rows.resize(500);
  r.sort.resize(500);
  EXPECT_FALSE(CalcPeriodBalance(Dm(), r.rows, 55, r.sort, 55, TCalcRequest{}));
  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_EQ(user_.messages[0].text,
            "試算表読込\r科目の数が集計表に収まりません（集計表の科目行は 51 行目から 55 行目までです）。\r");
  EXPECT_THROW((void)CalcPeriodBalance(Dm(), r.rows, 49, r.sort, 49, TCalcRequest{}),
               std::invalid_argument);
  EXPECT_THROW((void)CalcPeriodBalance(Dm(), r.rows, 500, r.sort, 500, TCalcRequest{}),
               std::invalid_argument);
}

TEST_F(CorpTest, EverySelectionAndGroupingBalances) {
  struct Case {
    TSentaku sentaku;
    const char* code;
    const char* bumon;
  } cases[] = {{TSentaku::Zensha, "", ""},  {TSentaku::Zensha, "", "01"},
               {TSentaku::Group, "", ""},   {TSentaku::Sisetu, " ", ""},
               {TSentaku::Bumon, "", "02"}, {TSentaku::BumonGroup, "", "G1"}};
  for (const Case& c : cases) {
    for (TGrouping grouping : {TGrouping::Standard, TGrouping::A4, TGrouping::A3}) {
      TCalcRequest request;
      request.Sentaku = c.sentaku;
      request.Code = c.code;
      request.BumonCode = c.bumon;
      request.Grouping = grouping;
      SCOPED_TRACE(::testing::Message() << "selection " << static_cast<int>(c.sentaku) << " '"
                                        << c.bumon << "' grouping " << static_cast<int>(grouping));
      const TCalcResult r = Calc(request);
      ASSERT_TRUE(r.complete);
      ASSERT_TRUE(user_.messages.empty()) << user_.messages[0].text;
      for (int slot = -31; slot <= 16; ++slot) EXPECT_EQ(r.Zan(11, slot), r.Zan(27, slot)) << slot;
    }
  }
  // The company's own facility is the whole company here.
  TCalcRequest facility;
  facility.Sentaku = TSentaku::Sisetu;
  facility.Code = " ";
  EXPECT_EQ(Calc(facility).Account("111").ZAN[16], Yen(640'000));
}

// indiv.json: data from May (slot 6); January to April come in as the months before the data
// start. Cash: opening 300,000, +100,000 in February (slot 2), -40,000 in April (slot 5), then
// +220,000 in May (slot 6) and -60,000 in July (slot 9): 360,000 at the data start, 520,000 at
// the year end. Sales 100,000 before and 220,000 (tax included) after the data start, costs
// 40,000 and 60,000: profit 220,000. Line 23 takes assets less the capital 250,000.
class IndivTest : public CalcDbTest {
 protected:
  void SetUp() override { Open(TestDescription("indiv.json")); }
};

TEST_F(IndivTest, DataFromTheFifthMonth) {
  const TCalcResult r = Calc();
  ASSERT_TRUE(r.complete);
  const TBALANCE& cash = r.Account("111");
  EXPECT_EQ(cash.KAISIZAN, Yen(360'000));
  EXPECT_EQ(cash.KISYUZAN, Yen(300'000));
  EXPECT_EQ(cash.ZAN[1], Yen(300'000));
  EXPECT_EQ(cash.HASSEI[2], Yen(100'000));
  EXPECT_EQ(cash.ZAN[2], Yen(400'000));
  EXPECT_EQ(cash.ZAN[4], Yen(400'000));
  EXPECT_EQ(cash.HASSEI[5], Yen(-40'000));
  EXPECT_EQ(cash.ZAN[5], Yen(360'000));
  EXPECT_EQ(cash.ZAN[6], Yen(580'000));
  EXPECT_EQ(cash.ZAN[16], Yen(520'000));
  const TBALANCE& sales = r.Account("411");
  EXPECT_EQ(sales.KISYUZAN, Yen(0));
  EXPECT_EQ(sales.ZAN[1], Yen(0));
  EXPECT_EQ(sales.ZAN[2], Yen(100'000));
  EXPECT_EQ(sales.ZAN[6], Yen(320'000));

  EXPECT_EQ(r.Zan(11, 16), 520'000);
  EXPECT_EQ(r.Zan(16, 16), 250'000);
  EXPECT_EQ(r.Zan(23, 16), 270'000);
  EXPECT_EQ(r.Zan(27, 16), 520'000);
  EXPECT_EQ(r.Zan(45, 16), 220'000);
  EXPECT_EQ(r.Account("333").ZAN[16], Yen(50'000));  // an individual has no balancing account
  EXPECT_EQ(r.Zan(0, 16), 0);
  EXPECT_EQ(r.Zan(11, 3), 400'000);
  EXPECT_EQ(r.Zan(23, 3), 150'000);
  EXPECT_EQ(r.Zan(45, 3), 100'000);
  EXPECT_EQ(r.Row(11).KISYUZAN, Yen(300'000));
  EXPECT_EQ(r.Row(23).KISYUZAN, Yen(50'000));
  EXPECT_EQ(r.Row(27).KISYUZAN, Yen(300'000));
}

// Last year ran six months (slots 1 to 7 and its closing slot 16): opening cash 200,000,
// +110,000 in its slot 1, -30,000 at its year end. Its slots 9 to 15 are cleared (-8 to -1) and
// the closing movement shows in its last slot (index 0).
TEST_F(IndivTest, SixMonthPriorYear) {
  const TCalcResult r = Calc();
  ASSERT_TRUE(r.complete);
  const TBALANCE& cash = r.Account("111");
  EXPECT_EQ(cash.ZAN[-15], Yen(310'000));
  EXPECT_EQ(cash.ZAN[-9], Yen(310'000));
  for (int slot = -8; slot <= -1; ++slot) {
    EXPECT_EQ(cash.ZAN[slot], Yen(0)) << slot;
    EXPECT_EQ(cash.HASSEI[slot], Yen(0)) << slot;
  }
  EXPECT_EQ(cash.HASSEI[0], Yen(-30'000));
  EXPECT_EQ(cash.ZAN[0], Yen(280'000));
  // The carry-forward switch is on: last year's amounts without tax.
  EXPECT_EQ(r.Account("411").ZAN[-15], Yen(100'000));
  EXPECT_EQ(r.Account("221").ZAN[-15], Yen(10'000));
  EXPECT_EQ(r.Zan(11, 0), 280'000);
  EXPECT_EQ(r.Zan(15, 0), 10'000);
  EXPECT_EQ(r.Zan(23, 0), 20'000);
  EXPECT_EQ(r.Zan(27, 0), 280'000);
  EXPECT_EQ(r.Zan(45, 0), 70'000);
  // The year before ran twelve months: nothing cleared.
  EXPECT_EQ(cash.ZAN[-32], Yen(100'000));
  EXPECT_EQ(cash.HASSEI[-27], Yen(-10'000));
  EXPECT_EQ(cash.ZAN[-27], Yen(90'000));
  EXPECT_EQ(cash.ZAN[-16], Yen(90'000));
}

TEST_F(IndivTest, WithoutTheLoadersSelectorTheTaxFlagIsTheCarryForwardSwitch) {
  TCalcRequest request;
  request.ReportSelector = 0;
  request.Tax = 0;
  const TCalcResult r = Calc(request);
  ASSERT_TRUE(r.complete);
  EXPECT_EQ(r.Account("411").ZAN[-15], Yen(110'000));
  EXPECT_EQ(r.Account("221").ZAN[-15], Yen(0));
}

}  // namespace
}  // namespace suirei::acc::testing
