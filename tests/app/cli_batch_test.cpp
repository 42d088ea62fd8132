// `suirei-rendo-cli generate --all | --rec LIST --out-dir DIR` as an accounting office runs it
// over its clients: every sound data set written as a single run writes it, the others told
// with the system's own messages, nothing left held, and the summary as a table and a report.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <thread>
#include <utility>

#include "breakdown_check.h"
#include "cli_installation.h"
#include "support/csv_records.h"
#include "text/columns.h"

namespace suirei::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using namespace std::chrono_literals;

constexpr const char* kOperator = "10";
constexpr const char* kPassword = "keiri";

// Samples (a), (c) and (d), every sample this program links, as 1, 2 and 3 of one list; 4 a
// data set the operator 10 has no right to, 5 one whose database is damaged (`damaged`).
nlohmann::json OfficeOfClients() {
  nlohmann::json office = CliInstallation::Sample("a_corporation");  // operators 10 and 11
  const auto rights = [](int op, std::vector<std::string> facilities) {
    return nlohmann::json{{"licensed", {op}},
                          {"facilities", {{std::to_string(op), std::move(facilities)}}}};
  };
  nlohmann::json medical = CliInstallation::Sample("c_medical")["data_sets"][0];
  medical["rec"] = 2;
  medical["rights"] = rights(10, {" ", "01", "02", "03"});
  nlohmann::json shortYear = CliInstallation::Sample("d_short_year")["data_sets"][0];
  shortYear["rec"] = 3;
  shortYear["rights"] = rights(10, {" "});
  nlohmann::json noRight = shortYear;
  noRight["rec"] = 4;
  noRight["list"] = {{"DATACODE", "NR04"}, {"ENTTEXT", "権限のない会社"}};
  noRight["rights"] = rights(11, {" "});
  nlohmann::json damaged = shortYear;
  damaged["rec"] = 5;
  damaged["list"] = {{"DATACODE", "BR05"}, {"ENTTEXT", "壊れた会社"}};
  for (const nlohmann::json& set : {medical, shortYear, noRight, damaged})
    office["data_sets"].push_back(set);
  return office;
}

std::vector<std::string> BatchArgs(const std::vector<std::string>& selection, const fs::path& dir,
                                   const fs::path& report) {
  std::vector<std::string> args = selection;
  args.insert(args.end(), {"--out-dir", dir.string(), "--operator", kOperator, "--report",
                           report.string()});
  return args;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(text.substr(at, end - at));
  return lines;
}

std::vector<fs::path> FilesIn(const fs::path& dir, const std::string& extension) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().extension() == extension) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

TEST(CliBatchTest, SoundDataSetsAreWrittenAsSingleRunsWriteThemAndTheOthersAreToldWhy) {
  const CliInstallation install(OfficeOfClients());
  DamageFile(install.DataFolder(5) / "ldacc.fdb");
  const fs::path documents = install.Root() / "documents";
  for (int rec : {1, 2, 3}) {
    const fs::path single = documents / ("single-" + std::to_string(rec) + ".xml");
    const CliResult result = install.Generate(
        {"--rec", std::to_string(rec), "--out", single.string(), "--operator", kOperator},
        kPassword);
    ASSERT_EQ(result.exitCode, 0) << result.err;
  }

  const fs::path dir = documents / "令和6年度 \"顧問先\"";
  fs::create_directory(dir);
  const fs::path csv = dir / "結果.csv";
  // A list that is not one is refused, in lines, before anything is done.
  const CliResult malformed = install.Generate(BatchArgs({"--rec", "1,,3"}, dir, csv), kPassword);
  EXPECT_EQ(malformed.exitCode, 2);
  EXPECT_EQ(malformed.err,
            "--rec の指定「1,,3」が正しくありません: 空の項目があります。\n"
            "番号と範囲をカンマで区切って指定して下さい（例: 1,4-9）。\n");
  EXPECT_TRUE(fs::is_empty(dir));

  const CliResult batch = install.Generate(BatchArgs({"--all"}, dir, csv), kPassword);
  EXPECT_EQ(batch.exitCode, 2) << batch.err;

  // Every sound data set's file, byte for byte the single run's, a valid document.
  const std::vector<fs::path> files = FilesIn(dir, ".xml");
  ASSERT_EQ(files.size(), 3u) << batch.err;
  EXPECT_EQ(files[0].filename().string(), "001_0001_2024.xml");
  EXPECT_EQ(files[1].filename().string(), "002_M001_2024.xml");
  EXPECT_EQ(files[2].filename().string(), "003_AB01_2024.xml");
  for (std::size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(files[i]);
    EXPECT_EQ(testkit::ReadFileBytes(files[i]),
              testkit::ReadFileBytes(documents / ("single-" + std::to_string(i + 1) + ".xml")));
    EXPECT_EQ(testkit::RunCommand("xmllint --noout " + testkit::ShellQuoted(files[i].string()) +
                                  " 2>&1")
                  .exitCode,
              0);
  }

  // The summary: a row per data set in list order, the columns lined up, the refusals with the
  // system's own words.
  const std::vector<std::string> lines = Lines(batch.out);
  ASSERT_EQ(lines.size(), 7u) << batch.out;
  const auto column = [](const std::string& line, const std::string& cell) {
    return text::DisplayWidth(line.substr(0, line.find(cell)));
  };
  const std::size_t outcome = column(lines[0], "結果");
  const char* outcomes[] = {"作成", "作成", "作成", "拒否", "拒否"};
  for (std::size_t i = 1; i <= 5; ++i)
    EXPECT_EQ(column(lines[i], outcomes[i - 1]), outcome) << lines[i];
  EXPECT_THAT(lines[3], HasSubstr("003_AB01_2024.xml"));
  EXPECT_THAT(lines[4], HasSubstr("このデータを扱う権限がありません。"));
  EXPECT_THAT(lines[5], HasSubstr("ユーザーデータベースの接続処理に失敗しました。"));
  EXPECT_THAT(lines[6], StartsWith("作成 3  拒否 2  計 5 件"));
  EXPECT_THAT(batch.err, HasSubstr("[4/5] No 4 NR04 権限のない会社\n")) << "a line per data set";

  // The report, read back as a spreadsheet would.
  const std::string csvBytes = testkit::ReadFileBytes(csv);
  ASSERT_THAT(csvBytes, StartsWith("\xEF\xBB\xBF"));
  const auto records = testkit::CsvRecords(csvBytes.substr(3));
  ASSERT_EQ(records.size(), 6u) << csvBytes;
  EXPECT_THAT(records[0], ElementsAre("No", "枝番", "コード", "データ名", "結果", "ファイル",
                                      "時間(秒)", "理由", "メッセージ"));
  EXPECT_EQ(records[3][3], "A&B<試作>\"工房\"株式会社");
  EXPECT_EQ(records[3][5], (dir / "003_AB01_2024.xml").string());
  EXPECT_EQ(records[4][4], "拒否");
  EXPECT_EQ(records[4][7], "このデータを扱う権限がありません。");
  EXPECT_EQ(records[5][5], "");
  EXPECT_THAT(records[5][7], HasSubstr("（データベースファイルが破損している可能性があります"));
  EXPECT_THAT(records[5][8], HasSubstr("\nデータの接続に失敗しました。\n"));

  for (int rec : {1, 2, 3, 4}) EXPECT_EQ(install.InfoStatus(rec), "1") << rec << " is released";
  EXPECT_EQ(install.InfoStatus(5), "10") << "marked damaged by the engine's report";
  EXPECT_EQ(install.LogonEntries(), 0);

  // The sound ones again, by their numbers, with their breakdowns: all written, the earlier
  // files replaced, as JSON.
  const fs::path json = dir / "結果.json";
  const CliResult again =
      install.Generate(BatchArgs({"--rec", "3,1-2", "--breakdown"}, dir, json), kPassword);
  EXPECT_EQ(again.exitCode, 0) << again.err;
  std::vector<std::string> written;
  for (const auto& row : nlohmann::json::parse(testkit::ReadFileBytes(json)))
    written.push_back(row["entry"].get<std::string>() + " " + row["outcome"].get<std::string>() +
                      " " + fs::path(row["file"].get<std::string>()).filename().string());
  EXPECT_THAT(written, ElementsAre("1 written 001_0001_2024.xml", "2 written 002_M001_2024.xml",
                                   "3 written 003_AB01_2024.xml"));
  EXPECT_EQ(testkit::ReadFileBytes(files[2]), testkit::ReadFileBytes(documents / "single-3.xml"));
  for (const fs::path& file : files) ExpectBreakdownAddsUpToFile(file);
  EXPECT_EQ(install.LogonEntries(), 0);

  // A number that names no row fails (not refused: nothing was there to refuse), as the
  // summary and the report say.
  const fs::path failedJson = dir / "失敗.json";
  const CliResult failed = install.Generate(BatchArgs({"--rec", "1,99"}, dir, failedJson), kPassword);
  EXPECT_EQ(failed.exitCode, 2);
  std::vector<std::string> failedOutcomes;
  for (const auto& row : nlohmann::json::parse(testkit::ReadFileBytes(failedJson)))
    failedOutcomes.push_back(row["outcome"].get<std::string>() + " " +
                             row["outcomeText"].get<std::string>());
  EXPECT_THAT(failedOutcomes, ElementsAre("written 作成", "failed 失敗"));
}

// The report may not take the name of a file the same batch writes: refused before any data
// set is opened, so the batch never writes its breakdown only to replace it with the report.
TEST(CliBatchTest, AReportUnderTheNameOfOneOfTheBatchsOwnFilesIsRefusedBeforeAnyWork) {
  nlohmann::json office = OfficeOfClients();
  nlohmann::json& sets = office["data_sets"];
  sets.erase(sets.begin() + 1, sets.end());  // (a) alone
  const CliInstallation install(office);
  const fs::path dir = install.Root() / "documents" / "batch";
  fs::create_directory(dir);
  fs::create_directory_symlink(dir, install.Root() / "link");
  const fs::path names[] = {dir / "001_0001_2024_内訳.csv",
                            install.Root() / "link" / "001_0001_2024_内訳.csv"};
  for (const fs::path& report : names) {
    SCOPED_TRACE(report);
    const CliResult batch =
        install.Generate(BatchArgs({"--all", "--breakdown"}, dir, report), kPassword);
    EXPECT_EQ(batch.exitCode, 2) << batch.err;
    EXPECT_THAT(batch.err, HasSubstr("この処理で作成する中間ファイルまたは内訳と同じ名前です。"));
    EXPECT_TRUE(fs::is_empty(dir)) << "nothing is written";
    EXPECT_EQ(install.InfoStatus(1), "1");
    EXPECT_EQ(install.LogonEntries(), 0);
  }
}

TEST(CliBatchTest, ADataSetOnTheSharedServerIsTakenForItsRunAndGivenBack) {
  const testkit::ScratchDir share;
  const fs::path shared = share.path() / "sv0001";
  // The shared area is a network drive of this workstation.
  const testkit::ScopedEnv drives("SUIREI_NETWORK_DRIVES", share.path());
  nlohmann::json office = OfficeOfClients();
  nlohmann::json& sets = office["data_sets"];
  sets.erase(sets.begin() + 1);  // (a) and (d)
  sets.erase(sets.begin() + 2, sets.end());
  const CliInstallation install(office);
  install.KeepOnSharedServer(shared, true, true);
  // The operator 10 shares automatically too.
  install.ExecuteOnSystemDatabase(
      "UPDATE OR INSERT INTO SYSDEF (OPCODE, RESERVE4) VALUES (100000010, 1) MATCHING (OPCODE)");

  const fs::path dir = install.Root() / "documents";
  const CliResult batch = install.Generate(BatchArgs({"--all"}, dir, dir / "r.json"), kPassword);
  ASSERT_EQ(batch.exitCode, 0) << batch.err;
  EXPECT_EQ(FilesIn(dir, ".xml").size(), 2u);
  EXPECT_EQ(CliInstallation::ShareStatus(shared), "1") << "given back";
  EXPECT_TRUE(testkit::ReadFileBytes(shared / "ldacc.fdb") ==
              testkit::ReadFileBytes(install.DataFolder(1) / "ldacc.fdb"))
      << "the database went back with the link settings the run stored";
  EXPECT_EQ(install.InfoStatus(3), "1");
  EXPECT_EQ(install.LogonEntries(), 0);
}

TEST(CliBatchTest, OnATerminalTheProgressIsOneLineRedrawnBelowTheMessages) {
  nlohmann::json office = OfficeOfClients();
  nlohmann::json& sets = office["data_sets"];
  sets.erase(sets.begin() + 1, sets.end());  // (a) alone
  const CliInstallation install(office);
  const fs::path dir = install.Root() / "documents";
  const fs::path out = install.Root() / "stdout.txt";
  // Standard error is a terminal (script's), standard output a file.
  std::string command = "env SUIREI_RENDO_PASSWORD=keiri";
  for (const auto& [name, folder] : install.Layout().Environment())
    command += " " + name + "=" + testkit::ShellQuoted(folder.string());
  command += " " + std::string(SUIREI_BIN_DIR) + "/suirei-rendo-cli generate --all --out-dir " +
             testkit::ShellQuoted(dir.string()) + " --operator 10 >" +
             testkit::ShellQuoted(out.string());
  const auto run =
      testkit::RunCommand("script -qec " + testkit::ShellQuoted(command) + " /dev/null");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::string clear = "\r\x1b[K";
  EXPECT_THAT(run.output, HasSubstr(clear + "[1/1] 翠嶺工業（令和６年度） 経過 0:0"));
  EXPECT_THAT(run.output, HasSubstr(clear + "中間ファイルが作成されました。"))
      << "the line is cleared before a message";
  EXPECT_THAT(run.output, ::testing::EndsWith(clear)) << "and cleared at the end";
  EXPECT_THAT(testkit::ReadFileBytes(out), HasSubstr("001_0001_2024.xml"));
  EXPECT_THAT(run.output, Not(HasSubstr("001_0001_2024.xml"))) << "the summary is not on it";
}

TEST(CliBatchTest, CtrlCStopsTheBatchReleasesTheDataSetAndStillSummarises) {
  nlohmann::json office = OfficeOfClients();
  nlohmann::json& sets = office["data_sets"];
  sets.erase(sets.begin() + 3, sets.end());  // (a), (c) and (d) are enough
  const CliInstallation install(office);
  // The computation of the second data set never ends by itself.
  install.ExecuteOnUserDatabase(
      "ALTER PROCEDURE SP_CORE_FILL (C INTEGER, KIND INTEGER, TAX INTEGER, P_SCODE VARCHAR(6) "
      "CHARACTER SET ASCII, P_SGROUP VARCHAR(6) CHARACTER SET ASCII, P_BCODE VARCHAR(6) "
      "CHARACTER SET ASCII, JIGYOU INTEGER, GRP INTEGER) AS DECLARE X BIGINT = 0; BEGIN WHILE "
      "(1 = 1) DO X = X + 1; END",
      2);
  const fs::path dir = install.Root() / "documents";
  const fs::path report = dir / "report.json";
  auto process = install.Start(BatchArgs({"--all"}, dir, report), StdoutKind::File, kPassword);
  ASSERT_TRUE(process->WaitUntil([&] { return install.InfoStatus(2) == "2"; }, 30s));
  std::this_thread::sleep_for(500ms);
  process->Signal(SIGINT);
  const auto end = process->Wait(30s);
  ASSERT_TRUE(end) << "the batch did not end";
  const std::string err = testkit::ReadFileBytes(install.StderrFile());
  EXPECT_EQ(end->exitCode, 130) << err;
  EXPECT_THAT(err, HasSubstr("処理が中断されました。"));

  const std::vector<std::string> lines = Lines(testkit::ReadFileBytes(install.StdoutFile()));
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_THAT(lines[1], HasSubstr("作成"));
  EXPECT_THAT(lines[2], HasSubstr("中断"));
  EXPECT_THAT(lines[3], HasSubstr("未処理"));
  std::vector<std::string> outcomes;
  for (const auto& row : nlohmann::json::parse(testkit::ReadFileBytes(report)))
    outcomes.push_back(row["outcome"]);
  EXPECT_THAT(outcomes, ElementsAre("written", "interrupted", "notRun"));
  EXPECT_EQ(FilesIn(dir, ".xml").size(), 1u) << "nothing of the stopped data set";
  for (int rec : {1, 2, 3}) EXPECT_EQ(install.InfoStatus(rec), "1") << rec;
  EXPECT_EQ(install.LogonEntries(), 0);
}

}  // namespace
}  // namespace suirei::testing
