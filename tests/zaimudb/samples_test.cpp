// The samples of zaimudb/samples build, and what the procedures read back holds together: in
// every slot the debits equal the credits, with and without tax; the opening balances balance;
// the auxiliary rows sum to their account; and each sample has what it is there for.

#include <gtest/gtest.h>

#include "zaimudb_fixture.h"

namespace suirei::zaimudb::testing {
namespace {

struct Sample {
  const char* file;
  int rec;
  const char* wholeCompany;  // with %d for the tax rule
  int minAccounts;
  const char* priorYears;
};

const Sample kSamples[] = {
    {"a_corporation.json", 1, "SELECT * From SP_SISANHYO( %d, '' ,'' ) ", 100,
     "SELECT * FROM SP_KANENDO_ZANDAKA( 0,'')"},
    {"b_individual.json", 1, "SELECT * From SP_SISANHYO( %d, '' ,'' ) ", 40,
     "SELECT * FROM SP_KANENDO_ZANDAKA( 0,'')"},
    {"c_medical.json", 1, "SELECT * From SP_SISANHYO( '' ,%d,0 ) ", 60,
     "SELECT * From SP_KANENDO_ZANDAKA( '', 0 , 0 ) "},
    {"d_short_year.json", 12, "SELECT * From SP_SISANHYO( %d, '' ,'' ) ", 30,
     "SELECT * FROM SP_KANENDO_ZANDAKA( 1,'')"},
};

void PrintTo(const Sample& sample, std::ostream* out) { *out << sample.file; }

Money Signed(const TbRow& r, Money m) { return r.taishaku == 1 || r.taishaku == 4 ? m : -m; }

class SamplesTest : public ::testing::TestWithParam<Sample> {};

TEST_P(SamplesTest, BooksHoldTogether) {
  const Sample& s = GetParam();
  const std::string db = Built(SampleFile(s.file)).DataFolder(s.rec) / "ldacc.fdb";
  for (int tax : {0, 1}) {
    char sql[128];
    std::snprintf(sql, sizeof sql, s.wholeCompany, tax);
    const auto rows = TrialBalance(db, sql);
    int accounts = 0;
    Money opening;
    std::array<Money, 16> debit{}, credit{};
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const TbRow& r = rows[i];
      if (!r.account) continue;
      ++accounts;
      opening += Signed(r, r.open);
      for (int k = 0; k < 16; ++k) {
        debit[k] += r.kar[k];
        credit[k] += r.kas[k];
      }
      if (r.hojcnt > 0) {  // the blank part and the auxiliary accounts follow and sum to it
        ASSERT_LE(i + r.hojcnt + 1, rows.size() - 1) << r.kcode;
        Money open, kar;
        for (int j = 1; j <= r.hojcnt + 1; ++j) {
          EXPECT_EQ(rows[i + j].kcode, r.kcode);
          EXPECT_FALSE(rows[i + j].account);
          open += rows[i + j].open;
          kar += rows[i + j].kar[15] + rows[i + j].kar[0];
        }
        EXPECT_EQ(open, r.open) << r.kcode;
        EXPECT_EQ(kar, r.kar[15] + r.kar[0]) << r.kcode;
      }
    }
    EXPECT_GE(accounts, s.minAccounts);
    EXPECT_EQ(opening, Money()) << s.file << ": the opening balances do not balance";
    for (int k = 0; k < 16; ++k)
      EXPECT_EQ(debit[k], credit[k]) << s.file << " TAX " << tax << " slot " << k + 1;
  }
  EXPECT_FALSE(PriorYears(db, s.priorYears).empty()) << s.file;
}

INSTANTIATE_TEST_SUITE_P(Samples, SamplesTest, ::testing::ValuesIn(kSamples),
                         [](const ::testing::TestParamInfo<Sample>& info) {
                           return std::string(info.param.file).substr(0, 1);
                         });

TEST(SamplesTest, CorporationHasEverythingTheOverviewStatementNeeds) {
  const std::string db = Built(SampleFile("a_corporation.json")).DataFolder(1) / "ldacc.fdb";
  EXPECT_EQ(
      QueryText(db, "SELECT COUNT(DISTINCT ITEMNO) FROM GAIKYOSYO_ITEM WHERE FORMVER=1 AND ID=7"),
      "35");
  EXPECT_EQ(
      QueryText(db, "SELECT COUNT(DISTINCT ITEMNO) FROM GAIKYOSYO_ITEM WHERE FORMVER=1 AND ID=17"),
      "8");
  EXPECT_EQ(QueryText(db, "SELECT COUNT(DISTINCT DAC) FROM KAMOKUMST WHERE DAC IN (2, 4)"),
            "2");  // contra accounts
  EXPECT_EQ(QueryText(db, "SELECT COUNT(DISTINCT NENDO) FROM KANENDO_MS"), "2");
  EXPECT_NE(QueryText(db, "SELECT COUNT(*) FROM YOSAN_MS"), "0");
  // Closing day 99: the year-end entries are in slot 16, the quarter closings in 4, 8 and 12.
  EXPECT_EQ(QueryText(db, "SELECT LIST(DISTINCT MNUM) FROM KAMOKU_MS WHERE MNUM IN (4, 8, 12, 16)"),
            "4,8,12,16");
}

TEST(SamplesTest, MedicalCorporationSelectsByBusinessDivision) {
  const std::string db = Built(SampleFile("c_medical.json")).DataFolder(1) / "ldacc.fdb";
  EXPECT_EQ(QueryText(db, "SELECT COUNT(*) FROM ACCTOTALNAME"), "53");
  // Hospital (division 8) revenue only in the hospital's division, nursing care's only in 4.
  auto revenue = [&](const char* kcode, int division) {
    Money sum;
    for (const TbRow& r :
         TrialBalance(db, "SELECT * From SP_SISANHYO( '' ,0 ," + std::to_string(division) + " ) "))
      if (r.kcode == kcode && r.account)
        for (const Money& m : r.kas) sum += m;
    return sum;
  };
  EXPECT_NE(revenue("4111", 8), Money());
  EXPECT_EQ(revenue("4111", 4), Money());
  EXPECT_NE(revenue("4211", 4), Money());
  EXPECT_EQ(revenue("4111", 0), revenue("4111", 8));
}

TEST(SamplesTest, ShortYearStartsItsDataInTheFifthMonth) {
  const std::string db = Built(SampleFile("d_short_year.json")).DataFolder(12) / "ldacc.fdb";
  EXPECT_EQ(
      QueryText(db,
                "SELECT CAST(KAISI AS VARCHAR(10)) || ' ' || KAISINO || ' ' || SIME FROM ACCDEF1"),
      "2024-08-21 5 20");
  EXPECT_EQ(QueryText(db, "SELECT MIN(MNUM) || ' ' || MAX(MNUM) FROM KAMOKU_MS"), "6 16");
  EXPECT_EQ(QueryText(db, "SELECT MIN(MNUM) || ' ' || MAX(MNUM) FROM KANENDO_MS WHERE NENDO = 0"),
            "1 5");
  // No assignments yet: the link settings text holds the older lists that the program migrates.
  EXPECT_EQ(QueryText(db, "SELECT COUNT(*) FROM GAIKYOSYO_ITEM"), "0");
}

}  // namespace
}  // namespace suirei::zaimudb::testing
