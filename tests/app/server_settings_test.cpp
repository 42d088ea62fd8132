/*
 * Tests TServerSettings, which checks the server dialog's fields, writes them into the connection
 * INI file and reads them back, along with the free functions that map a system folder to a drive
 * and build a data folder from a drive. The fixture writes a starting connection file from sys_,
 * and Value reads one key back from it, giving "?" when the key is absent. On refusal, Accept
 * tells exactly one message and leaves the file's bytes unchanged. On success it updates sys_ and
 * the file, and a second TServerSettings's Load shows what was stored.
 */
#include "app/startup/server_settings.h"

#include <gtest/gtest.h>

#include "support/testkit.h"
#include "text/cp932.h"
#include "text/ini_file.h"

namespace suirei::app {
namespace {

using testkit::RecordingUserPort;

// The data path is written with backslashes, the way the dialog shows it; ServerSysDir turns it
// into a slash path under the chosen drive's folder.
constexpr const char* kServerDir = "\\ledorazaimu\\data";

// C: the root, D: a share, E: a share mounted inside it.
std::vector<TServerDrive> ThreeDrives() {
  // Only D: and E: are passed in. The C: that the tests find at index 0, mapped to the root, is
  // added by ServerDrives.
  return ServerDrives({{'D', "/srv"}, {'E', "/srv/share"}});
}

class ServerSettingsTest : public ::testing::Test {
 protected:
  ServerSettingsTest() {
    sys_.DbUser = "LEDORA";
    sys_.DbPassword = "qandix";
    sys_.SysDir = "/var/lib/orvane/ledorazaimu/data";
    // The connection file must exist before each test, so that the unchanged-bytes checks compare
    // against real content.
    connection_.WriteConnectionIni(true, sys_);
  }
  std::string Value(const char* section, const char* key) const {
    return text::IniFile(connection_.Path()).ReadString(section, key, "?");
  }

  testkit::ScratchDir dir_;
  // Members are built in declaration order, so dir_ must come before connection_, and both
  // connection_ and sys_ must come before settings_, which is built from them.
  db::ConnectionIni connection_{dir_ / "ldzaimu.ini"};
  TSysInfo sys_;
  RecordingUserPort user_;
  TServerSettings settings_{connection_, sys_, kServerDir, ThreeDrives()};
};

// In the standalone case the host is empty, yet the message is about the password. So in mode 0 an
// empty host does not draw the host message.
TEST_F(ServerSettingsTest, OkRefusesMissingFieldsWithTheirMessageAndWritesNothing) {
  struct Case {
    int netMode;
    TServerSettingsFields fields;
    const char* message;
  } cases[] = {
      {1, {" \t ", 0, "LEDORA", "qandix"}, "コンピュータ名が指定されていません。\r入力してください。"},
      {1, {"dbhost", 0, "  ", "qandix"},
       "データベースのユーザーが指定されていません。\r入力してください。"},
      {0, {"", 0, "LEDORA", " "},
       "データベースのパスワードが指定されていません。\r入力してください。"},
  };
  // The file's bytes are saved first, so that the end of the test can show that no refused Accept
  // wrote to it.
  const std::string before = testkit::ReadFileBytes(connection_.Path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    user_.messages.clear();
    sys_.NetMode = c.netMode;
    EXPECT_FALSE(settings_.Accept(c.fields, user_));
    ASSERT_EQ(user_.messages.size(), 1u);
    EXPECT_EQ(user_.messages[0].text, c.message);
    EXPECT_EQ(user_.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(user_.messages[0].buttons, MessageButtons::Yes);
  }
  EXPECT_EQ(testkit::ReadFileBytes(connection_.Path()), before);
}

TEST_F(ServerSettingsTest, ClientServerOkWritesTheServerSectionAndTheNextShowingReadsItBack) {
  sys_.NetMode = 1;
  sys_.GoGlobal = true;
  // The typed host " DbHost " is stored trimmed and lower-cased. Drive index 2 is E:. USER and
  // PASSWORD are read back in a different case from what was typed. GoGlobal set to true still
  // gives GOGLOBAL=NO, and the LOCAL section keeps its old SYSDIR.
  ASSERT_TRUE(settings_.Accept({" DbHost ", 2, "ledora", "QANDIX"}, user_));
  EXPECT_TRUE(user_.messages.empty());
  EXPECT_EQ(Value("SERVER", "HOSTNAME"), "dbhost");
  // E:'s folder "/srv/share" joined with "\ledorazaimu\data" gives "/srv/share/ledorazaimu/data".
  EXPECT_EQ(Value("SERVER", "SYSDIR"), "/srv/share/ledorazaimu/data");
  EXPECT_EQ(Value("SERVER", "USER"), "LEDORA");
  EXPECT_EQ(Value("SERVER", "PASSWORD"), "qandix");
  EXPECT_EQ(Value("SERVER", "GOGLOBAL"), "NO");
  EXPECT_EQ(Value("LOCAL", "SYSDIR"), "/var/lib/orvane/ledorazaimu/data");

  // A fresh TSysInfo shows that Load takes everything from the file. DriveIndexOf finds E: again
  // from SYSDIR, DataPath is SYSDIR with the drive's folder removed, and other.SysDir is filled
  // in.
  TSysInfo other;
  TServerSettings reopened(connection_, other, kServerDir, ThreeDrives());
  const TServerSettingsFields shown = reopened.Load();
  EXPECT_EQ(shown.HostName, "dbhost");
  EXPECT_EQ(reopened.Drives()[shown.Drive].Name, "E:");
  EXPECT_EQ(reopened.DataPath(), "/ledorazaimu/data");
  EXPECT_EQ(other.SysDir, "/srv/share/ledorazaimu/data");
}

// In standalone mode the host is dropped from sys_ and from the LOCAL section. LOCAL SYSDIR comes
// from drive 0, the root, so it is the bare data path.
TEST_F(ServerSettingsTest, StandaloneOkStoresNoHost) {
  sys_.NetMode = 0;
  ASSERT_TRUE(settings_.Accept({"dbhost", 0, "LEDORA", "qandix"}, user_));
  EXPECT_EQ(sys_.HostName, "");
  EXPECT_EQ(Value("LOCAL", "HOSTNAME"), "");
  EXPECT_EQ(Value("LOCAL", "SYSDIR"), "/ledorazaimu/data");
}

// For each file that cannot be rewritten, Accept fails and its one message names the connection
// file's path.
TEST_F(ServerSettingsTest, SettingsThatCannotBeWrittenKeepTheDialogOpenWithTheReason) {
  const struct {
    std::string file;  // CP932 bytes
    const char* host;
  } cases[] = {
      {"[SERVER]\r\nUSER=\x82\r\n", "dbhost"},              // not CP932: never rewritten
      {"[SERVER]\r\nHOSTNAME=old\r\n", "db\xF0\x9F\x99\x82host"},  // no CP932 form
  };
  sys_.NetMode = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host);
    testkit::WriteFileBytes(connection_.Path(), c.file);
    user_.messages.clear();
    EXPECT_FALSE(settings_.Accept({c.host, 0, "LEDORA", "qandix"}, user_));
    ASSERT_EQ(user_.messages.size(), 1u);
    EXPECT_NE(user_.messages[0].text.find(connection_.Path().string()), std::string::npos);
    EXPECT_EQ(testkit::ReadFileBytes(connection_.Path()), c.file);
  }
}

// DriveIndexOf picks the drive whose folder is the longest prefix of sysDir, matched by whole path
// elements, and accepts backslashes. Empty, relative, unmatched and ".."-bearing paths fall back
// to index 0 (C:). For example, "/srv/shared" does not match "/srv/share", so D: ("/srv") wins.
TEST(ServerDrives, TheFolderOfSysDirMapsBackToTheDriveThatHoldsIt) {
  const auto drives = ThreeDrives();
  const struct {
    const char* sysDir;
    const char* drive;
  } cases[] = {
      {"/srv/ledorazaimu/data", "D:"},
      {"/srv/share/ledorazaimu/data", "E:"},    // the longest folder wins
      {"/srv/share", "E:"},
      {"/srv/shared/ledorazaimu/data", "D:"},   // whole path elements, not characters
      {"/srvx/data", "C:"},
      {"\\srv\\share\\data", "E:"},             // as the product writes it
      {"/srv/../etc/data", "C:"},
      {"", "C:"},
      {"relative/data", "C:"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(drives[DriveIndexOf(drives, c.sysDir)].Name, c.drive) << c.sysDir;
}

// ServerSysDir joins the drive's folder and the data path with slashes: it adds a missing leading
// separator and drops a trailing one. An empty data path gives the drive's folder itself, "/" for
// the root.
TEST(ServerDrives, TheDataFolderFollowsTheDriveFolder) {
  const auto drives = ThreeDrives();
  EXPECT_EQ(ServerSysDir(drives[0], "\\ledorazaimu\\data"), "/ledorazaimu/data");
  EXPECT_EQ(ServerSysDir(drives[1], "ledorazaimu\\data\\"), "/srv/ledorazaimu/data");
  EXPECT_EQ(ServerSysDir(drives[2], "\\経理 データ\\data"), "/srv/share/経理 データ/data");
  EXPECT_EQ(ServerSysDir(drives[0], ""), "/");
}

}  // namespace
}  // namespace suirei::app
