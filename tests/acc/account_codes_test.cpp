/*
 * Checks the account-code rules and table layouts that need no database. It covers the first-level
 * total row a group code falls into, the statement side, the debit and credit classes, both
 * calc-table layouts, ratio rounding, the clearing of balance rows, sort keys, and the SQL and
 * request checks of each grouping. Each case table pairs an input with its expected value and
 * streams the input on failure. InitCalcTables sets the layout that BalanceRowCount reports, so
 * the layout test ends by setting the general one again.
 */
#include "acc/account_codes.h"

#include <gtest/gtest.h>

#include "acc/balance_table.h"
#include "acc/calc_statements.h"
#include "acc/calc_tables.h"
#include "acc/calc_text.h"

namespace suirei::acc {
namespace {

// A code that falls in no range, including the empty code, gets row 0, as 1000, 1900 and 8400
// show.
TEST(AccountCodes, FirstLevelRowByExclusiveRangesInListedOrder) {
  struct Case {
    const char* code;
    int row;
  } cases[] = {
      {"1110", 1},  {"1000", 0},  {"1120", 0},  {"1121", 2},  {"1180", 0},  {"1200", 3},
      {"1900", 0},  {"2110", 12}, {"2800", 0},  {"3110", 16}, {"3200", 17}, {"3250", 18},
      {"3275", 19}, {"3320", 21}, {"3330", 0},  {"3340", 0},  {"3379", 0},  {"3400", 23},
      {"3700", 26},
      {"4110", 28}, {"4900", 29}, {"5300", 30}, {"5410", 31}, {"5685", 46}, {"5700", 33},
      // 5800 is the lower bound of line 36 but inside line 34's range, which is tested first.
      {"5800", 34}, {"5810", 34}, {"5830", 36}, {"5850", 36}, {"6110", 37}, {"8285", 44},
      {"8300", 45}, {"8400", 0},  {"9900", 0},  {"", 0},
      // Byte-string order, not numbers: "12" lies between "1180" and "1280".
      {"12", 3},    {"11500", 2},
  };
  for (const Case& c : cases) EXPECT_EQ(GeneralFirstLevelRow(c.code), c.row) << c.code;
}

// Codes below 4000 are on side B and codes from 4000 on are on side P. Classes 1 and 4 hold a
// debit balance; classes 1 and 3 add to their section, while classes 2 and 4 do not.
TEST(AccountCodes, SideAndDebitCreditClass) {
  EXPECT_EQ(StatementSide("3999"), "B");
  EXPECT_EQ(StatementSide("4000"), "P");
  EXPECT_EQ(StatementSide("9900"), "P");
  struct Case {
    int taishaku;
    bool debit;
    bool adds;
  } cases[] = {{1, true, true}, {2, false, false}, {3, false, true}, {4, true, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(DebitBalance(c.taishaku), c.debit) << c.taishaku;
    EXPECT_EQ(AddsToSection(c.taishaku), c.adds) << c.taishaku;
  }
}

// The general layout has 500 rows, with accounts in rows 51 to 499. The medical layout has 700,
// with accounts in rows 61 to 698. In the medical layout, gross profit shares row 32 with net
// sales.
TEST(CalcTables, LayoutsWithTheirSizesAndTotalRows) {
  const TCalcTables general = CalcTablesFor(false);
  EXPECT_EQ(general.RowCount, 500);
  EXPECT_EQ(general.FirstAccountRow, 51);
  EXPECT_EQ(general.LastAccountRow, 499);
  const TTotalRowDirectory& g = general.Rows;
  EXPECT_EQ((std::vector<int>{g.SisanGoukei, g.FusaiGoukei, g.JunsisanGoukei,
                              g.FusaiJunsisanGoukei, g.JunUriage, g.UriageGenka, g.UriageSouRieki,
                              g.EigyouRieki, g.KeijouRieki, g.ZeibikiMaeRieki, g.ToukiJunRieki}),
            (std::vector<int>{11, 15, 26, 27, 28, 30, 36, 38, 41, 44, 45}));

  const TCalcTables medical = CalcTablesFor(true);
  EXPECT_EQ(medical.RowCount, 700);
  EXPECT_EQ(medical.FirstAccountRow, 61);
  EXPECT_EQ(medical.LastAccountRow, 698);  // the last row is never filled
  const TTotalRowDirectory& m = medical.Rows;
  EXPECT_EQ((std::vector<int>{m.SisanGoukei, m.FusaiGoukei, m.JunsisanGoukei,
                              m.FusaiJunsisanGoukei, m.JunUriage, m.UriageGenka, m.UriageSouRieki,
                              m.EigyouRieki, m.KeijouRieki, m.ZeibikiMaeRieki, m.ToukiJunRieki}),
            (std::vector<int>{11, 14, 23, 24, 32, 0, 32, 42, 45, 48, 0}));

  // InitCalcTables switches the layout for everything that reads it. BalanceRowCount follows the
  // last call, so the general layout is restored last.
  InitCalcTables(true);
  EXPECT_EQ(BalanceRowCount(), 700);
  InitCalcTables(false);
  EXPECT_EQ(BalanceRowCount(), 500);
}

// A ratio is a percent in Money's raw scale, 10,000 raw to one unit, rounded to one decimal. For
// example, 1234/10000 is 12.34 %, which rounds to 12.3, raw 123,000. A result outside -999 % to
// 9,999 % still comes back, but as 0. Only a zero base gives no value.
TEST(CalcTables, RoundRatioToOneDecimalOfAPercent) {
  struct Case {
    std::int64_t part, base;
    std::optional<std::int64_t> raw;
  } cases[] = {
      {1234, 10000, 123'000},        // 12.34 %
      {12345, 10000, 1'235'000},     // 123.45 %
      {1235, 10000, 124'000},        // exactly half-way: away from zero
      {-1235, 10000, -124'000},
      {1234, -10000, -123'000},
      {1, 3, 333'000},
      {2, 3, 667'000},
      {9999, 100, 99'990'000},       // 9,999 % is the highest kept
      {99991, 1000, 0},              // 9,999.1 %
      {-999, 100, -9'990'000},       // -999 % is the lowest kept
      {-9991, 1000, 0},
      {INT64_MAX, 1, 0},             // far beyond: saturates, then rejected
      {500, 0, std::nullopt},        // no base: the ratio stays as it was
  };
  for (const Case& c : cases) {
    const std::optional<Money> ratio = RoundRatio(Money::FromRaw(c.part), Money::FromRaw(c.base));
    // ASSERT rather than EXPECT, so that an empty result is never dereferenced below.
    ASSERT_EQ(ratio.has_value(), c.raw.has_value()) << c.part << "/" << c.base;
    if (ratio) {
      EXPECT_EQ(ratio->Raw(), *c.raw) << c.part << "/" << c.base;
    }
  }
}

// Clearing covers rows 0 up to the given highest row, inclusive. Row 3 loses its code, its
// balances at negative and positive slots and its breakdown, while row 5 keeps its code. Each sort
// entry in that range gets the hidden key and points back to its own row.
TEST(BalanceTable, ClearBalanceRowsClearsUpToTheHighestRow) {
  std::vector<TBALANCE> rows(8);
  std::vector<TQSORT> sort(8, TQSORT{"1110", 7});
  rows[3].KMKREC.KCODE = "111";
  rows[3].ZAN[-32] = Money::FromYen(5);
  rows[3].ZAN[19] = Money::FromYen(6);
  rows[3].HOJOUTIWAKE.resize(2);
  rows[5].KMKREC.KCODE = "112";

  ClearBalanceRows(rows, 4, sort);
  EXPECT_TRUE(rows[3].KMKREC.KCODE.empty());
  EXPECT_EQ(rows[3].ZAN[-32], Money());
  EXPECT_EQ(rows[3].ZAN[19], Money());
  EXPECT_TRUE(rows[3].HOJOUTIWAKE.empty());
  EXPECT_EQ(rows[5].KMKREC.KCODE, "112");
  for (int i = 0; i <= 4; ++i) {
    EXPECT_TRUE(IsHiddenSortKey(sort[i].Key));
    EXPECT_EQ(sort[i].Row, i);
  }
  EXPECT_EQ(sort[5].Key, "1110");
  // With 8 rows the highest index is 7, so a limit of 8 throws.
  EXPECT_THROW(ClearBalanceRows(rows, 8, sort), std::out_of_range);
}

TEST(SortKeys, GroupAndUserCodeCutToFourBytes) {
  struct Case {
    const char* userCode;
    const char* key;
  } cases[] = {
      {"12", "12  "}, {"123456", "1234"}, {"", "    "},
      {"12あ", "12あ"},  // two bytes each side: fits exactly
      {"123あ", "123 "}, // the double-byte character cut in half becomes a blank
      {"ｱｲｳｴｵ", "ｱｲｳｴ"},  // half-width kana are single bytes
  };
  for (const Case& c : cases) EXPECT_EQ(UserCodeKey(c.userCode), c.key) << c.userCode;

  // A standard key is four group bytes followed by the four-byte user-code key, so "1110" plus
  // "111 " gives "1110111 ". For the 5300/5410 pair the flag picks the prefix: false gives 5881,
  // true gives 5410.
  EXPECT_EQ(StandardSortKey("1110", "1110", "111", false), "1110111 ");
  EXPECT_EQ(StandardSortKey("5300", "5410", "541", false), "5881541 ");
  EXPECT_EQ(StandardSortKey("5300", "5410", "541", true), "5410541 ");
  // A grouping key pads the sub-number to two digits (1 becomes "01"), while 123 keeps all three
  // digits.
  EXPECT_EQ(GroupingSortKey("1110", 1), "111001");
  EXPECT_EQ(GroupingSortKey("1110", 123), "1110123");
  // The hidden key sorts behind codes and Japanese text alike.
  EXPECT_LT(std::string("9999ZZZZ"), std::string(kHiddenSortKey));
  EXPECT_LT(std::string("あ"), std::string(kHiddenSortKey));
}

// The A4 statements are compared byte for byte, spacing included, so any reformatting of their
// builder fails here. For A3 only the table names are checked: A4 appears nowhere, and each
// statement names "EXTERA3".
TEST(CalcStatements, NameCleanupOfTheAlternativeGroupings) {
  const std::vector<std::string> a4 = NameCleanupStatements(TGrouping::A4);
  ASSERT_EQ(a4.size(), 2u);
  EXPECT_EQ(a4[0],
            "UPDATE \"EXTERA4\" SET KNAME1='' \n"
            "WHERE REC IN ( SELECT EXT1_A4 FROM \"KAMOKUMST\" WHERE USE=1 AND EXT1_A4 IN ( SELECT "
            "EXT1_A4 FROM \"KAMOKUMST\" GROUP BY EXT1_A4 HAVING  COUNT( * ) > 1 )  GROUP BY "
            "EXT1_A4  HAVING  COUNT( * ) = 1) AND\n"
            "KNAME1 IN (SELECT KNAME FROM \"KAMOKUMST\" WHERE USE=1 AND EXT1_A4 IN ( SELECT "
            "EXT1_A4 FROM \"KAMOKUMST\" GROUP BY EXT1_A4 HAVING  COUNT( * )>1 ))");
  EXPECT_EQ(a4[1],
            "UPDATE \"EXTERA4\" SET KNAME1='' \n"
            "WHERE ( REC  IN (SELECT EXT1_A4 FROM \"KAMOKUMST\" WHERE USE=1 AND EXT1_A4 IN "
            "(SELECT EXT1_A4 FROM \"KAMOKUMST\" GROUP BY EXT1_A4 HAVING  COUNT( * ) = 1 )) )\n"
            " AND (KNAME1 IN (SELECT KNAME   FROM \"KAMOKUMST\" WHERE USE=1 AND EXT1_A4 IN "
            "(SELECT EXT1_A4 FROM \"KAMOKUMST\" GROUP BY EXT1_A4 HAVING  COUNT( * ) = 1 )) )");
  for (const std::string& sql : NameCleanupStatements(TGrouping::A3)) {
    EXPECT_EQ(sql.find("A4"), std::string::npos) << sql;
    EXPECT_NE(sql.find("\"EXTERA3\""), std::string::npos) << sql;
  }
}

// CheckRequest takes the medical flag first. SisetuGroup is accepted only by the medical layout
// and A3 only by the general one, and a raw grouping value of 3 is refused by the general layout.
TEST(CalcStatements, SelectionsAndGroupingsOfEachLayout) {
  TCalcRequest request;
  request.Sentaku = TSentaku::SisetuGroup;
  EXPECT_THROW(CheckRequest(false, request), std::invalid_argument);
  EXPECT_NO_THROW(CheckRequest(true, request));
  request.Sentaku = TSentaku::Zensha;
  request.Grouping = TGrouping::A3;
  EXPECT_NO_THROW(CheckRequest(false, request));
  EXPECT_THROW(CheckRequest(true, request), std::invalid_argument);
  request.Grouping = static_cast<TGrouping>(3);
  EXPECT_THROW(CheckRequest(false, request), std::invalid_argument);

  // A3 has a prior-year procedure only for the whole company and a facility, and no budget.
  request.Grouping = TGrouping::A3;
  // Here the empty code gives a prior-year statement, while code "01" gives none.
  EXPECT_TRUE(PriorYearStatement(false, request, "", 0, 0).has_value());
  EXPECT_FALSE(PriorYearStatement(false, request, "01", 0, 0).has_value());
  EXPECT_FALSE(BudgetStatement(false, request, "", 0).has_value());
}

}  // namespace
}  // namespace suirei::acc
