// The breakdown beside the intermediate file, as a clerk gets it from the command line: read by
// a real browser, never written over a file someone else keeps, and naming the assignments that
// point at accounts the data set no longer has.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

#include "breakdown_check.h"
#include "cli_installation.h"
#include "support/browser.h"

namespace suirei::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

fs::path BreakdownPage(const fs::path& file) {
  return file.parent_path() / (file.stem().string() + "_内訳.html");
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    ++count;
  return count;
}

TEST(CliBreakdownTest, APageABrowserReadsWithTheCompanyAsItIsNamed) {
  struct Case {
    const char* sample;
    int rec;
    const char* password;
    const char* companyInDom;  // as the browser serializes the text it read
    std::size_t bars;          // a bar for every month of the period and sales column with figures
  } cases[] = {
      {"a_corporation", 1, "", "翠嶺工業株式会社", 2 * 12},
      {"d_short_year", 12, "admin", "A&amp;B&lt;試作&gt;\"工房\"株式会社", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sample);
    const CliInstallation install(CliInstallation::Sample(c.sample));
    const fs::path out = install.Root() / "documents" / "概況 \"説明書\".xml";
    auto args = install.GenerateArgs(out, "9999", c.rec);
    args.push_back("--breakdown");
    const CliResult result = install.Generate(args, c.password);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find(BreakdownPage(out).string()), std::string::npos) << result.out;

    const fs::path log = install.Root() / "chromium.log";
    const std::string dom = testkit::BrowserDom(BreakdownPage(out), log);
    EXPECT_NE(dom.find(c.companyInDom), std::string::npos);
    EXPECT_EQ(Count(dom, "<tr class=\"item\">"), 35u);  // every main item
    EXPECT_EQ(Count(dom, "<rect "), c.bars);
    const std::string logged = testkit::ReadFileBytes(log);
    EXPECT_EQ(Count(logged, "CONSOLE"), 0u) << logged;
    EXPECT_EQ(Count(logged, "Failed to load"), 0u) << logged;
    testkit::SavePageScreenshots(BreakdownPage(out), std::string("breakdown_") + c.sample);
  }
}

// A file under a breakdown's name that this program did not write is someone's: the run is
// refused before any work. A breakdown written before is replaced with the file.
TEST(CliBreakdownTest, OnlyItsOwnEarlierBreakdownIsReplaced) {
  const CliInstallation install(CliInstallation::Sample("a_corporation"));
  const fs::path out = install.Root() / "documents" / "overview.xml";
  auto args = install.GenerateArgs(out);
  args.push_back("--breakdown");
  fs::create_directories(out.parent_path());
  testkit::WriteFileBytes(BreakdownPage(out), "<html>my own notes</html>");

  const CliResult refused = install.Generate(args);
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_NE(refused.err.find(BreakdownPage(out).string()), std::string::npos) << refused.err;
  EXPECT_EQ(testkit::ReadFileBytes(BreakdownPage(out)), "<html>my own notes</html>");
  EXPECT_FALSE(fs::exists(out));

  fs::remove(BreakdownPage(out));
  ASSERT_EQ(install.Generate(args).exitCode, 0);
  const CliResult again = install.Generate(args);
  EXPECT_EQ(again.exitCode, 0) << again.err;
  ExpectBreakdownAddsUpToFile(out);
}

// Assignments whose account or auxiliary account enters no figure contribute nothing, and the
// breakdown says why for each: not every such account is one the books do not have.
TEST(CliBreakdownTest, AssignmentsThatEnterNoFigureAreListedWithTheirReason) {
  nlohmann::json description = CliInstallation::Sample("a_corporation");
  description["data_sets"][0]["accounts"]["rows"].push_back(
      {"991", "備忘記録", "9900", "9900", "9900", 1, 0, "", 0});
  const CliInstallation install(description);
  install.ExecuteOnUserDatabase("ALTER TABLE GAIKYOSYO_ITEM DROP CONSTRAINT GAIKYOSYO_ITEM_CO010");
  install.ExecuteOnUserDatabase("UPDATE KAMOKUMST SET USE=0 WHERE KCODE='114'");
  const std::pair<const char*, const char*> reasons[] = {
      {"998,,", "科目が存在しないため集計されていません"},
      {"991,,", "備忘科目（グループ 9900）のため集計されていません"},
      {"114,,", "使用しない科目のため集計されていません"},
      {"113,,99", "補助科目が存在しないため集計されていません"}};
  for (const char* pair : {"'998', ' '", "'991', ' '", "'114', ' '", "'113', '99'"})
    install.ExecuteOnUserDatabase(
        "INSERT INTO GAIKYOSYO_ITEM (FORMVER, ID, ITEMNO, KCODE, HCODE) VALUES (1, 7, '010', " +
        std::string(pair) + ")");
  const fs::path out = install.Root() / "documents" / "overview.xml";
  auto args = install.GenerateArgs(out);
  args.push_back("--breakdown");
  const CliResult result = install.Generate(args);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  ExpectBreakdownAddsUpToFile(out);
  const std::string csv =
      testkit::ReadFileBytes(out.parent_path() / (out.stem().string() + "_内訳.csv"));
  for (const auto& [codes, reason] : reasons)
    EXPECT_NE(csv.find(std::string("集計されない割当,割当,売上（収入）高,,,") + codes + ",,," +
                       reason),
              std::string::npos)
        << codes;
  const std::string page = testkit::ReadFileBytes(BreakdownPage(out));
  EXPECT_THAT(page, HasSubstr("<td>備忘科目（グループ 9900）のため集計されていません</td>"));
}

}  // namespace
}  // namespace suirei::testing
