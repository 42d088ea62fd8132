// Opening and closing the system and user databases, and what that writes into the data set's
// information file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "db/fb/fb_error.h"
#include "db/module/host_hooks.h"
#include "dm_fixture.h"
#include "fb_server.h"

namespace suirei::db::testing {
namespace {

using ::testing::IsEmpty;

TEST(DatabaseNameTest, HostFormOnlyForARemoteHostInClientServerMode) {
  struct Case {
    int netMode;
    std::string host;
    std::string expected;
  } cases[] = {
      {0, "", "/srv/data/ldaccdef.fdb"},
      {0, "dbhost", "/srv/data/ldaccdef.fdb"},  // standalone never names a host
      {1, "dbhost", "dbhost:/srv/data/ldaccdef.fdb"},
      {2, "dbhost", "dbhost:/srv/data/ldaccdef.fdb"},
      {1, "127.0.0.1", "/srv/data/ldaccdef.fdb"},  // this PC: the local path form
      {1, "127.0.0.1/3051", "127.0.0.1/3051:/srv/data/ldaccdef.fdb"},
  };
  // One recording port serves every case; only NetMode changes between the TDM objects built here.
  testkit::RecordingUserPort user;
  for (const Case& c : cases) {
    TSysInfo sys;
    sys.NetMode = c.netMode;
    TDM dm({}, user, sys);
    EXPECT_EQ(dm.DatabaseName(c.host, "/srv/data", "ldaccdef.fdb"), c.expected)
        << c.netMode << " " << c.host;
    EXPECT_EQ(dm.DatabaseName(c.host, "\\srv\\data\\", "ldaccdef.fdb"), c.expected)
        << "product-style folder";
  }
}

class ConnectTest : public DmTest {};

// An unchanged Generation after the second call shows that it returned without reconnecting, even
// though the changed settings would now fail to connect.
TEST_F(ConnectTest, SystemDatabaseConnectsOnceAndThenAnswersAtOnce) {
  Open();
  ASSERT_TRUE(dm_->fnAccDefConnected("", true));
  const unsigned generation = dm_->IBDatabaseDEF.Generation();
  // Settings that would no longer connect are not even looked at while connected.
  sys_.SysDir = "/nonexistent";
  sys_.NetMode = 1;
  EXPECT_TRUE(dm_->fnAccDefConnected("nohost.invalid", true));
  EXPECT_EQ(dm_->IBDatabaseDEF.Generation(), generation);
  EXPECT_EQ(dm_->IBDatabaseDEF.Database(), SysDb());
  EXPECT_THAT(user_.messages, IsEmpty());
}

TEST_F(ConnectTest, LocalHostInClientServerModeOpensTheFileDirectly) {
  Open();
  sys_.NetMode = 1;
  sys_.HostName = "127.0.0.1";
  ASSERT_TRUE(dm_->fnAccDefConnected("", true));
  EXPECT_EQ(dm_->IBDatabaseDEF.Database(), SysDb());
  ASSERT_TRUE(dm_->fnAccDatConnected("", "", false));
  EXPECT_EQ(dm_->IBDatabaseDAT.Database(), UserDb());
}

// The second argument chooses how a failure shows. With true, the call shows one error message and
// returns false; with false, it throws FbError and shows nothing.
TEST_F(ConnectTest, SystemDatabaseFailureIsReportedOrRaised) {
  Open();
  sys_.SysDir = (scratch_ / "missing").string();
  EXPECT_FALSE(dm_->fnAccDefConnected("", true));
  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_EQ(user_.messages[0].kind, MessageKind::Error);
  EXPECT_EQ(user_.messages[0].text.rfind("システムデータベースの接続処理に失敗しました。\r\r[詳細情報]\r", 0), 0u)
      << user_.messages[0].text;

  user_.messages.clear();
  EXPECT_THROW(dm_->fnAccDefConnected("", false), fb::FbError);
  EXPECT_THAT(user_.messages, IsEmpty());
}

// Unlike the system database, a second fnAccDatConnected connects anew. Connecting with marking
// writes STATUS 2 and the operator into DATASTS, and the release restores the file byte for byte.
TEST_F(ConnectTest, UserDatabaseReconnectsAndMarksTheDataSetInUse) {
  Open();
  const std::string original = testkit::ReadFileBytes(InfoFile());
  ASSERT_TRUE(dm_->fnAccDatConnected("", "", true));
  const unsigned first = dm_->IBDatabaseDAT.Generation();
  ASSERT_TRUE(dm_->fnAccDatConnected("", "", true));
  EXPECT_NE(dm_->IBDatabaseDAT.Generation(), first) << "a second call connects anew";
  EXPECT_TRUE(dm_->HasUserDatabaseParams());

  EXPECT_EQ(IniValue(InfoFile(), "DATASTS", "STATUS"), "2");
  EXPECT_EQ(IniValue(InfoFile(), "DATASTS", "OPCODE"), "100009999");
  EXPECT_EQ(IniValue(InfoFile(), "DATASTS", "OPERATOR"), "管理者");

  EXPECT_TRUE(dm_->fnAccDatDisconnect("", true, false));
  EXPECT_FALSE(dm_->IBDatabaseDAT.IsConnected());
  EXPECT_FALSE(dm_->HasUserDatabaseParams());
  // Released, the file says what the builder wrote: the summary read back from the database
  // matches the one made from the description, key for key.
  EXPECT_EQ(testkit::ReadFileBytes(InfoFile()), original);
  EXPECT_THAT(user_.messages, IsEmpty());
}

// With marking off, connecting and releasing leave the file's bytes unchanged.
TEST_F(ConnectTest, OpeningWithoutMarkingLeavesTheInformationFileAlone) {
  Open();
  const std::string original = testkit::ReadFileBytes(InfoFile());
  ASSERT_TRUE(dm_->fnAccDatConnected("", "", false));
  EXPECT_TRUE(dm_->fnAccDatDisconnect("", false, false));
  EXPECT_EQ(testkit::ReadFileBytes(InfoFile()), original);
}

// The SHARE_ keys and UPDATE_LOCK written before connecting survive the connect and the release,
// which rewrite STATUS and the DATAINFO summary.
TEST_F(ConnectTest, ShareStatusSurvivesOpeningAndClosing) {
  Open();
  testkit::WriteFileBytes(
      InfoFile(), "[DATASTS]\r\nSTATUS=1\r\nSHARE_STATUS=2\r\nSHARE_OPCODE=100000012\r\n"
                  "SHARE_OPERATOR=\x8c\x6f\x97\x9d\r\nUPDATE_LOCK=1\r\n");  // 経理
  ASSERT_TRUE(dm_->fnAccDatConnected("", "", true));
  dm_->fnAccDatDisconnect("", true, false);
  EXPECT_EQ(IniValue(InfoFile(), "DATASTS", "STATUS"), "1");
  EXPECT_EQ(IniValue(InfoFile(), "DATASTS", "SHARE_STATUS"), "2");
  EXPECT_EQ(IniValue(InfoFile(), "DATASTS", "SHARE_OPERATOR"), "経理");
  EXPECT_EQ(IniValue(InfoFile(), "DATASTS", "UPDATE_LOCK"), "1");
  EXPECT_EQ(IniValue(InfoFile(), "DATAINFO", "SHOUGOU"), "翠嶺工業株式会社");
}

// A second drop of the same database fails and reports once, so a missing file is reported to the
// user.
TEST_F(ConnectTest, DroppingAUserDatabaseRemovesItsFile) {
  Open();
  ASSERT_TRUE(std::filesystem::exists(UserDb()));
  EXPECT_TRUE(dm_->AccDatDropDatabase("", ""));
  EXPECT_FALSE(std::filesystem::exists(UserDb()));
  EXPECT_FALSE(dm_->AccDatDropDatabase("", ""));
  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_EQ(user_.messages[0].text.rfind(
                "ユーザーデータベースの削除処理に失敗しました。\r接続パスを確認して下さい。", 0),
            0u);
}

// A missing file-manager database returns false and shows the user no message.
TEST_F(ConnectTest, FileManagerDatabaseFailsSilently) {
  Open();  // the installation has no file-manager database
  EXPECT_FALSE(dm_->fnFileManConnected(""));
  EXPECT_THAT(user_.messages, IsEmpty());
}

// The hook records its calls; the data check is on for the whole group.
class DamageCheckCalls : public ConnectTest {
 protected:
  // Sets DataCheck to 1 and replaces the data-check hook with one that records the folder, quiet
  // or loud, and the host, then returns 1.
  void SetUp() override {
    Open();
    sys_.DataCheck = 1;
    OnDataCheck() = [this](const std::string& host, const std::string& folder, bool quiet) {
      calls.push_back(folder + (quiet ? " quiet" : " loud") + (host.empty() ? "" : " " + host));
      return 1;
    };
  }
  std::vector<std::string> calls;
};

// A folder without the file fails with error code 335544344 and never calls the hook.
TEST_F(DamageCheckCalls, MissingFileIsNotCheckedForDamage) {
  const std::string folder = (scratch_ / "gone").string();
  EXPECT_FALSE(dm_->fnAccDatConnected("", folder, true));
  EXPECT_THAT(calls, IsEmpty());
  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_EQ(user_.messages[0].text.rfind(
                "ユーザーデータベースの接続処理に失敗しました。\rDBファイルが削除、破損 または "
                "使用中の可能性がありますので接続パスを確認して下さい。\r\r[詳細情報]\rIBXエラーコード:335544344\r",
                0),
            0u)
      << user_.messages[0].text;
}

// 64 KiB of 'x' is not a database, so the connection fails and the hook runs once, quietly and
// with no host. With DataCheck 0 the same failure skips the hook.
TEST_F(DamageCheckCalls, UnreadableFileIsCheckedQuietly) {
  const std::string folder = (scratch_ / "garbage").string();
  testkit::WriteFileBytes(scratch_ / "garbage" / "ldacc.fdb", std::string(64 * 1024, 'x'));
  EXPECT_FALSE(dm_->fnAccDatConnected("", folder, true));
  EXPECT_THAT(calls, ::testing::ElementsAre(folder + " quiet"));

  calls.clear();
  sys_.DataCheck = 0;  // the group switched the check off
  EXPECT_FALSE(dm_->fnAccDatConnected("", folder, true));
  EXPECT_THAT(calls, IsEmpty());
}

// Two failures where the file was never reached are shown: a folder name the engine cannot take,
// and a port with no server. Neither calls the hook.
TEST_F(DamageCheckCalls, FileThatCouldNotBeReachedIsNotCheckedForDamage) {
  // A validation could not reach the file either; it would only take time.
  const std::string shiftJisFolder = (scratch_ / "\x83\x66\x81\x5B\x83\x5E").string();  // データ
  std::filesystem::copy(DataFolder(), shiftJisFolder, std::filesystem::copy_options::recursive);
  EXPECT_FALSE(dm_->fnAccDatConnected("", shiftJisFolder, true)) << "a name the engine cannot take";

  sys_.NetMode = 1;
  sys_.HostName = "127.0.0.1/" + std::to_string(fb::testing::FreePort());
  EXPECT_FALSE(dm_->fnAccDatConnected("", "", true)) << "no server";
  EXPECT_THAT(calls, IsEmpty());
}

}  // namespace
}  // namespace suirei::db::testing
