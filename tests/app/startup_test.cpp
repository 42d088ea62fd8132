/*
 * Tests the start of the program: taking the single-instance mutex, building the main form's state
 * from the arguments, AppInfo.ini and the registry store, and the initialisation that lays out
 * folders and reads the connection settings. The fixture points the common data, documents,
 * registry store, lock and temp locations into a scratch folder through environment variables. It
 * also copies AppInfo.ini from the build's bin folder into a fake installation, so every test
 * starts from the same files. Each failure is expected as exactly one message on a
 * RecordingUserPort, with its kind and text checked.
 */
#include "app/startup/startup.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <functional>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/registry_store.h"
#include "support/testkit.h"
#include "text/cp932.h"

namespace suirei::app {
namespace {

using testkit::RecordingUserPort;
using testkit::ScopedEnv;
using testkit::ScratchDir;

// A second process that holds a named mutex until it is killed.
class MutexHolderProcess {
 public:
  // The child takes the mutex and reports 'y' or 'n' through the pipe. The parent blocks on that
  // read, so the constructor returns only once another process really holds the mutex, and the
  // test's own attempt cannot race ahead of it.
  explicit MutexHolderProcess(const char* name) {
    int ready[2];
    if (pipe(ready) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ == 0) {
      auto mutex = platform::NamedMutex::Create(name);
      char held = mutex ? 'y' : 'n';
      (void)!write(ready[1], &held, 1);
      // The child sleeps forever so the mutex stays held; only the destructor's SIGKILL ends it.
      for (;;) pause();
    }
    // With the parent's write end closed, a child that dies without writing gives end of file
    // instead of a hang, which leaves held at 0 and throws.
    close(ready[1]);
    char held = 0;
    (void)!read(ready[0], &held, 1);
    close(ready[0]);
    if (held != 'y') throw std::runtime_error("the holder could not take the mutex");
  }
  // Killing and reaping the child releases its mutex; the test relies on this as soon as the
  // holder leaves scope.
  ~MutexHolderProcess() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }

 private:
  pid_t pid_;
};

class StartupTest : public ::testing::Test {
 protected:
  // The variables point into dir_, which is declared before the ScopedEnv members and so already
  // exists when they are built.
  StartupTest()
      : common_("SUIREI_COMMON_APPDATA", dir_ / "common"),
        documents_("SUIREI_DOCUMENTS", dir_ / "docs"),
        registry_("SUIREI_REGISTRY", dir_ / "registry.ini"),
        locks_("SUIREI_LOCK_DIR", dir_ / "locks"),
        temp_("TEMP", dir_ / "tmp") {
    std::filesystem::create_directories(appDir_);
    // SUIREI_BIN_DIR names the build's bin folder, from which the real AppInfo.ini is copied.
    std::filesystem::copy_file(SUIREI_BIN_DIR "/AppInfo.ini", appDir_ / "AppInfo.ini");
  }

  // Writes the product name and version into the store file named by SUIREI_REGISTRY. Tests that
  // do not call this start without a store.
  void InstallProductVersion(const std::string& version) {
    platform::RegistryStore store;
    store.WriteString("HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVANE\\LEDORAZAIMU08", "Product",
                      "レドラ財務");
    store.WriteString("HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVANE\\LEDORAZAIMU08", "Version", version);
  }

  ScratchDir dir_;
  std::filesystem::path appDir_ = dir_ / "opt" / "bin";
  ScopedEnv common_, documents_, registry_, locks_, temp_;
  RecordingUserPort user_;
};

// Each of the three mutex names, held by another process, makes TakeInstanceMutex return null with
// its own Information message. Once the holder is killed, the same call succeeds.
TEST_F(StartupTest, MutexesOfTheProductItsToolsAndASecondInstanceRefuseTheStart) {
  const std::pair<const char*, const char*> cases[] = {
      {"MARESOL000", "レドラ財務が起動しています。同時に起動することは出来ません。"},
      {"MARESOL_TOOLS", "レドラ財務ツールが起動しています。同時に起動することは出来ません。"},
      {"SUIREI_RENDO", "アプリケーションは既に起動しています。"},
  };
  for (const auto& [mutex, message] : cases) {
    // A fresh port for each case keeps the message count per case.
    RecordingUserPort user;
    {
      // The inner block destroys the holder before the second attempt, so that attempt sees the
      // mutex free.
      MutexHolderProcess other(mutex);
      EXPECT_EQ(TakeInstanceMutex(user), nullptr) << mutex;
    }
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, message);
    EXPECT_EQ(user.messages[0].kind, MessageKind::Information);
    // Once the other process is gone, the program may start.
    EXPECT_NE(TakeInstanceMutex(user), nullptr) << mutex;
  }
}

// A regular file given as the lock folder stops the mutex from being taken. rfind(..., 0) == 0
// tests only that the text starts with the failure line.
TEST_F(StartupTest, AnUnusableLockFolderEndsTheStartWithItsReason) {
  testkit::WriteFileBytes(dir_ / "not-a-folder", "x");
  ScopedEnv locks("SUIREI_LOCK_DIR", dir_ / "not-a-folder");
  EXPECT_EQ(TakeInstanceMutex(user_), nullptr);
  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_EQ(user_.messages[0].kind, MessageKind::Error);
  EXPECT_EQ(user_.messages[0].text.rfind("アプリケーションの初期化に失敗しました。\r", 0), 0u);
}

// Turns the pages into names, so that a mismatch prints readable lists.
std::vector<std::string> PageNames(const std::vector<WizardPage>& pages) {
  std::vector<std::string> names;
  for (WizardPage page : pages) names.emplace_back(WizardPageName(page));
  return names;
}

// A start without arguments gives six pages including page4, function id 2 and return code 2. The
// parent launch "77,1025,3,/tmp/out.xml" drops page4 and takes function id 3 and the export path
// from its third and fourth fields.
TEST_F(StartupTest, TheMainFormStateOfAUserStartAndOfAParentLaunch) {
  InstallProductVersion("8.0.0");
  auto user = CreateMainFormState({}, appDir_, user_);
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(PageNames(user->pages),
            (std::vector<std::string>{"page1", "page2", "page3", "page10", "page4", "page5"}));
  EXPECT_EQ(user->exporter->functionId, 2);
  EXPECT_EQ(user->returnCode, 2);
  user.reset();

  auto parent = CreateMainFormState({"77,1025,3,/tmp/out.xml"}, appDir_, user_);
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(PageNames(parent->pages),
            (std::vector<std::string>{"page1", "page2", "page3", "page10", "page5"}));
  EXPECT_EQ(parent->exporter->functionId, 3);
  EXPECT_EQ(parent->exporter->exportFilePath, "/tmp/out.xml");
  EXPECT_TRUE(user_.messages.empty());
}

TEST_F(StartupTest, EachReasonToEndBeforeTheWindowIsTold) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::vector<std::string> args;
    std::string message;
  };
  // The loop removes the registry store before each case, yet the "bad argument" and AppInfo.ini
  // cases get their own messages. So both the arguments and AppInfo.ini are checked before the
  // registry store is looked up.
  const Case cases[] = {
      {"bad argument", [] {}, {"x,0,0,/a.xml"},
       "不正な引数が渡されました。\r(x)\r\rアプリケーションを強制終了します。"},
      {"AppInfo.ini missing",
       [this] { std::filesystem::remove(appDir_ / "AppInfo.ini"); }, {},
       "アプリケーションの設定ファイル(AppInfo.ini)が見つかりませんでした。\rアプリケーションを強制終了します。"},
      {"AppInfo.ini unreadable",
       [this] { testkit::WriteFileBytes(appDir_ / "AppInfo.ini", "[Zaimu]\r\n\x82\r\n"); },
       {},
       "アプリケーションの設定ファイル(AppInfo.ini)を参照できませんでした。\rアプリケーションを強制終了します。"},
      {"product too old", [this] { InstallProductVersion("7.9.99"); }, {},
       "このアプリケーションはインストールされている「レドラ財務」のバージョンに対応していません。\r"
       "バージョン:8.0.0以降をインストールしてください。\r\rアプリケーションを強制終了します。"},
      {"no registry store", [] {}, {},
       "「レドラ財務」のレジストリ情報が見つかりませんでした。\r参照先: " +
           (dir_ / "registry.ini").string() +
           "\r(場所は環境変数 SUIREI_REGISTRY で指定できます)\r\rアプリケーションを強制終了します。"},
      {"product not in the registry store",
       [this] { testkit::WriteFileBytes(dir_ / "registry.ini", "[HKEY_LOCAL_MACHINE\\SOFTWARE]\r\n"); },
       {},
       "レジストリ情報に「レドラ財務」のバージョンが登録されていません。\r参照先: " +
           (dir_ / "registry.ini").string() + "\r\rアプリケーションを強制終了します。"},
  };
  for (const auto& c : cases) {
    // Removing the store and restoring AppInfo.ini undoes the previous case's arrangement before
    // this case's own runs.
    std::filesystem::remove(dir_ / "registry.ini");
    std::filesystem::copy_file(SUIREI_BIN_DIR "/AppInfo.ini", appDir_ / "AppInfo.ini",
                               std::filesystem::copy_options::overwrite_existing);
    c.arrange();
    RecordingUserPort user;
    EXPECT_EQ(CreateMainFormState(c.args, appDir_, user), nullptr) << c.name;
    ASSERT_EQ(user.messages.size(), 1u) << c.name;
    EXPECT_EQ(user.messages[0].text, c.message) << c.name;
    EXPECT_EQ(user.messages[0].kind, MessageKind::Error) << c.name;
  }
}

// A store that exists but cannot be read must give the initialisation-failure message, not the
// too-old or not-registered one.
TEST_F(StartupTest, AnUnreadableRegistryStoreIsToldAsSuchNotAsAnOldProduct) {
  testkit::WriteFileBytes(dir_ / "registry.ini", "[HKEY_LOCAL_MACHINE\\\x82]\r\n");
  EXPECT_EQ(CreateMainFormState({}, appDir_, user_), nullptr);
  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_EQ(user_.messages[0].text.rfind(
                "起動情報の初期化に失敗しました。アプリケーションを強制終了します。\r", 0),
            0u)
      << user_.messages[0].text;
}

TEST_F(StartupTest, InitialisationLaysOutTheFoldersAndReadsTheConnectionSettings) {
  TAppInfoRec appInfo;
  StartupEnvironment env;
  TSysInfo sys;
  sys.DataDir = "/stale";
  ASSERT_TRUE(RunStartupInitialisation(appInfo, appDir_, env, sys, user_));
  const auto data = dir_ / "common" / "orvane" / "ledorazaimu";
  EXPECT_EQ(env.dataDir, data);
  for (const auto& folder : {data / "ini", data / "log", data / "temp"})
    EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
  EXPECT_FALSE(std::filesystem::exists(dir_ / "docs")) << "nothing made in the user's home unasked";
  EXPECT_EQ(env.connectionIniPath, data / "ldzaimu.ini");
  EXPECT_TRUE(std::filesystem::exists(env.connectionIniPath));
  EXPECT_EQ(env.workTempDir, dir_ / "tmp" / ("suirei-rendo-" + std::to_string(::geteuid())));
  // owner_all is 0700, so no other user can enter the working folder.
  EXPECT_EQ(std::filesystem::status(env.workTempDir).permissions(), std::filesystem::perms::owner_all);
  EXPECT_EQ(env.printDir, dir_ / "opt" / "print");
  EXPECT_EQ(sys.SysDir, (data / "data").string());
  EXPECT_EQ(sys.DbUser, "LEDORA");
  EXPECT_EQ(sys.DataDir, "");
  EXPECT_TRUE(user_.messages.empty());
}

// Each case makes one folder unusable. The message must start with the failure lines, contain the
// case's reason and offer only Yes.
TEST_F(StartupTest, AnInitialisationFailureIsShownWithTheButtonYes) {
  struct Case {
    const char* label;
    std::function<void()> prepare;
    std::string reason;
  } cases[] = {
      {"log folder is a file",
       [&] {
         testkit::WriteFileBytes(dir_ / "common" / "orvane" / "ledorazaimu" / "log",
                                 "a file, not a folder");
       },
       "log"},
      // Someone else laid out the working folder, open to all, waiting for our working file.
      {"working folder open to others",
       [&] {
         const auto work = dir_ / "tmp" / ("suirei-rendo-" + std::to_string(::geteuid()));
         std::filesystem::create_directories(work);
         // perms::all is mode 0777, the mode that the expected reason quotes.
         std::filesystem::permissions(work, std::filesystem::perms::all);
       },
       "は使えません: 他のユーザーも使えるモードです (0777)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Both trees are cleared so that the previous case's file or folder cannot decide this one.
    std::filesystem::remove_all(dir_ / "common");
    std::filesystem::remove_all(dir_ / "tmp");
    user_.messages.clear();
    c.prepare();
    TAppInfoRec appInfo;
    StartupEnvironment env;
    TSysInfo sys;
    EXPECT_FALSE(RunStartupInitialisation(appInfo, appDir_, env, sys, user_));
    ASSERT_EQ(user_.messages.size(), 1u);
    EXPECT_EQ(user_.messages[0].text.rfind("アプリケーションの初期化に失敗しました。\r翠嶺連動コンポーネントを終了します。", 0), 0u);
    EXPECT_NE(user_.messages[0].text.find(c.reason), std::string::npos) << user_.messages[0].text;
    EXPECT_EQ(user_.messages[0].buttons, MessageButtons::Yes);
  }
}

// With the OEM value set above, ApplyAppInfo sets edition flag 1, three colour values and five
// initial backup names.
TEST_F(StartupTest, ThePartnerEditionSetsItsColoursAndBackupNames) {
  TAppInfoRec appInfo;
  appInfo.Application.OEM = "Tenmaku";
  StartupEnvironment env;
  ApplyAppInfo(appInfo, env);
  EXPECT_EQ(env.editionFlag, 1);
  EXPECT_EQ(env.editionColours, (std::array<int, 3>{15925230, 14090184, 32768}));
  EXPECT_EQ(env.initialBackupNames,
            (std::vector<std::string>{"acc11.gbk", "acc21.gbk", "acc22.gbk", "acc23.gbk", "acc31.gbk"}));
}

}  // namespace
}  // namespace suirei::app
