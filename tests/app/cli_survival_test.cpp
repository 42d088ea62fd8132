// What suirei-rendo-cli survives as a hostile user or a failing system would test it: the file
// is complete or absent, the books and the files the program does not own stay as they were.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <csignal>
#include <memory>
#include <thread>

#include "cli_installation.h"
#include "cli_process.h"
#include "db/fb/attachment.h"
#include "db/fb/statement.h"
#include "db/fb/transaction.h"
#include "fb/fb_server.h"
#include "text/ini_file.h"

namespace suirei::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

bool IsCompleteXml(const fs::path& file) {
  return testkit::RunCommand("xmllint --noout " + testkit::ShellQuoted(file.string()) + " 2>&1")
             .exitCode == 0;
}

// The damage mark of the data set's row in the data list.
std::string DataListStatus(const CliInstallation& install) {
  db::fb::Attachment system;
  system.Connect((install.SystemDataDir() / "ldaccdef.fdb").string(), {"LEDORA", "qandix"});
  db::fb::Transaction tr(system);
  tr.Start();
  db::fb::Statement st(tr, "SELECT DATA_STATUS FROM DATALIST WHERE REC=1");
  st.Execute();
  const std::string status = st.Fetch() ? st.GetString("DATA_STATUS") : "";
  st.Close();
  tr.Commit();
  return status;
}

// A file system of 64 KiB (or `kib`) mounted for the scope (root only, as in CI).
class SmallFileSystem {
 public:
  explicit SmallFileSystem(const fs::path& at, uintmax_t kib = 64) : at_(at) {
    fs::create_directories(at);
    const std::string options = "size=" + std::to_string(kib) + "k";
    mounted_ = ::mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~SmallFileSystem() {
    if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  // Takes every free block.
  void Fill() const {
    std::ofstream filler(at_ / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (filler.write(block.data(), block.size())) {
    }
  }

 private:
  fs::path at_;
  bool mounted_ = false;
};

// The files of `folder` moved onto a file system of their size and `spareKib` more, mounted on
// the folder itself; nothing when mounting is refused.
std::unique_ptr<SmallFileSystem> MoveOntoSmallDisk(const fs::path& folder, uintmax_t spareKib) {
  testkit::ScratchDir saved;
  uintmax_t bytes = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    fs::copy(entry.path(), saved / entry.path().filename().string());
    bytes += entry.file_size();
  }
  auto disk = std::make_unique<SmallFileSystem>(folder, bytes / 1024 + spareKib);
  if (!disk->mounted()) return nullptr;
  fs::copy(saved.path(), folder, fs::copy_options::recursive);
  return disk;
}

TEST(CliSurvivalTest, AFullDiskUnderTheOutputKeepsTheEarlierFile) {
  const CliInstallation install(CliInstallation::Sample("a_corporation"));
  const SmallFileSystem disk(install.Root() / "documents" / "small");
  if (!disk.mounted()) GTEST_SKIP() << "mounting a file system needs root";
  const fs::path out = install.Root() / "documents" / "small" / "out.xml";
  ASSERT_EQ(install.Generate(install.GenerateArgs(out)).exitCode, 0);
  const std::string earlier = testkit::ReadFileBytes(out);
  disk.Fill();

  const CliResult result = install.Generate(install.GenerateArgs(out));
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_THAT(result.err, HasSubstr("ディスクの空き容量が足りません"));
  EXPECT_EQ(testkit::ReadFileBytes(out), earlier);
  EXPECT_EQ(std::distance(fs::directory_iterator(out.parent_path()), fs::directory_iterator()), 2)
      << "no temporary file left beside it";
  EXPECT_EQ(install.InfoStatus(), "1");
  EXPECT_EQ(install.LogonEntries(), 0);
}

TEST(CliSurvivalTest, DataSetThatCannotBeMarkedInUseIsNotUsed) {
  const CliInstallation install(CliInstallation::Sample("a_corporation"));
  // The data set's files on a disk with room for nothing more.
  const fs::path data = install.DataFolder();
  const std::unique_ptr<SmallFileSystem> disk = MoveOntoSmallDisk(data, 64);
  if (!disk) GTEST_SKIP() << "mounting a file system needs root";
  disk->Fill();
  const fs::path out = install.Root() / "documents" / "out.xml";

  const CliResult result = install.Generate(install.GenerateArgs(out));
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_THAT(result.err, HasSubstr("ユーザーデータベースの接続処理に失敗しました。"));
  EXPECT_THAT(result.err, HasSubstr("ldacc.ini"));
  EXPECT_FALSE(fs::exists(out)) << "nothing computed, nothing written";
  EXPECT_EQ(install.InfoStatus(), "1") << "nothing left marked";
  EXPECT_EQ(install.LogonEntries(), 0);
}

// The data folder fills while the run works on: the file is written, but the data set cannot
// be marked free again. That is told, with its own exit status and the way out, and the way out
// works once there is room again.
TEST(CliSurvivalTest, ADiskThatFillsDuringTheRunLeavesTheDataSetHeldAndSaysSo) {
  const CliInstallation install(CliInstallation::Sample("a_corporation"));
  const fs::path data = install.DataFolder();
  const std::unique_ptr<SmallFileSystem> disk = MoveOntoSmallDisk(data, 256);
  if (!disk) GTEST_SKIP() << "mounting a file system needs root";
  const fs::path out = install.Root() / "documents" / "out.xml";

  auto run = install.StartAndReach(install.GenerateArgs(out), RunMoment::SummaryOnFullPipe);
  disk->Fill();
  run->ReadHeldOutput();
  const auto end = run->Wait(std::chrono::seconds(60));
  ASSERT_TRUE(end);
  const std::string err = testkit::ReadFileBytes(install.StderrFile());
  EXPECT_EQ(end->exitCode, 4) << err;
  EXPECT_TRUE(IsCompleteXml(out));
  EXPECT_THAT(err, HasSubstr("会計データの使用中の状態を解除できませんでした。\n" +
                             (data / "ldacc.ini").string() + " に書き込めません: ディスクの空き容量が足りません"));
  EXPECT_THAT(err, HasSubstr("suirei-rendo-cli release --data '" + data.string() + "'"));
  EXPECT_EQ(install.InfoStatus(), "2");
  EXPECT_EQ(install.LogonEntries(), 0);

  fs::remove(data / "filler");
  const CliResult released = install.Release({"--data", data.string(), "--yes"});
  EXPECT_EQ(released.exitCode, 0) << released.err;
  const CliResult next = install.Generate(install.GenerateArgs(out));
  EXPECT_EQ(next.exitCode, 0) << next.err;
  EXPECT_EQ(install.InfoStatus(), "1");
}

TEST(CliSurvivalTest, AKillAtAnyMomentLeavesTheFileCompleteOrAbsentAndTheBooksAsTheyWere) {
  const CliInstallation install(CliInstallation::Sample("a_corporation"));
  const fs::path reference = install.Root() / "documents" / "reference.xml";
  ASSERT_EQ(install.Generate(install.GenerateArgs(reference)).exitCode, 0);
  const std::string expected = testkit::ReadFileBytes(reference);
  const std::string settings = install.LinkSettingsText();
  const fs::path out = install.Root() / "documents" / "killed.xml";
  // From before the logon to after the file is written: a run takes about a tenth of a second.
  // Kills that land while the data set is held are the ones that matter: on a loaded machine a
  // run is slower and they come later, so the delays go on until enough of them have landed.
  constexpr int kHeldKillsWanted = 3;
  int heldWhenKilled = 0;
  for (int delay = 0; delay <= 150 || (heldWhenKilled < kHeldKillsWanted && delay <= 3000);
       delay += delay <= 150 ? 6 : 50) {
    SCOPED_TRACE("killed after " + std::to_string(delay) + " ms");
    fs::remove(out);
    // The engine's shared trace memory has a mutex that a process killed while holding it
    // leaves locked for every later process on the machine: each killed run gets lock files
    // of its own (it is dead before anything else opens the databases).
    const fs::path lockFolder = install.Root() / ("fb-lock-" + std::to_string(delay));
    fs::create_directories(lockFolder);
    const auto run = install.Start(install.GenerateArgs(out), StdoutKind::File, "",
                                   CliCall{{{"FIREBIRD_LOCK", lockFolder.string()}}, {}});
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    run->Signal(SIGKILL);
    ASSERT_TRUE(run->Wait(std::chrono::seconds(10)));
    if (fs::exists(out)) {
      EXPECT_EQ(testkit::ReadFileBytes(out), expected) << "complete or absent";
    }
    EXPECT_EQ(install.LinkSettingsText(), settings);
    if (install.InfoStatus() == "2") {
      ++heldWhenKilled;
      const CliResult released =
          install.Release({"--data", install.DataFolder().string(), "--yes"});
      ASSERT_EQ(released.exitCode, 0) << released.err;
    }
  }
  RecordProperty("killed while holding the data set", heldWhenKilled);
  EXPECT_GE(heldWhenKilled, kHeldKillsWanted) << "no kill landed while the data set was held";
  fs::remove(out);
  const CliResult after = install.Generate(install.GenerateArgs(out));
  ASSERT_EQ(after.exitCode, 0) << after.err;
  EXPECT_EQ(testkit::ReadFileBytes(out), expected) << "the books are as they were";
  EXPECT_EQ(install.LogonEntries(), 0) << "the killed runs' logon entries are gone";
}

// Every kind of damage to the user database gets one verdict: the run refused with the damage
// told, the data set marked damaged, nothing left held.
TEST(CliSurvivalTest, EveryKindOfDamageIsToldAndMarked) {
  struct Case {
    Damage kind;
    const char* status;  // of the information file afterwards
  } cases[] = {{Damage::Header, "10"},
               {Damage::MiddlePage, "10"},
               {Damage::Truncated, "10"},
               {Damage::Zeroed, "10"}};
  for (const auto& [kind, status] : cases) {
    SCOPED_TRACE(static_cast<int>(kind));
    const CliInstallation install(CliInstallation::Sample("a_corporation"));
    DamageDatabase(install.DataFolder() / "ldacc.fdb", kind);
    const fs::path out = install.Root() / "documents" / "out.xml";
    const CliResult result = install.Generate(install.GenerateArgs(out));
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_THAT(result.err, HasSubstr("破損"));
    EXPECT_THAT(result.err, Not(HasSubstr("前回、異常終了した場合は"))) << "never \"in use\"";
    EXPECT_FALSE(fs::exists(out));
    EXPECT_EQ(install.InfoStatus(), status) << result.err;
    EXPECT_EQ(install.LogonEntries(), 0);
  }
}

TEST(CliSurvivalTest, SqlInTheOperatorCodeIsOnlyAWrongCode) {
  const CliInstallation install(CliInstallation::Sample("a_corporation"));
  const fs::path out = install.Root() / "documents" / "out.xml";
  for (const char* code : {"9999' OR '1'='1", "1; DELETE FROM LOGONUSERLIST", "9999--"}) {
    SCOPED_TRACE(code);
    const CliResult result = install.Generate(install.GenerateArgs(out, code));
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_THAT(result.err, HasSubstr("コードまたはパスワードが違います。"));
    EXPECT_FALSE(fs::exists(out));
  }
  ASSERT_EQ(install.Generate(install.GenerateArgs(out)).exitCode, 0)
      << "operators and logons intact";
  EXPECT_EQ(install.LogonEntries(), 0);
}

TEST(CliSurvivalTest, DamagedSettingsFilesAreNamedAndKept) {
  const CliInstallation install(CliInstallation::Sample("a_corporation"));
  const fs::path out = install.Root() / "documents" / "out.xml";
  const std::string garbage = "[LOCAL]\r\nHOSTNAME=\xE3\x06\xFF\r\n";
  const fs::path settingsFiles[] = {install.Layout().connectionIni,
                                    install.DataFolder() / "ldacc.ini"};
  for (const fs::path& file : settingsFiles) {
    SCOPED_TRACE(file.filename().string());
    const std::string sound = testkit::ReadFileBytes(file);
    testkit::WriteFileBytes(file, garbage);
    const CliResult result = install.Generate(install.GenerateArgs(out));
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_THAT(result.err, HasSubstr(file.string() + " を読み込めません"));
    EXPECT_EQ(testkit::ReadFileBytes(file), garbage) << "left for the user to repair";
    EXPECT_FALSE(fs::exists(out));
    testkit::WriteFileBytes(file, sound);
  }
  const CliResult repaired = install.Generate(install.GenerateArgs(out));
  EXPECT_EQ(repaired.exitCode, 0) << repaired.err;
  EXPECT_TRUE(IsCompleteXml(out));
  EXPECT_EQ(install.LogonEntries(), 0);
}

// Characters the databases cannot hold (outside JIS X 0208) in a folder's name: refused before
// anything is opened, on every path, with the character named (never half working).
TEST(CliSurvivalTest, FolderNamesTheDatabasesCannotHoldAreRefusedNamingTheCharacter) {
  const CliInstallation install(CliInstallation::Sample("a_corporation"), "会計①");
  install.UseServer(db::fb::testing::LoopbackHost());
  const fs::path out = install.Root().parent_path() / "out.xml";
  for (const bool server : {false, true}) {
    SCOPED_TRACE(server ? "through a server" : "embedded");
    auto args = install.GenerateArgs(out);
    if (server) args.push_back("--server");
    const CliResult result = install.Generate(args);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_THAT(result.err, HasSubstr("会計データベースで扱えない文字「①」があります"));
    EXPECT_FALSE(fs::exists(out));
  }
  const CliResult listed = install.List({"--operator", "9999"});
  EXPECT_EQ(listed.exitCode, 2);
  EXPECT_THAT(listed.err, HasSubstr("「①」"));

  const CliInstallation plain(CliInstallation::Sample("a_corporation"));
  const fs::path copy = plain.Root() / "㈱翠嶺";
  fs::copy(plain.DataFolder(), copy, fs::copy_options::recursive);
  const CliResult result = plain.Generate({"--data", copy.string(), "--out", out.string(),
                                           "--operator", "9999"});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_THAT(result.err, HasSubstr("会計データベースで扱えない文字「㈱」があります: " + copy.string()));
  EXPECT_EQ(plain.LogonEntries(), 0);
}

TEST(CliSurvivalTest, InstallationInAFolderNamedInJapaneseWorksEmbeddedAndThroughAServer) {
  // Built by zaimudb in that folder as well.
  const CliInstallation install(CliInstallation::Sample("a_corporation"), "データ's 翠嶺");
  {
    text::IniFile ini(install.Layout().connectionIni);
    ini.WriteString("SERVER", "HOSTNAME", db::fb::testing::LoopbackHost());
    ini.WriteString("SERVER", "SYSDIR", install.SystemDataDir().string());
    ini.UpdateFile();
  }
  const fs::path embedded = install.Root() / "documents" / "組込み.xml";
  const fs::path server = install.Root() / "documents" / "サーバ.xml";
  for (const fs::path& out : {embedded, server}) {
    SCOPED_TRACE(out.filename().string());
    auto args = install.GenerateArgs(out);
    if (out == server) args.push_back("--server");
    const CliResult result = install.Generate(args);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(IsCompleteXml(out));
    EXPECT_EQ(install.InfoStatus(), "1") << "released, not marked damaged";
    EXPECT_EQ(DataListStatus(install), "0");
    EXPECT_EQ(install.LogonEntries(), 0);
  }
  EXPECT_EQ(testkit::ReadFileBytes(server), testkit::ReadFileBytes(embedded));
}

}  // namespace
}  // namespace suirei::testing
