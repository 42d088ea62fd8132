// Whole runs of the wizard program under a private X server, with a driver playing the user
// (suirei-rendo-driven): the run to the finished file, compared byte for byte with the command
// line's; the ways out (cancel, a data set that is refused); the launch by a parent program and
// its answer; the refusal of a second instance and of a bad launch argument; a data set on the
// shared server taken and given back; a file that cannot be written. The windows of the run are
// saved as screenshots run_*.png for a person to look at.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "support/folder_lock.h"
#include "support/testkit.h"
#include "wizard_run_fixture.h"

namespace suirei::ui::testing {
namespace {

namespace fs = std::filesystem;
using suirei::testing::CliInstallation;
using suirei::testing::CliProcess;
using suirei::testing::StdoutKind;
using ::testing::Contains;
using ::testing::HasSubstr;

const auto& Quoted = testkit::ShellQuoted;

using WizardRunTest = WizardRunFixture;

// Straight through, and with a way back from the summary to the data page (the data set, the
// conditions and the file chosen again): the same file either way.
TEST_F(WizardRunTest, AWholeRunWritesTheSameBytesAsTheCommandLine) {
  for (const char* script : {"finish", "back"}) {
    SCOPED_TRACE(script);
    // Japanese, a space and a quote in the folder: the path goes through the file dialog.
    const fs::path out = Scratch() / "出力 'テスト'" / (std::string(script) + "概況書.xml");
    fs::create_directories(out.parent_path());
    const bool shots = std::string(script) == "finish";
    const RunResult run = Run({.script = script, .file = out, .screenshots = shots});
    ASSERT_EQ(run.exitStatus, kWritten) << ::testing::PrintToString(run.log);
    EXPECT_THAT(run.log, Contains(HasSubstr("message 中間ファイルが作成されました。")));
    EXPECT_THAT(run.log, ::testing::Not(Contains(HasSubstr("progress window still shown"))));
    EXPECT_THAT(run.log, Contains("logon centred")) << "the logon in the wizard's middle";
    EXPECT_EQ(std::count(run.log.begin(), run.log.end(), "page page2"), shots ? 1 : 2);
    EXPECT_THAT(run.log, Contains(HasSubstr(" 消費税計算区分: 税抜き")));
    // Qt's own texts in Japanese: the file list's columns and a text field's menu.
    EXPECT_THAT(run.log, Contains(::testing::AllOf(HasSubstr("file dialog texts 名前"),
                                                   HasSubstr("元に戻す"), HasSubstr("貼り付け"))));
    EXPECT_THAT(run.log, Contains(HasSubstr(out.string())));
    EXPECT_EQ(testkit::XmlText(out, "name(/*)"), "REPORT");
    // The history names the wizard as the file's maker.
    const auto history = LogLines(Install().Layout().logDir / "suirei-rendo-history.jsonl");
    ASSERT_FALSE(history.empty());
    const auto record = nlohmann::json::parse(history.back());
    EXPECT_EQ(record["how"], "wizard");
    EXPECT_EQ(record["path"], out.string());

    const fs::path byCli = Scratch() / (std::string(script) + "cli.xml");
    auto args = Install().GenerateArgs(byCli);
    args.insert(args.end(), {"--to-month", kNinthMonth, "--tax", "excluded"});
    const auto cli = Install().Generate(args);
    ASSERT_EQ(cli.exitCode, 0) << cli.err;
    EXPECT_TRUE(testkit::ReadFileBytes(out) == testkit::ReadFileBytes(byCli))
        << "the wizard's file differs from the command line's";
  }
}

// The ways out of a run: the cancel button, and a data set this program cannot take or this
// operator may not handle, whose question the user answers with Cancel.
TEST_F(WizardRunTest, CancelAndARefusedDataSetReturnOne) {
  struct Case {
    const char* script;
    const char* dataVersion;
    const char* operatorCode;  // 閲覧担当 (11) has no rights to the data set
    const char* password;
    std::vector<std::string> told;
  };
  const Case cases[] = {
      {"cancel", "8.0.0", "", "", {"[キャンセル]ボタンが押されました。"}},
      {"refuse",
       "7.9.0",
       "",
       "",
       {"このプログラムで処理できるデータバージョンに達していません。",
        "[キャンセル]ボタンが押されました。"}},
      {"refuse",
       "8.0.0",
       "11",
       "etsuran",
       {"このデータを扱う権限がありません。\\nデータ選択画面を開き、別のデータを選択しますか？",
        "[キャンセル]ボタンが押されました。"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.script) + " " + c.dataVersion + " " + c.operatorCode);
    nlohmann::json description = SampleA();
    description["data_sets"][0]["data_version"] = c.dataVersion;
    install_.reset();
    Install(description);
    const RunResult run =
        Run({.script = c.script, .operatorCode = c.operatorCode, .password = c.password});
    EXPECT_EQ(run.exitStatus, kCancelled) << ::testing::PrintToString(run.log);
    const std::vector<std::string> told = Told(run);
    ASSERT_EQ(told.size(), c.told.size()) << ::testing::PrintToString(run.log);
    for (size_t i = 0; i < told.size(); ++i) EXPECT_THAT(told[i], HasSubstr(c.told[i]));
    if (std::string(c.script) == "refuse") {
      EXPECT_THAT(run.log, Contains("rows 0")) << "the refused data set is not shown as chosen";
    }
  }
}

// Launched by a parent program: the file named by the launch argument (no file page), and the
// return code reaches the parent's window as its message, equal to the exit status: also when
// the user gives up at the logon, before the wizard's pages.
TEST_F(WizardRunTest, AParentLaunchReceivesTheReturnCode) {
  struct Case {
    const char* script;
    int returnCode;
  };
  const Case cases[] = {{"finish", kWritten},
                        {"cancel", kCancelled},
                        {"close", kCancelled},
                        {"nologon", kNotStarted}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const fs::path out = Scratch() / (std::string(c.script) + " 親.xml");
    const std::string parent = std::string(SUIREI_TEST_PARENT) + " --message 1025 --param 7" +
                               " --timeout 100 --output " + Quoted(out.string()) + " --";
    const RunResult run = Run({.script = c.script, .prefix = parent});
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    const auto report = nlohmann::json::parse(run.output);
    EXPECT_EQ(report["received"], 1) << run.output;
    EXPECT_EQ(report["message"], 1025);
    EXPECT_EQ(report["param"], 7);
    EXPECT_EQ(report["returnCode"], c.returnCode);
    EXPECT_EQ(report["exitStatus"], c.returnCode);
    EXPECT_EQ(report["transient"], true) << "the wizard stays above the parent's window";
    if (c.returnCode == kWritten) {
      // The title as the window manager shows it: the window's own caption, nothing appended.
      const std::string title = report["title"];
      EXPECT_EQ(title.rfind("内訳概況書の翠嶺", 0), 0u) << title;
      EXPECT_THAT(title, ::testing::Not(::testing::HasSubstr("連動ﾃﾞｰﾀの作成")));
    }
    EXPECT_THAT(run.log, ::testing::Not(Contains("page page4")));
    if (c.returnCode == kWritten) {
      EXPECT_EQ(testkit::XmlText(out, "name(/*)"), "REPORT");
    } else {
      EXPECT_FALSE(fs::exists(out));
    }
  }
}

// A parent program that names a file of the books, of the installation or no file at all as the
// intermediate file: refused before the window does anything, the parent answered with 2, and
// the file left as it was (the wizard would otherwise replace the user database with XML).
TEST_F(WizardRunTest, AParentLaunchNamingAFileItMayNotWriteIsRefusedBeforeAnyWork) {
  const fs::path data = Install().DataFolder();
  const fs::path cases[] = {data / "ldacc.fdb", data / "ldacc.ini", data / "新しい.xml",
                            Install().Layout().connectionIni, "/dev/null", Scratch()};
  for (const fs::path& target : cases) {
    SCOPED_TRACE(target);
    const bool existed = fs::is_regular_file(target);
    const std::string before = existed ? testkit::ReadFileBytes(target) : "";
    const std::string parent = std::string(SUIREI_TEST_PARENT) + " --message 1025 --param 7" +
                               " --timeout 100 --output " + Quoted(target.string()) + " --";
    const RunResult run = Run({.script = "finish", .prefix = parent});
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    const auto report = nlohmann::json::parse(run.output);
    EXPECT_EQ(report["returnCode"], kNotStarted) << run.output;
    EXPECT_EQ(report["exitStatus"], kNotStarted);
    ASSERT_EQ(Told(run).size(), 1u) << ::testing::PrintToString(run.log);
    EXPECT_THAT(Told(run)[0], HasSubstr("呼び出し元のプログラムが指定した中間ファイルには書き込めません。"));
    EXPECT_THAT(run.log, ::testing::Not(Contains("page page2")));
    if (existed) {
      EXPECT_TRUE(testkit::ReadFileBytes(target) == before) << "the file was touched";
    } else if (target.extension() == ".xml") {
      EXPECT_FALSE(fs::exists(target));
    }
  }
  EXPECT_EQ(Install().LogonEntries(), 0);
}

// One wizard at a time: a second one started while the first waits on its first page says so
// and ends without a window; the first goes on undisturbed.
TEST_F(WizardRunTest, ASecondWizardIsRefusedWhileOneRuns) {
  const fs::path firstLog = NewLog();
  const auto first = StartHolding(firstLog);
  ASSERT_TRUE(first) << "the first wizard did not reach its first page";

  const RunResult second = Run({.script = "answer"});
  EXPECT_EQ(second.exitStatus, kNotStarted);
  ASSERT_EQ(second.log.size(), 1u) << ::testing::PrintToString(second.log);
  EXPECT_THAT(second.log[0], HasSubstr("message アプリケーションは既に起動しています。"));

  testkit::WriteFileBytes(Release(), "");
  const auto end = first->Wait(std::chrono::seconds(60));
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->exitCode, kCancelled);
  EXPECT_THAT(LogLines(firstLog), Contains(HasSubstr("[キャンセル]ボタンが押されました。")));
}

// A wizard killed while logged on (power cut, kill -9) leaves its lock and its logon behind;
// the next wizard on the same installation still runs to its file.
TEST_F(WizardRunTest, AKilledWizardDoesNotBlockTheNextRun) {
  const auto first = StartHolding(NewLog());
  ASSERT_TRUE(first) << "the first wizard did not reach its first page";
  first->Signal(SIGKILL);
  ASSERT_TRUE(first->Wait(std::chrono::seconds(30)).has_value());

  const fs::path out = Scratch() / "next.xml";
  const RunResult next = Run({.script = "finish", .file = out});
  EXPECT_EQ(next.exitStatus, kWritten) << ::testing::PrintToString(next.log);
  EXPECT_EQ(testkit::XmlText(out, "name(/*)"), "REPORT");
}

// A data set kept on the shared server, with automatic sharing, never taken on this workstation:
// it can be chosen although its folder here is empty, the working copy comes once it is chosen,
// the file is written from it, and at the end the copy goes back whole and the data set is free
// on the server again.
TEST_F(WizardRunTest, ASharedDataSetIsTakenForTheRunAndGivenBack) {
  testkit::ScratchDir share;
  const testkit::ScopedEnv drives("SUIREI_NETWORK_DRIVES", share.path());
  const fs::path shared = share / "sv0001";
  Install().ExecuteOnUserDatabase("UPDATE ACCDEF1 SET SHOUGOU='SHARED COPY'");
  // Never taken on this workstation: its folder here is empty until the copy is received.
  Install().KeepOnSharedServer(shared, true, true);

  const fs::path out = Scratch() / "共有データ.xml";
  const RunResult run = Run({.script = "finish", .file = out});
  ASSERT_EQ(run.exitStatus, kWritten) << ::testing::PrintToString(run.log);
  EXPECT_EQ(testkit::XmlText(out, "//BASIC/KOMONSAKINAME"), "SHARED COPY")
      << "not written from the shared copy";
  const fs::path local = Install().DataFolder() / "ldacc.fdb";
  EXPECT_TRUE(testkit::ReadFileBytes(shared / "ldacc.fdb") == testkit::ReadFileBytes(local))
      << "the worked-on copy did not go back";
  EXPECT_EQ(CliInstallation::ShareStatus(shared), "1");
  const auto listed = Install().List({"--operator", "9999", "--json"});
  EXPECT_THAT(listed.out, HasSubstr("\"heldOnServer\": true")) << "still taken by this workstation";
  EXPECT_EQ(Install().LogonEntries(), 0);
}

// The file cannot be written (its folder stops taking new files after the file page was left):
// the user is told, the run returns 2, and the file already at the chosen path stays as it was.
TEST_F(WizardRunTest, AFailedWriteIsToldAndKeepsTheEarlierFile) {
  const fs::path folder = Scratch() / "出力先 'ロック'";
  const fs::path out = folder / "概況書.xml";
  fs::create_directories(folder);
  const auto earlier = Install().Generate(Install().GenerateArgs(out));
  ASSERT_EQ(earlier.exitCode, 0) << earlier.err;
  const std::string earlierBytes = testkit::ReadFileBytes(out);
  struct Unlock {
    fs::path folder;
    ~Unlock() { testkit::SetFolderLocked(folder, false); }
  } unlock{folder};

  const RunResult run = Run({.script = "fail", .file = out});
  EXPECT_EQ(run.exitStatus, kFailed) << ::testing::PrintToString(run.log);
  EXPECT_THAT(run.log, ::testing::Not(Contains("folder still writable")));
  // The failure first, then the cause, naming the file.
  EXPECT_THAT(Told(run), ::testing::ElementsAre(HasSubstr("中間ファイルの作成に失敗しました。"),
                                                HasSubstr(out.string())))
      << ::testing::PrintToString(run.log);
  EXPECT_TRUE(testkit::ReadFileBytes(out) == earlierBytes) << "the earlier file was touched";
  testkit::SetFolderLocked(folder, false);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
      << "something was left beside the file";
}

// A signal at any page (the terminal that started the wizard closed, kill, Ctrl-C) ends the
// wizard as a cancel does, with the shell's status for that signal: the data set released and
// sent back to the shared server, the logon entry removed, and no box in anyone's way.
TEST_F(WizardRunTest, ASignalEndsTheWizardCleanlyAtAnyPage) {
  testkit::ScratchDir share;
  const testkit::ScopedEnv drives("SUIREI_NETWORK_DRIVES", share.path());
  const fs::path shared = share / "sv0001";
  Install().KeepOnSharedServer(shared, true, true);
  struct Case {
    const char* script;
    int signal;
    int exitStatus;
    const char* page;  // reached before the signal
  };
  const Case cases[] = {{"holdopen", SIGHUP, 129, "page page3"},
                        {"holdopen", SIGTERM, 143, "page page3"},
                        {"holdopen", SIGINT, 130, "page page3"},
                        {"hold", SIGTERM, 143, "page page1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.script) + " " + std::to_string(c.signal));
    const fs::path log = NewLog();
    CliProcess wizard(Command({.script = c.script}, log), StdoutKind::File, Scratch() / "sig.out",
                      Scratch() / "sig.err");
    ASSERT_TRUE(wizard.WaitUntil([&] { return ::testing::Value(LogLines(log), Contains(c.page)); },
                                 std::chrono::seconds(60)));
    if (std::string(c.script) == "holdopen") {
      ASSERT_TRUE(wizard.WaitUntil([&] { return Install().InfoStatus() == "2"; },
                                   std::chrono::seconds(10)));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    wizard.Signal(c.signal);
    const auto end = wizard.Wait(std::chrono::seconds(60));
    ASSERT_TRUE(end) << "the wizard did not end";
    EXPECT_EQ(end->exitCode, c.exitStatus) << testkit::ReadFileBytes(Scratch() / "sig.err");
    EXPECT_THAT(LogLines(log), ::testing::Not(Contains(HasSubstr("message "))))
        << "a box was shown on the way out";
    EXPECT_EQ(Install().InfoStatus(), "1") << "released";
    EXPECT_EQ(CliInstallation::ShareStatus(shared), "1") << "sent back";
    EXPECT_EQ(Install().LogonEntries(), 0);
  }
}

// Without a display the wizard says so in Japanese and ends with 2, not with Qt's abort.
TEST_F(WizardRunTest, WithoutADisplayTheWizardSaysSo) {
  const std::string command =
      "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " SUIREI_BIN_DIR "/suirei-rendo 2>&1";
  const auto run = testkit::RunCommand(command);
  EXPECT_EQ(run.exitCode, kNotStarted);
  EXPECT_THAT(run.output, HasSubstr("画面（ディスプレイ）に接続できないため"));
  EXPECT_THAT(run.output, ::testing::Not(HasSubstr("qt.qpa")));
}

// A data set whose database is damaged, chosen in the wizard: the same verdict as the command
// line's (marked damaged, the damage told), never "in use" by the user's own run, and nothing
// left held.
TEST_F(WizardRunTest, ADamagedDataSetIsToldAndMarkedAsTheCommandLineMarksIt) {
  using suirei::testing::Damage;
  for (const Damage kind : {Damage::MiddlePage, Damage::Header, Damage::Truncated, Damage::Zeroed}) {
    SCOPED_TRACE(static_cast<int>(kind));
    install_.reset();
    suirei::testing::DamageDatabase(Install().DataFolder() / "ldacc.fdb", kind);
    const RunResult run = Run({.script = "refuse"});
    EXPECT_EQ(run.exitStatus, kCancelled) << ::testing::PrintToString(run.log);
    EXPECT_THAT(Told(run), Contains(HasSubstr("破損")));
    EXPECT_THAT(Told(run), ::testing::Not(Contains(HasSubstr("前回、異常終了した場合は"))))
        << "never \"in use\" by this very run";
    EXPECT_EQ(Install().InfoStatus(), "10");
    EXPECT_EQ(Install().LogonEntries(), 0);
  }
}

// Every program answers --version as command-line programs do, and its --help gives its usage,
// exit statuses and an example, with or without a display.
TEST_F(WizardRunTest, TheProgramsTellTheirVersionAndTheirUsage) {
  const struct {
    std::string program;
    std::vector<std::string> help;
  } programs[] = {
      {SUIREI_BIN_DIR "/suirei-rendo",
       {"使い方: suirei-rendo", "終了ステータス:", "例: suirei-rendo 0,1025,7,"}},
      {SUIREI_BIN_DIR "/suirei-rendo-cli",
       {"使い方: suirei-rendo-cli", "終了ステータス:", "例: suirei-rendo-cli list"}},
      {SUIREI_BIN_DIR "/suirei-rendo-cli generate",
       {"使い方: suirei-rendo-cli generate", "--data フォルダ", "130, 143, 129", "例:"}},
      {SUIREI_BIN_DIR "/zaimudb", {"Usage: zaimudb", "Exit status:", "Examples:", "--system"}},
      {SUIREI_TEST_PARENT, {"Usage: suirei-rendo-test-parent", "Exit status:", "Example:"}},
  };
  for (const auto& [program, help] : programs) {
    SCOPED_TRACE(program);
    const std::string name = fs::path(program.substr(0, program.find(' '))).filename();
    if (program.find(' ') == std::string::npos) {
      const auto version = testkit::RunCommand("env -u DISPLAY " + program + " --version 2>&1");
      EXPECT_EQ(version.exitCode, 0);
      EXPECT_THAT(version.output, ::testing::MatchesRegex(name + " [0-9]+\\.[0-9]+\\.[0-9]+\n"));
    }
    const auto usage = testkit::RunCommand("env -u DISPLAY " + program + " --help 2>&1");
    EXPECT_EQ(usage.exitCode, 0);
    for (const std::string& part : help) EXPECT_THAT(usage.output, HasSubstr(part));
  }
}

// A launch argument the program cannot use (two arguments; a field that is not a number): the
// program says so and ends before its window, with a status that is not a success.
TEST_F(WizardRunTest, ABadLaunchArgumentEndsTheProgramWithoutAWindow) {
  const std::vector<std::string> cases[] = {{"0,1025,7,a.xml", "b.xml"}, {"0,x,7,a.xml"}};
  for (const auto& args : cases) {
    SCOPED_TRACE(::testing::PrintToString(args));
    const RunResult run = Run({.script = "answer", .args = args});
    EXPECT_NE(run.exitStatus, kWritten);
    ASSERT_EQ(run.log.size(), 1u) << ::testing::PrintToString(run.log);
    EXPECT_THAT(run.log[0], HasSubstr("message 不正な引数が渡されました。"));
    EXPECT_THAT(run.log[0], HasSubstr("アプリケーションを強制終了します。"));
  }
}

}  // namespace
}  // namespace suirei::ui::testing
