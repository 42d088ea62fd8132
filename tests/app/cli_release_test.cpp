// A data set left "in use" by a run that died (kill -9): its refusal names the command that
// frees it, the command frees it only when nothing can still hold it, and the dead run's
// logon entry goes at the next logon.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include "cli_installation.h"
#include "db/fb/attachment.h"
#include "platform/named_mutex.h"
#include "text/ini_file.h"

namespace suirei::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using namespace std::chrono_literals;

// A run killed while it holds the data set: marked in use, logged on, summary not yet read.
void KillWhileHolding(const CliInstallation& install) {
  const fs::path out = install.Root() / "documents" / "killed.xml";
  // The run blocks on its first write to a full pipe, a fixed moment at which it has marked the
  // data set and logged on.
  auto process = install.StartAndReach(install.GenerateArgs(out), RunMoment::SummaryOnFullPipe);
  // SIGKILL leaves the run no chance to clear its mark or log off.
  process->Signal(SIGKILL);
  ASSERT_TRUE(process->Wait(10s));
  // "2" is the status a killed run leaves behind; a successful release writes "1".
  ASSERT_EQ(install.InfoStatus(), "2");
  ASSERT_EQ(install.LogonEntries(), 1);
}

TEST(CliReleaseTest, AMarkLeftByAKilledRunIsClearedByTheCommandItsRefusalNames) {
  const CliInstallation install(CliInstallation::Sample("a_corporation"));
  const fs::path out = install.Root() / "documents" / "out.xml";
  const std::string folder = install.DataFolder().string();
  KillWhileHolding(install);

  // The refusal quotes the folder in single quotes inside the release command it suggests.
  const CliResult refused = install.Generate(install.GenerateArgs(out));
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_THAT(refused.err, HasSubstr("使用中のため処理が行えません。"));
  EXPECT_THAT(refused.err, HasSubstr("suirei-rendo-cli release --data '" + folder + "'"));

  // Nobody to ask: nothing is cleared without --yes.
  const CliResult unasked = install.Release({"--data", folder});
  EXPECT_EQ(unasked.exitCode, 2);
  EXPECT_THAT(unasked.err, HasSubstr("--yes"));
  EXPECT_EQ(install.InfoStatus(), "2");

  const CliResult released = install.Release({"--data", folder, "--yes"});
  EXPECT_EQ(released.exitCode, 0) << released.err;
  EXPECT_THAT(released.err, HasSubstr("データの状態を解除しました。"));
  EXPECT_EQ(install.InfoStatus(), "1");

  // Another operator's logon takes the dead run's logon entry away with it.
  const CliResult other = install.Generate(install.GenerateArgs(out, "11"), "etsuran");
  EXPECT_THAT(other.err, HasSubstr("このデータを扱う権限がありません。"));
  EXPECT_EQ(install.LogonEntries(), 0) << "the killed run's logon entry is removed";

  // Once mark and entry are gone a normal run writes its file and leaves status "1" and no logon
  // entry.
  const CliResult written = install.Generate(install.GenerateArgs(out));
  EXPECT_EQ(written.exitCode, 0) << written.err;
  EXPECT_TRUE(fs::exists(out));
  EXPECT_EQ(install.InfoStatus(), "1");
  EXPECT_EQ(install.LogonEntries(), 0);
}

TEST(CliReleaseTest, AMarkThatSomethingMayStillHoldStays) {
  enum class Holder { RunningInstance, AccountingProduct, OpenDatabase, DataLock, OtherComputer };
  struct Case {
    const char* name;
    Holder holder;
    const char* message;
    // The status written into the information file before the release, and the status it must
    // still have afterwards.
    const char* status;
  } cases[] = {
      {"another instance runs", Holder::RunningInstance, "アプリケーションは既に起動しています。", "2"},
      {"the accounting product runs", Holder::AccountingProduct, "レドラ財務が起動しています。", "2"},
      {"another process has the database open", Holder::OpenDatabase, "他のプロセスが使用しているか",
       "2"},
      {"a data lock is no abnormal end", Holder::DataLock, "データロック中のため", "3"},
      {"on a network drive another computer may hold it", Holder::OtherComputer,
       "ネットワーク上にあるため", "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh installation, and its holders live in the loop body, so they are gone
    // before the next case starts.
    const CliInstallation install(CliInstallation::Sample("a_corporation"));
    std::unique_ptr<CliProcess> running;
    std::unique_ptr<platform::NamedMutex> product;
    db::fb::Attachment open;
    std::optional<testkit::ScopedEnv> lockDir, networkDrives;
    if (c.holder == Holder::RunningInstance) {
      // A running instance marks the data set itself; every other holder gets the mark written
      // straight into DATASTS/STATUS and saved with UpdateFile.
      running = install.StartAndReach(install.GenerateArgs(install.Root() / "documents" / "out.xml"),
                                      RunMoment::SummaryOnFullPipe);
    } else {
      text::IniFile ini(install.DataFolder() / "ldacc.ini");
      ini.WriteString("DATASTS", "STATUS", c.status);
      ini.UpdateFile();
    }
    if (c.holder == Holder::AccountingProduct) {
      // The lock directory is set to this installation's before the named mutex is created.
      lockDir.emplace("SUIREI_LOCK_DIR", install.Layout().lockDir);
      product = platform::NamedMutex::Create("MARESOL000");
      ASSERT_TRUE(product);
    }
    if (c.holder == Holder::OtherComputer)
      networkDrives.emplace("SUIREI_NETWORK_DRIVES", install.DataFolder());
    // The database file is opened directly by path, keeping it open for the whole release run.
    if (c.holder == Holder::OpenDatabase)
      open.Connect((install.DataFolder() / "ldacc.fdb").string(), {"LEDORA", "qandix"});

    // --yes is given, so each refusal comes from the holder alone and not from the missing
    // confirmation.
    const CliResult result = install.Release({"--data", install.DataFolder().string(), "--yes"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_THAT(result.err, HasSubstr(c.message));
    EXPECT_THAT(result.err, HasSubstr("データの状態は解除していません。"));
    // The status stays as written, "3" for the data lock included.
    EXPECT_EQ(install.InfoStatus(), c.status);
  }
}

TEST(CliReleaseTest, ADataSetWithoutAMarkHasNothingToClear) {
  const CliInstallation install(CliInstallation::Sample("a_corporation"));
  const fs::path info = install.DataFolder() / "ldacc.ini";
  // Both passes use one installation; the second removes ldacc.ini first.
  for (const bool withInformationFile : {true, false}) {
    SCOPED_TRACE(withInformationFile ? "free" : "never opened: no information file");
    if (!withInformationFile) fs::remove(info);
    const CliResult result = install.Release({"--data", install.DataFolder().string()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(result.err, HasSubstr("このデータは使用中ではありません。"));
    // A release with nothing to clear writes nothing: the file stays in the first pass and is not
    // created in the second.
    EXPECT_EQ(fs::exists(info), withInformationFile) << "nothing written";
  }
  // No folder, or a folder without a data set: said in the system's words, the folder named.
  const CliResult empty = install.Release({"--data", ""});
  EXPECT_EQ(empty.exitCode, 2);
  // The whole of standard error is this one line.
  EXPECT_EQ(empty.err, "--data に会計データのフォルダを指定して下さい。\n");
  const CliResult noData = install.Release({"--data", install.Root().string()});
  EXPECT_EQ(noData.exitCode, 2);
  // The message is followed by the folder's path on the next line.
  EXPECT_THAT(noData.err, HasSubstr("このフォルダには財務データがありません。\n" + install.Root().string()));
}

}  // namespace
}  // namespace suirei::testing
