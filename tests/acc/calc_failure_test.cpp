// How the period computation fails: a database error while reading the trial balance is
// reported and ends the call, an error of the prior-year statement reaches the caller. The
// faults are made by replacing the product's procedures in the test's copy of the database.

#include <gtest/gtest.h>

#include <filesystem>

#include "calc_db_fixture.h"
#include "db/fb/fb_error.h"
#include "zaimudb/embedded_files.h"

namespace suirei::acc::testing {
namespace {

// The declaration of a procedure of the general layout as zaimudb creates it, from its name to
// just before its body.
std::string Declaration(const std::string& procedure) {
  const std::string_view sql = zaimudb::EmbeddedFile("sql/user_general.sql");
  const std::string start = "CREATE PROCEDURE " + procedure + " (";
  const std::size_t from = sql.find(start);
  const std::size_t to = sql.find("\nAS\n", from);
  if (from == std::string_view::npos || to == std::string_view::npos)
    throw std::runtime_error("no procedure " + procedure);
  return std::string(sql.substr(from + 17, to - from - 17));
}

class CalcFailureTest : public CalcDbTest {
 protected:
  void SetUp() override {
    Open(TestDescription("corp.json"));
    Execute("CREATE EXCEPTION E_CALC_TEST 'broken on purpose'");
  }
  void Break(const std::string& procedure) {
    Execute("ALTER PROCEDURE " + Declaration(procedure) +
            "\nAS\nBEGIN\n  EXCEPTION E_CALC_TEST;\n  SUSPEND;\nEND");
  }
};

TEST_F(CalcFailureTest, DatabaseErrorInTheTrialBalanceIsReportedAndEndsTheCall) {
  Break("SP_SISANHYO");
  const TCalcResult r = Calc();
  EXPECT_FALSE(r.complete);
  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_EQ(user_.messages[0].kind, MessageKind::Error);
  EXPECT_EQ(user_.messages[0].text.rfind("試算表読込\r\nErrCode<335544517>", 0), 0u)
      << user_.messages[0].text;
  EXPECT_TRUE(std::filesystem::exists(scratch_ / "FB_ERROR.TXT"));
  EXPECT_TRUE(std::filesystem::exists(scratch_ / "FB_ERROR.LOG"));
  EXPECT_FALSE(Dm().IBTransactionDATSS.IsActive());
  // What was read before the error stays: the total lines, no accounts.
  EXPECT_EQ(r.Row(11).KMKREC.KNAME, "資産の部合計");
  EXPECT_TRUE(r.Row(51).KMKREC.KCODE.empty());
}

TEST_F(CalcFailureTest, OtherErrorsOfTheDatabaseLayerShowTheirTextLineByLine) {
  // A procedure that delivers too few columns.
  Execute(
      "ALTER PROCEDURE SP_SISANHYO (TAX INTEGER, SCODE VARCHAR(6) CHARACTER SET ASCII, "
      "SITENGROUP VARCHAR(6) CHARACTER SET ASCII) RETURNS (GROUPM1 VARCHAR(6) CHARACTER SET "
      "ASCII)\nAS\nBEGIN\n  GROUPM1 = '1110';\n  SUSPEND;\nEND");
  const TCalcResult r = Calc();
  EXPECT_FALSE(r.complete);
  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_EQ(user_.messages[0].kind, MessageKind::Error);
  EXPECT_EQ(user_.messages[0].text, "試算表読込\rno column named GROUPM2\r");
  EXPECT_FALSE(std::filesystem::exists(scratch_ / "FB_ERROR.TXT"));
  EXPECT_FALSE(Dm().IBTransactionDATSS.IsActive());
}

TEST_F(CalcFailureTest, ErrorOfThePriorYearStatementPropagates) {
  Break("SP_KANENDO_ZANDAKA");
  EXPECT_THROW((void)Calc(), db::fb::FbError);
  EXPECT_TRUE(user_.messages.empty());
  EXPECT_FALSE(Dm().IBTransactionDATSS.IsActive());
}

TEST_F(CalcFailureTest, TheNextComputationStartsAfresh) {
  Break("SP_KANENDO_ZANDAKA");
  EXPECT_THROW((void)Calc(), db::fb::FbError);
  Execute("ALTER PROCEDURE " + Declaration("SP_KANENDO_ZANDAKA") +
          "\nAS\nBEGIN\n  EXIT;\n  SUSPEND;\nEND");
  const TCalcResult r = Calc();
  ASSERT_TRUE(r.complete);
  EXPECT_EQ(r.Zan(11, 16), 1'998'000);
  EXPECT_EQ(r.Zan(11, 0), 0);  // no prior years any more
}

}  // namespace
}  // namespace suirei::acc::testing
