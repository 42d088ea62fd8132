// Reference cases: the intermediate file of each sample, compared byte for byte with a reviewed
// file in reference/ (its figures worked out in the table of the same name, .md). Run with
// SUIREI_UPDATE_REFERENCE=1 to write the files anew, then review the difference and check the
// figures against the independent working of reference/work_figures.py (its --xml option).
// Every run also writes the breakdown, which must leave the file as it is and add up to it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "breakdown_check.h"
#include "cli_installation.h"

namespace suirei::testing {
namespace {

namespace fs = std::filesystem;

struct ReferenceCase {
  const char* name;
  std::vector<std::string> options;
};

struct SampleCases {
  const char* sample;
  int rec;
  const char* password;
  std::vector<ReferenceCase> cases;
};

class CliReferenceTest : public ::testing::TestWithParam<SampleCases> {};

TEST_P(CliReferenceTest, FileIsTheReviewedOne) {
  const SampleCases& sample = GetParam();
  const CliInstallation install(CliInstallation::Sample(sample.sample));
  const bool update = std::getenv("SUIREI_UPDATE_REFERENCE") != nullptr;
  for (const ReferenceCase& c : sample.cases) {
    SCOPED_TRACE(c.name);
    const fs::path out = install.Root() / "documents" / (std::string(c.name) + ".xml");
    std::vector<std::string> args = {"--data", install.DataFolder(sample.rec).string(), "--out",
                                     out.string(), "--operator", "9999", "--breakdown"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    // The password travels by file here, as a batch script would give it.
    const fs::path passwordFile = install.Root() / "password.txt";
    testkit::WriteFileBytes(passwordFile, std::string(sample.password) + "\n");
    args.insert(args.end(), {"--password-file", passwordFile.string()});
    const CliResult result = install.Generate(args, "not this one");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(testkit::RunCommand("xmllint --noout '" + out.string() + "' 2>&1").exitCode, 0);
    const fs::path expected = fs::path(SUIREI_REFERENCE_DIR) / (std::string(c.name) + ".xml");
    if (update) testkit::WriteFileBytes(expected, testkit::ReadFileBytes(out));
    ASSERT_TRUE(fs::exists(expected)) << expected;
    const auto diff = testkit::RunCommand("bash -c \"diff <(iconv -f CP932 -t UTF-8 '" +
                                          expected.string() + "') <(iconv -f CP932 -t UTF-8 '" +
                                          out.string() + "')\" 2>&1");
    EXPECT_EQ(testkit::ReadFileBytes(out), testkit::ReadFileBytes(expected)) << diff.output;
    ExpectBreakdownAddsUpToFile(out);
  }
}

// Generates data set 1 tax included with its breakdown into `out`, which must then be the
// reviewed file of sample (a).
void ExpectTheReviewedFileOfSampleA(const CliInstallation& install, const fs::path& out) {
  auto args = install.GenerateArgs(out);
  args.insert(args.end(), {"--tax", "included", "--breakdown"});
  const CliResult result = install.Generate(args);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_TRUE(testkit::ReadFileBytes(out) ==
              testkit::ReadFileBytes(fs::path(SUIREI_REFERENCE_DIR) /
                                     "a_whole_year_tax_included.xml"));
}

// A chart of accounts far longer than the layout's table (1,000 more accounts, placed before
// the books' own ones in statement order, and 300 more auxiliary accounts of a bank account),
// all without entries: every figure stays what it is, so the file is the reviewed one.
TEST(CliLargeChartTest, AThousandAccountsMoreLeaveEveryFigureAsItWas) {
  nlohmann::json description = CliInstallation::Sample("a_corporation");
  nlohmann::json& set = description["data_sets"][0];
  for (int i = 0; i < 1000; ++i) {
    const std::string code = std::to_string(1000 + i);
    set["accounts"]["rows"].push_back({code, "口座" + code, "1100", "1110", "1110", 1, 0, "", 1});
  }
  for (int i = 0; i < 300; ++i)
    set["aux_accounts"]["rows"].push_back({"113", std::to_string(100 + i), "支店" + std::to_string(i)});
  const CliInstallation install(description);
  const fs::path out = install.Root() / "documents" / "large.xml";
  ExpectTheReviewedFileOfSampleA(install, out);
  ExpectBreakdownAddsUpToFile(out);
}

// An account's name whose bytes are no Shift_JIS (typed in by a tool of someone else's): the
// generation goes on, every figure as before, and the breakdown shows the name with "〓".
TEST(CliLargeChartTest, AnUnreadableAccountNameStopsNothing) {
  const CliInstallation install(CliInstallation::Sample("a_corporation"));
  install.ExecuteOnUserDatabase(
      "UPDATE KAMOKUMST SET KNAME = CAST(x'9484FF8FE3' AS VARCHAR(14) CHARACTER SET OCTETS) "
      "WHERE KCODE = '411'");
  const fs::path out = install.Root() / "documents" / "unreadable.xml";
  ExpectTheReviewedFileOfSampleA(install, out);
  const std::string csv =
      testkit::ReadFileBytes(out.parent_path() / (out.stem().string() + "_内訳.csv"));
  EXPECT_NE(csv.find(",411,売〓上"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Samples, CliReferenceTest,
    ::testing::Values(
        SampleCases{"a_corporation", 1, "",
                    {{"a_whole_year_tax_included", {"--tax", "included"}},
                     {"a_whole_year_tax_excluded", {"--tax", "excluded"}},
                     {"a_to_month_4", {"--to-month", "4"}}}},
        SampleCases{"b_individual", 1, "",
                    {{"b_whole_year", {}}, {"b_whole_year_tax_excluded", {"--tax", "excluded"}}}},
        SampleCases{"c_medical", 1, "",
                    {{"c_whole_year", {}}, {"c_whole_year_tax_excluded", {"--tax", "excluded"}}}},
        SampleCases{"d_short_year", 12, "admin",
                    {{"d_whole_year", {}},
                     {"d_whole_year_tax_included", {"--tax", "included"}},
                     {"d_to_month_8", {"--to-month", "8"}}}}),
    [](const auto& info) { return std::string(info.param.sample); });

}  // namespace
}  // namespace suirei::testing
