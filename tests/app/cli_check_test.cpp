// `suirei-rendo-cli check` as a clerk or a script runs it: the statuses of diff (0 valid,
// 1 invalid, 2 unreadable; the worst of several files wins), each fault as "file:line: 要素
// name: what", and the same as JSON.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/testkit.h"

namespace suirei::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testkit::ShellQuoted;

// The reference file that every case treats as valid. It is also the source that Broken() copies
// and damages.
const fs::path kValid = fs::path(SUIREI_REFERENCE_DIR) / "a_whole_year_tax_included.xml";

// Each test gets its own scratch_ directory. It holds the damaged copy and the captured standard
// error.
class CliCheckTest : public ::testing::Test {
 protected:
  // A reference file with a letter in its first amount (line 18).
  fs::path Broken() {
    std::string bytes = testkit::ReadFileBytes(kValid);
    // Only the first occurrence of the amount is changed, so exactly one fault is expected. If the
    // amount were not found, find would return npos and replace would throw std::out_of_range.
    bytes.replace(bytes.find("126641100"), 9, "12664l100");
    const fs::path file = scratch_ / "壊れた 'ファイル'.xml";
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }
  testkit::CommandResult Check(const std::vector<fs::path>& files, const std::string& extra = "") {
    // extra is appended right after "check", so it must begin with a space, as " --json" does.
    std::string command = SUIREI_BIN_DIR "/suirei-rendo-cli check" + extra;
    for (const fs::path& file : files) command += " " + ShellQuoted(file.string());
    // Standard error goes to a file, so run.output holds standard output alone. Each call
    // overwrites that file, so Err() reads only the latest run.
    return testkit::RunCommand(command + " 2>" + ShellQuoted((scratch_ / "err").string()));
  }
  std::string Err() { return testkit::ReadFileBytes(scratch_ / "err"); }

  testkit::ScratchDir scratch_;
};

TEST_F(CliCheckTest, TheWorstFileGivesTheStatusAndEachFaultItsLine) {
  const fs::path broken = Broken();
  const fs::path missing = scratch_ / "ない.xml";
  struct Case {
    std::vector<fs::path> files;
    int status;
  };
  // In the last case the missing file gives 2 even though the invalid file comes first. This shows
  // the status is the worst over all files, not the first or the last.
  const Case cases[] = {{{kValid}, 0}, {{kValid, broken}, 1}, {{broken, missing, kValid}, 2}};
  for (const Case& c : cases) {
    const auto run = Check(c.files);
    EXPECT_EQ(run.exitCode, c.status) << run.output << Err();
  }
  const auto run = Check({kValid, broken});
  EXPECT_THAT(run.output, HasSubstr(kValid.string() + ": 正しい中間ファイルです。\n"));
  EXPECT_THAT(run.output, HasSubstr(broken.string() +
                                    ":18: 要素 URIAGE_SYUUNYUUDAKA: 値「12664l100」は金額"));
  // A file that cannot be read writes nothing to standard output. Its message appears only on
  // standard error.
  const auto unreadable = Check({missing});
  EXPECT_EQ(unreadable.output, "");
  EXPECT_THAT(Err(), HasSubstr(missing.string() + ": 読み込めません"));
}

TEST_F(CliCheckTest, JsonTellsEachFileAndFault) {
  const fs::path broken = Broken();
  // The missing file makes the status 2, and it still gets its own entry in the report.
  const auto run = Check({kValid, broken, scratch_ / "ない.xml"}, " --json");
  EXPECT_EQ(run.exitCode, 2);
  // parse throws if standard output holds anything besides one JSON document, so stray text fails
  // the test.
  const auto report = nlohmann::json::parse(run.output);
  ASSERT_EQ(report.size(), 3u);
  EXPECT_EQ(report[0]["valid"], true);
  EXPECT_EQ(report[1]["valid"], false);
  EXPECT_EQ(report[1]["faults"][0]["line"], 18);
  EXPECT_EQ(report[1]["faults"][0]["element"], "URIAGE_SYUUNYUUDAKA");
  EXPECT_EQ(report[2]["readable"], false);
}

}  // namespace
}  // namespace suirei::testing
