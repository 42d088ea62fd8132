// `suirei-rendo-cli compare` as a clerk runs it: the statuses of diff, the table, JSON, and the
// page and CSV it writes (the page read by a real browser, never written over a file it does not
// own).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/browser.h"
#include "support/testkit.h"

namespace suirei::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testkit::ShellQuoted;

// The pair differs in its tax basis, so comparing them gives status 1 and a list of changes.
const fs::path kIncluded = fs::path(SUIREI_REFERENCE_DIR) / "a_whole_year_tax_included.xml";
const fs::path kExcluded = fs::path(SUIREI_REFERENCE_DIR) / "a_whole_year_tax_excluded.xml";

class CliCompareTest : public ::testing::Test {
 protected:
  // extra is appended right after the newer path, so it must begin with a space. Standard error is
  // overwritten on each call, so Err() shows only the latest run.
  testkit::CommandResult Compare(const fs::path& older, const fs::path& newer,
                                 const std::string& extra = "") {
    return testkit::RunCommand(SUIREI_BIN_DIR "/suirei-rendo-cli compare " +
                               ShellQuoted(older.string()) + " " + ShellQuoted(newer.string()) +
                               extra + " 2>" + ShellQuoted((scratch_ / "err").string()));
  }
  std::string Err() { return testkit::ReadFileBytes(scratch_ / "err"); }
  // The search resumes one character after each hit, so overlapping matches count: "aa" occurs
  // twice in "aaa".
  static size_t Count(const std::string& text, const std::string& what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
      ++count;
    return count;
  }

  testkit::ScratchDir scratch_;
};

TEST_F(CliCompareTest, EqualDifferentOrFailedAsDiffSaysIt) {
  std::string broken = testkit::ReadFileBytes(kIncluded);
  broken.replace(broken.find("126641100"), 9, "12664l100");
  const fs::path brokenFile = scratch_ / "壊れた.xml";
  std::ofstream(brokenFile, std::ios::binary) << broken;
  struct Case {
    fs::path older, newer;
    int status;
    const char* says;
  };
  // Equal files give 0, differing files 1, and an invalid or missing file 2, whichever side it is
  // on.
  const Case cases[] = {
      {kIncluded, kIncluded, 0, "違いはありません（164 件の値を比較）。"},
      {kIncluded, kExcluded, 1, "売上（収入）高"},
      {kIncluded, brokenFile, 2, ":18: 値「12664l100」は金額"},
      {scratch_ / "ない.xml", kIncluded, 2, "読み込めません"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.newer.filename().string());
    const auto run = Compare(c.older, c.newer);
    EXPECT_EQ(run.exitCode, c.status) << run.output << Err();
    // A message may come on either stream, so both are searched together.
    EXPECT_THAT(run.output + Err(), HasSubstr(c.says));
  }
}

TEST_F(CliCompareTest, ThePageAndTheCsvHoldEveryChange) {
  // The space and quotes in the page name make the command depend on ShellQuoted.
  const fs::path page = scratch_ / "比較 \"税\".html", csv = scratch_ / "比較.csv";
  const auto run = Compare(kIncluded, kExcluded,
                           " --json --html " + ShellQuoted(page.string()) + " --csv " +
                               ShellQuoted(csv.string()));
  // ASSERT stops here, because the parse below needs output from a run that finished.
  ASSERT_EQ(run.exitCode, 1) << Err();
  const auto report = nlohmann::json::parse(run.output);
  const size_t changes = report["changes"].size();
  EXPECT_GT(changes, 20u);
  EXPECT_EQ(report["years"], "same");
  // Rows end in CRLF, so there is one line break for the heading plus one per change: 21 changes
  // give 22.
  EXPECT_EQ(Count(testkit::ReadFileBytes(csv), "\r\n"), changes + 1) << "a heading and a row each";

  const fs::path log = scratch_ / "chromium.log";
  const std::string dom = testkit::BrowserDom(page, log);
  EXPECT_EQ(Count(dom, "<td class=\"element\">"), changes);
  EXPECT_EQ(Count(dom, "<rect "), 20u) << "the twenty largest changes charted";
  const std::string logged = testkit::ReadFileBytes(log);
  EXPECT_EQ(Count(logged, "CONSOLE"), 0u) << logged;
  testkit::SavePageScreenshots(page, "compare_tax_bases");
}

// The page and the CSV replace only their own earlier selves: another file under the name is
// someone's, and nothing is written.
TEST_F(CliCompareTest, OnlyItsOwnEarlierReportIsReplaced) {
  const fs::path page = scratch_ / "page.html";
  // This page was not written by compare, so a run naming it must leave it untouched.
  std::ofstream(page) << "<html>someone's page</html>";
  const auto refused = Compare(kIncluded, kExcluded, " --html " + ShellQuoted(page.string()));
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_THAT(Err(), HasSubstr("比較のページではないため置き換えません"));
  EXPECT_EQ(testkit::ReadFileBytes(page), "<html>someone's page</html>");
  // The CSV is pointed at one of the two inputs, which is refused.
  const auto onInput = Compare(kIncluded, kExcluded, " --csv " + ShellQuoted(kExcluded.string()));
  EXPECT_EQ(onInput.exitCode, 2);
  EXPECT_THAT(Err(), HasSubstr("比較するファイルです"));

  fs::remove(page);
  // The first run creates the page and the second replaces its own earlier page. Both return 1
  // because the files still differ.
  for (int run = 0; run < 2; ++run)
    EXPECT_EQ(Compare(kIncluded, kExcluded, " --html " + ShellQuoted(page.string())).exitCode, 1)
        << Err();
}

}  // namespace
}  // namespace suirei::testing
