// What users and scripts do to a running suirei-rendo-cli: Ctrl-C, SIGTERM, a standard output
// that is closed or that nobody reads. Whatever the moment, the program ends by itself, the
// file is complete or absent, and nothing stays held.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <thread>

#include "cli_installation.h"
#include "fb/fb_server.h"

namespace suirei::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;
using namespace std::chrono_literals;

TEST(CliInterruptTest, AnInterruptEndsTheRunWithEverythingReleased) {
  struct Case {
    const char* name;
    RunMoment moment;
    std::vector<int> signals;  // sent one after the other
    int exitCode;
    bool server = false;
  } cases[] = {
      {"Ctrl-C during the computation", RunMoment::Computation, {SIGINT}, 130},
      {"SIGTERM during the logon", RunMoment::Logon, {SIGTERM}, 143},
      {"SIGTERM before the logon begins", RunMoment::Start, {SIGTERM}, 143},
      {"SIGTERM while the summary waits for a reader", RunMoment::SummaryOnFullPipe, {SIGTERM}, 143},
      {"more signals while cleaning up", RunMoment::Computation,
       {SIGINT, SIGTERM, SIGINT, SIGHUP, SIGTERM, SIGINT}, 130},
      {"Ctrl-C during the computation on a server", RunMoment::Computation, {SIGINT}, 130, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CliInstallation install(CliInstallation::Sample("a_corporation"));
    const std::string settings = install.LinkSettingsText();
    const fs::path out = install.Root() / "documents" / "out.xml";
    auto args = install.GenerateArgs(out);
    if (c.server) {
      install.UseServer(db::fb::testing::LoopbackHost());
      args.push_back("--server");
    }
    auto process = install.StartAndReach(args, c.moment);
    for (int number : c.signals) {
      process->Signal(number);
      std::this_thread::sleep_for(2ms);
    }
    const auto end = process->Wait(30s);
    ASSERT_TRUE(end) << "the run did not end";
    const std::string err = testkit::ReadFileBytes(install.StderrFile());
    EXPECT_EQ(end->signal, 0) << err;
    EXPECT_EQ(end->exitCode, c.exitCode) << err;
    EXPECT_THAT(err, HasSubstr("処理が中断されました。"));
    EXPECT_THAT(err, Not(HasSubstr("terminate called")));
    // A stop the user asked for is not told as a failure of the books or the file.
    EXPECT_THAT(err, Not(HasSubstr("失敗しました")));
    EXPECT_THAT(err, Not(HasSubstr("ﾃﾞｰﾀﾍﾞｰｽ ｴﾗｰ")));
    EXPECT_FALSE(fs::exists(out));
    // Stored back as a failed generation stores them (the lists added), or left as they were.
    EXPECT_THAT(install.LinkSettingsText(), ::testing::StartsWith(settings));
    EXPECT_EQ(install.InfoStatus(), "1") << "the data set is released";
    EXPECT_EQ(install.LogonEntries(), 0) << "the logon entry is removed";
  }
}

TEST(CliInterruptTest, AClosedStandardOutputIsAWriteErrorNotADeath) {
  const CliInstallation install(CliInstallation::Sample("a_corporation"));
  const fs::path out = install.Root() / "documents" / "out.xml";
  auto process = install.Start(install.GenerateArgs(out), StdoutKind::ClosedPipe);
  const auto end = process->Wait(30s);
  ASSERT_TRUE(end);
  EXPECT_EQ(end->signal, 0) << "no death by SIGPIPE";
  EXPECT_EQ(end->exitCode, 2);
  EXPECT_THAT(testkit::ReadFileBytes(install.StderrFile()),
              HasSubstr("標準出力への書き込みに失敗しました。"));
  EXPECT_FALSE(fs::exists(out));
  EXPECT_EQ(install.InfoStatus(), "1");
  EXPECT_EQ(install.LogonEntries(), 0);
}

}  // namespace
}  // namespace suirei::testing
