// The balance procedures of a built user database against figures worked out by hand from
// data/fixture.json (see its comment): the tax rule both ways, the auxiliary rows, the opening
// balances, the selections, the alternative grouping, the prior years (years 0, 1 and 2), the
// budget and the closing variant. Each result row is written as one line with its non-zero
// slots only, so a wrong figure shows as a readable difference.

#include <gtest/gtest.h>

#include <sstream>

#include "zaimudb_fixture.h"

namespace suirei::zaimudb::testing {
namespace {

std::string Amount(Money m) {
  std::ostringstream out;
  out << m.TruncateToYen();
  if (m.Raw() % Money::kUnitsPerYen != 0) out << "+" << m.Raw() % Money::kUnitsPerYen << "/10000";
  return out.str();
}

std::string Part(const TbRow& r) { return r.account ? "-" : (r.hcode == " " ? "_" : r.hcode); }

std::string Line(const TbRow& r) {
  std::ostringstream out;
  out << r.kcode << "/" << Part(r) << " hoj=" << r.hojcnt << " cls=" << r.taishaku
      << " open=" << Amount(r.open);
  for (int i = 0; i < 16; ++i)
    if (r.kar[i] != Money())
      out << " KAR" << (i < 9 ? "0" : "") << i + 1 << "=" << Amount(r.kar[i]);
  for (int i = 0; i < 16; ++i)
    if (r.kas[i] != Money())
      out << " KAS" << (i < 9 ? "0" : "") << i + 1 << "=" << Amount(r.kas[i]);
  return out.str();
}

std::string Line(const PriorRow& r) {
  std::ostringstream out;
  out << r.nendo << " " << r.kcode << "/" << (r.hcode == " " ? "_" : r.hcode) << " " << r.kgroup
      << "-" << r.subrec << " kishu=" << Amount(r.kishu);
  for (int i = 0; i < 16; ++i)
    if (r.zan[i] != Money())
      out << " ZAN" << (i < 9 ? "0" : "") << i + 1 << "=" << Amount(r.zan[i]);
  return out.str();
}

// Lines of the rows that carry any amount (selections show every account, mostly empty).
std::vector<std::string> Lines(const std::vector<TbRow>& rows, bool nonZeroOnly) {
  std::vector<std::string> lines;
  for (const TbRow& r : rows) {
    const std::string line = Line(r);
    const bool zero = line.find(" open=0") != std::string::npos &&
                      line.find("KAR") == std::string::npos &&
                      line.find("KAS") == std::string::npos;
    if (!nonZeroOnly || !zero) lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> Lines(const std::vector<PriorRow>& rows) {
  std::vector<std::string> lines;
  for (const PriorRow& r : rows) lines.push_back(Line(r));
  return lines;
}

class ProceduresTest : public ::testing::Test {
 protected:
  static std::string Db() { return Built(DataFile("fixture.json")).DataFolder(1) / "ldacc.fdb"; }
};

TEST_F(ProceduresTest, WholeCompanyWithAndWithoutTax) {
  // Every account in use in statement order (700 is not in use; the deleted entry of 99,999 is
  // not there); 122 is followed by its part without auxiliary account and its two auxiliary
  // accounts, which sum to it.
  const std::vector<std::string> common = {
      "111/- hoj=0 cls=1 open=1000000 KAR05=33000",
      "122/- hoj=2 cls=1 open=350000 KAR01=110000 KAS02=11000 KAS05=33000",
      "122/_ hoj=0 cls=1 open=50000 KAS05=33000",
      "122/01 hoj=0 cls=1 open=200000 KAR01=110000",
      "122/02 hoj=0 cls=1 open=100000 KAS02=11000",
  };
  struct Case {
    int tax;
    std::vector<std::string> rest;
  };
  const Case cases[] = {
      {0,
       {"147/- hoj=0 cls=1 open=0", "149/- hoj=0 cls=2 open=10000",
        "212/- hoj=0 cls=3 open=150000 KAS02=55000", "221/- hoj=0 cls=3 open=0",
        "311/- hoj=0 cls=3 open=1000000", "333/- hoj=0 cls=3 open=190000",
        "411/- hoj=0 cls=3 open=0 KAS01=110000", "412/- hoj=0 cls=4 open=0 KAR02=11000",
        "512/- hoj=0 cls=1 open=0 KAR02=55000", "999/- hoj=0 cls=1 open=0"}},
      // Without tax the sales-side tax (411 and its contra 412) goes to 仮受消費税 on the side it
      // was booked, the purchase tax of 512 to 仮払消費税.
      {1,
       {"147/- hoj=0 cls=1 open=0 KAR02=5000", "149/- hoj=0 cls=2 open=10000",
        "212/- hoj=0 cls=3 open=150000 KAS02=55000",
        "221/- hoj=0 cls=3 open=0 KAR02=1000 KAS01=10000", "311/- hoj=0 cls=3 open=1000000",
        "333/- hoj=0 cls=3 open=190000", "411/- hoj=0 cls=3 open=0 KAS01=100000",
        "412/- hoj=0 cls=4 open=0 KAR02=10000", "512/- hoj=0 cls=1 open=0 KAR02=50000",
        "999/- hoj=0 cls=1 open=0"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> expected = common;
    expected.insert(expected.end(), c.rest.begin(), c.rest.end());
    EXPECT_EQ(Lines(TrialBalance(Db(), "SELECT * From SP_SISANHYO( " + std::to_string(c.tax) +
                                           ", '' ,'' ) "),
                    false),
              expected)
        << "TAX " << c.tax;
  }
}

TEST_F(ProceduresTest, Selections) {
  struct Case {
    const char* sql;
    std::vector<std::string> nonZero;
  };
  const Case cases[] = {
      {"SELECT * From SP_SISANHYO( 0, 'S1' ,''  ) ",
       {"111/- hoj=0 cls=1 open=0 KAR05=33000", "122/- hoj=2 cls=1 open=0 KAS05=33000",
        "122/_ hoj=0 cls=1 open=0 KAS05=33000"}},
      {"SELECT * From SP_SISANHYO( 0, '' , 'G1' ) ",
       {"111/- hoj=0 cls=1 open=0 KAR05=33000", "122/- hoj=2 cls=1 open=0 KAS05=33000",
        "122/_ hoj=0 cls=1 open=0 KAS05=33000"}},
      {"SELECT * FROM SP_SISANHYO_BUMONGOKEI( 1, '02' ) ",
       {"147/- hoj=0 cls=1 open=0 KAR02=5000", "212/- hoj=0 cls=3 open=0 KAS02=55000",
        "512/- hoj=0 cls=1 open=0 KAR02=50000"}},
      {"SELECT * FROM SP_SISANHYO_BUMON( 0, 0,  '', '01') ",
       {"122/- hoj=2 cls=1 open=0 KAR01=110000", "122/01 hoj=0 cls=1 open=0 KAR01=110000",
        "411/- hoj=0 cls=3 open=0 KAS01=110000"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Lines(TrialBalance(Db(), c.sql), true), c.nonZero) << c.sql;
}

TEST_F(ProceduresTest, AlternativeGroupingMergesAccountsInTheRowsSign) {
  // Row 2 merges 売掛金 (class 1) and 貸倒引当金 (class 2): its opening is 350,000 - 10,000 in
  // the first account's sign. Row 3 merges 411 and 412 and has no name of its own.
  const auto rows = TrialBalance(Db(), "SELECT * From SP_SISANHYO_A4( 1, '' ,'' ) ");
  ASSERT_EQ(rows.size(), 3u);
  struct Expect {
    int mstrec;
    const char* group;
    const char* kcode;
    const char* name;
    int cls;
    std::int64_t open, kar01, kas01, kar02, kas02;
  };
  const Expect expected[] = {{1, "1110", "111", "現金", 1, 1000000, 0, 0, 0, 0},
                             {2, "1140", "-", "売上債権", 1, 340000, 110000, 0, 0, 11000},
                             {3, "4110", "-", "-", 3, 0, 0, 100000, 10000, 0}};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const TbRow& r = rows[i];
    const Expect& e = expected[i];
    EXPECT_EQ(r.mstrec, e.mstrec);
    EXPECT_EQ(r.groupm2, e.group);
    EXPECT_EQ(r.subrec, 1);
    EXPECT_EQ(r.kcode, e.kcode);
    EXPECT_EQ(r.kname, e.name);
    EXPECT_EQ(r.taishaku, e.cls);
    EXPECT_EQ(r.open, Yen(e.open)) << e.mstrec;
    EXPECT_EQ(r.kar[0], Yen(e.kar01));
    EXPECT_EQ(r.kas[0], Yen(e.kas01));
    EXPECT_EQ(r.kar[1], Yen(e.kar02));
    EXPECT_EQ(r.kas[1], Yen(e.kas02));
  }
}

TEST_F(ProceduresTest, PriorYears) {
  struct Case {
    const char* sql;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      // The unused account 700 still has its prior-year row; NENDO 0 is absent (data from month 1).
      {"SELECT * FROM SP_KANENDO_ZANDAKA( 0,'')",
       {"1 111/_ 1110-0 kishu=800000 ZAN03=330000", "1 122/01 1140-0 kishu=150000",
        "1 411/_ 4110-0 kishu=0 ZAN03=330000", "1 700/_ 6210-0 kishu=5000",
        "2 111/_ 1110-0 kishu=500000 ZAN16=300000"}},
      {"SELECT * FROM SP_KANENDO_ZANDAKA( 1,'')",
       {"1 111/_ 1110-0 kishu=800000 ZAN03=330000", "1 122/01 1140-0 kishu=150000",
        "1 221/_ 2175-0 kishu=0 ZAN03=30000", "1 411/_ 4110-0 kishu=0 ZAN03=300000",
        "1 700/_ 6210-0 kishu=5000", "2 111/_ 1110-0 kishu=500000 ZAN16=300000"}},
      {"SELECT * FROM SP_KANENDO_ZANDAKA_A4( 0,'')",
       {"1 111/_ 1110-1 kishu=800000 ZAN03=330000", "1 -/_ 1140-1 kishu=150000",
        "1 -/_ 4110-1 kishu=0 ZAN03=330000", "2 111/_ 1110-1 kishu=500000 ZAN16=300000"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Lines(PriorYears(Db(), c.sql)), c.lines) << c.sql;
}

TEST_F(ProceduresTest, MonthsBeforeTheDataStartAreYearZero) {
  // Data from August (month 5, slot 6): April's 20,000 and May's 3,000 are year 0 with the
  // opening as its KISHU; the balance at the data start is the opening plus those months.
  const std::string db = Built(DataFile("late_start.json")).DataFolder(3) / "ldacc.fdb";
  EXPECT_EQ(Lines(PriorYears(db, "SELECT * FROM SP_KANENDO_ZANDAKA( 0,'')")),
            (std::vector<std::string>{"0 111/_ 1110-0 kishu=1000000 ZAN01=20000 ZAN02=3000",
                                      "0 311/_ 3110-0 kishu=1000000",
                                      "0 411/_ 4110-0 kishu=0 ZAN01=20000 ZAN02=3000"}));
  EXPECT_EQ(Lines(TrialBalance(db, "SELECT * From SP_SISANHYO( 0, '' ,'' ) "), false),
            (std::vector<std::string>{"111/- hoj=0 cls=1 open=1023000 KAR06=5000",
                                      "311/- hoj=0 cls=3 open=1000000",
                                      "411/- hoj=0 cls=3 open=23000 KAS06=5000"}));
  EXPECT_EQ(QueryText(db, "SELECT CAST(KAISI AS VARCHAR(10)) FROM ACCDEF1"), "2024-08-01");

  // The closing variant shows the year-0 path: this year's opening and its balances through the
  // months before the data start.
  const std::string kessan =
      "SELECT CAST(KISHU0 AS BIGINT) || ' ' || CAST(ZANP01 AS BIGINT) || ' ' || CAST(ZANP02 AS "
      "BIGINT) || ' ' "
      "|| CAST(ZANP16 AS BIGINT) FROM SP_SISANHYO_KESSAN( 0 , 0 ) WHERE KCODE = '111'";
  EXPECT_EQ(QueryText(db, kessan), "1000000 1020000 1023000 1023000");
}

TEST_F(ProceduresTest, Budget) {
  const auto rows = Budgets(Db(), "SELECT * FROM SP_YOSAN( '' )");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].kcode, "411");
  EXPECT_EQ(rows[0].kgroup, "4110");
  for (const Money& m : rows[0].yosan) EXPECT_EQ(m, Yen(100000));
  EXPECT_EQ(rows[1].kcode, "512");
  EXPECT_EQ(rows[1].yosan[1], Yen(40000));
  EXPECT_EQ(rows[1].yosan[0], Money());

  const auto a4 = Budgets(Db(), "SELECT * FROM SP_YOSAN_A4( '' )");
  ASSERT_EQ(a4.size(), 1u);  // 512 is outside the grouping
  EXPECT_EQ(a4[0].kcode, "-");
  EXPECT_EQ(a4[0].kgroup, "4110");
  EXPECT_EQ(a4[0].yosan[14], Yen(100000));
}

TEST_F(ProceduresTest, ClosingVariantCarriesThePreviousYear) {
  // 現金: previous year's opening 800,000, +330,000 in slot 3, so 1,130,000 from the end of slot 3.
  const std::string sql =
      "SELECT CAST(KISHU1 AS BIGINT) || ' ' || CAST(ZANM01 AS BIGINT) || ' ' || CAST(ZANM02 AS "
      "BIGINT) || ' ' "
      "|| CAST(ZANM15 AS BIGINT) FROM SP_SISANHYO_KESSAN( 0 , 0 ) WHERE KCODE = '%s' AND "
      "CHAR_LENGTH(HCODE) = 0";
  auto row = [&](const char* kcode) {
    char buf[512];
    std::snprintf(buf, sizeof buf, sql.c_str(), kcode);
    return QueryText(Db(), buf);
  };
  EXPECT_EQ(row("111"), "800000 800000 1130000 1130000");
  EXPECT_EQ(row("122"), "150000 150000 150000 150000");
  EXPECT_EQ(row("411"), "0 0 330000 330000");
}

}  // namespace
}  // namespace suirei::zaimudb::testing
