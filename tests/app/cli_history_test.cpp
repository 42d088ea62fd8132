// The history of written files as an office uses it: every file of `generate` and of a batch is
// recorded with its operator, data set, period, path and digest, newest first and by data set;
// `compare --previous` compares a file with the one written before it for the same data set and
// period, also after that one was written over, and refuses a file the history does not know.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "cli_installation.h"
#include "core/sha256.h"
#include "support/testkit.h"

namespace suirei::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

TEST(CliHistoryTest, EveryWrittenFileIsRecordedNewestFirst) {
  const CliInstallation install(CliInstallation::Sample("a_corporation"));
  const fs::path out = install.Root() / "documents" / "概況 'A'.xml";
  for (const char* tax : {"included", "excluded"}) {
    auto args = install.GenerateArgs(out);
    args.insert(args.end(), {"--tax", tax});
    ASSERT_EQ(install.Generate(args).exitCode, 0);
  }
  const fs::path batchDir = install.Root() / "batch";
  fs::create_directories(batchDir);
  const auto batch =
      install.Generate({"--rec", "1", "--out-dir", batchDir.string(), "--operator", "9999"});
  ASSERT_EQ(batch.exitCode, 0) << batch.err << batch.out;

  const auto listed = install.RunSubcommand("history", {"--json"});
  ASSERT_EQ(listed.exitCode, 0) << listed.err;
  const auto records = nlohmann::json::parse(listed.out);
  ASSERT_EQ(records.size(), 3u);
  const auto& newest = records[1];  // the second generate, below the batch's
  EXPECT_EQ(records.back()["taxBasis"], "税込み") << "the oldest last";
  EXPECT_EQ(newest["how"], "generate");
  EXPECT_EQ(newest["operator"], "9999");
  EXPECT_EQ(newest["workstation"], install.TerminalName()) << "as the shared data's claims name it";
  EXPECT_EQ(newest["path"], out.string());
  EXPECT_EQ(newest["sha256"], Sha256Hex(testkit::ReadFileBytes(out)));
  EXPECT_EQ(newest["company"], "翠嶺工業株式会社");
  EXPECT_EQ(newest["accountingFrom"], "20240401");
  EXPECT_EQ(records[0]["how"], "batch");

  const auto byData = install.RunSubcommand("history", {"--data", install.DataFolder(1).string(), "--json"});
  for (const auto& record : nlohmann::json::parse(byData.out))
    EXPECT_EQ(record["dataFolder"], install.DataFolder(1).string());
  const auto byRec = install.RunSubcommand("history", {"--rec", "1", "--operator", "9999", "--json"});
  ASSERT_EQ(byRec.exitCode, 0) << byRec.err;
  EXPECT_EQ(nlohmann::json::parse(byRec.out).size(), records.size()) << "all of data set 1";
  const auto noRec = install.RunSubcommand("history", {"--rec", "99", "--operator", "9999"});
  EXPECT_EQ(noRec.exitCode, 2);
  EXPECT_THAT(noRec.err, HasSubstr("データリストに番号 99 のデータがありません"));
  const auto table = install.RunSubcommand("history", {});
  EXPECT_THAT(table.out, HasSubstr("2024年 4月 ～ 25年 3月"));
}

TEST(CliHistoryTest, APreviousFileIsComparedAfterItWasWrittenOver) {
  const CliInstallation install(CliInstallation::Sample("a_corporation"));
  const fs::path out = install.Root() / "documents" / "概況.xml";
  auto args = install.GenerateArgs(out);
  args.insert(args.end(), {"--tax", "included"});
  ASSERT_EQ(install.Generate(args).exitCode, 0);
  const auto first = install.RunSubcommand("compare", {"--previous", out.string()});
  EXPECT_EQ(first.exitCode, 2);
  EXPECT_THAT(first.err, HasSubstr("作成したファイルは履歴にありません"));

  args.back() = "excluded";
  ASSERT_EQ(install.Generate(args).exitCode, 0);
  const auto compared = install.RunSubcommand("compare", {"--previous", out.string(), "--json"});
  ASSERT_EQ(compared.exitCode, 1) << compared.err;
  const auto report = nlohmann::json::parse(compared.out);
  EXPECT_EQ(report["changes"][0]["element"], "FUSAINOBU");

  std::string edited = testkit::ReadFileBytes(out);
  edited.replace(edited.find("<VERSION>1<"), 11, "<VERSION>2<");
  testkit::WriteFileBytes(out, edited);
  const auto unknown = install.RunSubcommand("compare", {"--previous", out.string()});
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_THAT(unknown.err, HasSubstr("作成の履歴にありません"));
}

// The breakdown of a file shows, beside each main item, the value of the file written before it
// for the same data set and period, and the difference; the first breakdown has none.
TEST(CliHistoryTest, ABreakdownShowsThePreviousFilesFigureBesideEachItem) {
  const CliInstallation install(CliInstallation::Sample("a_corporation"));
  const fs::path out = install.Root() / "documents" / "概況.xml";
  const fs::path page = out.parent_path() / "概況_内訳.html";
  auto args = install.GenerateArgs(out);
  args.insert(args.end(), {"--breakdown", "--tax", "included"});
  ASSERT_EQ(install.Generate(args).exitCode, 0);
  EXPECT_THAT(testkit::ReadFileBytes(page), ::testing::Not(HasSubstr("前回")));
  args.back() = "excluded";
  ASSERT_EQ(install.Generate(args).exitCode, 0);
  const std::string html = testkit::ReadFileBytes(page);
  EXPECT_THAT(html, HasSubstr("<th>前回の中間ファイル</th><td>" + out.string() + "（"));
  EXPECT_THAT(html, HasSubstr("売上（収入）高</th><td class=\"amount\">115,601,853</td>"
                              "<td class=\"rule\">中間ファイルの値（前回 126,641,100、差 "
                              "△11,039,247）</td>"));
}

}  // namespace
}  // namespace suirei::testing
