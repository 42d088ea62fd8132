// The information of a data set: its file in standalone operation, the list's lock columns in
// client/server operation.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "db/data_list/data_infomation.h"
#include "db/data_list/data_list_rec.h"
#include "dm_fixture.h"

namespace suirei::db::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::IsEmpty;

// Each test starts from the data set that Open() sets up with no argument, so DataFolder() and
// InfoFile() name a folder whose information file is already there.
class DataInfomationTest : public DmTest {
 protected:
  void SetUp() override { Open(); }
};

// When the information file is missing, ReadIniFile opens the data set's database, fills the
// record from it and writes the file back. It then closes that connection again and shows no
// message.
TEST_F(DataInfomationTest, MissingFileIsWrittenByOpeningTheDataSetOnce) {
  const std::string original = testkit::ReadFileBytes(InfoFile());
  fs::remove(InfoFile());
  TDataInfomation info(*dm_);
  TDataInfomationRec rec;
  ASSERT_TRUE(info.ReadIniFile(DataFolder(), rec));
  EXPECT_EQ(rec.STATUS, 1);
  EXPECT_EQ(rec.SHOUGOU, "翠嶺工業株式会社");
  EXPECT_EQ(rec.VerMajor, 8);
  // Byte equality with the copy taken before the removal shows that the rewritten file matches the
  // one the fixture produced, including key order and line endings.
  EXPECT_EQ(testkit::ReadFileBytes(InfoFile()), original);
  EXPECT_FALSE(dm_->IBDatabaseDAT.IsConnected());
  EXPECT_THAT(user_.messages, IsEmpty());
}

// A data set on a network drive may be open on another computer: it is not opened here just
// to write its information file.
TEST_F(DataInfomationTest, OnANetworkDriveAMissingFileIsNotWrittenByOpening) {
  fs::remove(InfoFile());
  // ScopedEnv lists the data folder as a network drive only for this test. ReadIniFile still
  // succeeds, but it returns the initial record: STATUS 1 and an empty SHOUGOU. No file is left
  // behind.
  testkit::ScopedEnv network("SUIREI_NETWORK_DRIVES", DataFolder().c_str());
  TDataInfomation info(*dm_);
  TDataInfomationRec rec;
  ASSERT_TRUE(info.ReadIniFile(DataFolder(), rec));
  EXPECT_EQ(rec.STATUS, 1);
  EXPECT_EQ(rec.SHOUGOU, "") << "nothing was read from the database";
  EXPECT_FALSE(fs::exists(InfoFile()));
}

// The scratch folder holds no data set. ReadIniFile returns false but still resets the record, so
// the 7 set beforehand comes back as 1.
TEST_F(DataInfomationTest, FolderWithoutDataSetReadsNothing) {
  TDataInfomation info(*dm_);
  TDataInfomationRec rec;
  rec.STATUS = 7;
  EXPECT_FALSE(info.ReadIniFile(scratch_.path().string(), rec));
  EXPECT_EQ(rec.STATUS, 1) << "the initial record";
}

// Only SHOUGOU and VERSION1 are present. The missing STATUS and SHARE_STATUS read as 1, and
// DATALISTNAME falls back to SHOUGOU. "8.1.12" splits at its dots into VerMinor1 1 and VerMinor2
// 12.
TEST_F(DataInfomationTest, FileWithMissingKeysReadsTheirDefaults) {
  testkit::WriteFileBytes(InfoFile(), "[DATAINFO]\r\nSHOUGOU=X\r\nVERSION1=8.1.12\r\n");
  TDataInfomation info(*dm_);
  TDataInfomationRec rec;
  ASSERT_TRUE(info.ReadIniFile(DataFolder(), rec));
  EXPECT_EQ(rec.STATUS, 1);
  EXPECT_EQ(rec.SHARE_STATUS, 1);
  EXPECT_EQ(rec.DATALISTNAME, "X") << "the company name stands in for the entry name";
  EXPECT_EQ(rec.VerMinor1, 1);
  EXPECT_EQ(rec.VerMinor2, 12);
}

// The lock holder and the share holder are kept apart in DATASTS. Setting kStatusFree empties
// OPCODE but leaves SHARE_OPCODE, which SetShareStatus wrote, as it was.
TEST_F(DataInfomationTest, StatusKeepsItsHolder) {
  TDataInfomation info(*dm_);
  info.SetStatus(DataFolder(), kStatusDataLock);
  info.SetShareStatus(DataFolder(), 2);
  // kStatusDataLock is stored as "3". OPERATOR and SHARE_OPCODE come from the fixture's logged-in
  // operator, code 100009999.
  EXPECT_EQ(IniValue(InfoFile(), "DATASTS", "STATUS"), "3");
  EXPECT_EQ(IniValue(InfoFile(), "DATASTS", "OPERATOR"), "管理者");
  EXPECT_EQ(IniValue(InfoFile(), "DATASTS", "SHARE_OPCODE"), "100009999");
  info.SetStatus(DataFolder(), kStatusFree);
  EXPECT_EQ(IniValue(InfoFile(), "DATASTS", "STATUS"), "1");
  EXPECT_EQ(IniValue(InfoFile(), "DATASTS", "OPCODE"), "");
  EXPECT_EQ(IniValue(InfoFile(), "DATASTS", "SHARE_OPCODE"), "100009999") << "another holder";
}

// WriteIniFile caps DATALISTNAME at 40 bytes. If the 40th byte would be the first half of a
// double-byte character, the cut falls before it, leaving 39 bytes. Full-width spaces around the
// name are trimmed, and writing DATAINFO leaves DATASTS as it was.
TEST_F(DataInfomationTest, LongEntryNameIsCutBeforeAHalfCharacter) {
  TDataInfomation info(*dm_);
  TDataInfomationRec rec;
  // 39 single-byte characters, then a double-byte one whose first byte is the 40th.
  rec.DATALISTNAME = std::string(39, 'A') + "漢字";
  info.WriteIniFile(DataFolder(), "DATAINFO", rec);
  EXPECT_EQ(IniValue(InfoFile(), "DATAINFO", "DATALISTNAME"), std::string(39, 'A'));
  rec.DATALISTNAME = "　全角の空白で囲んだ名前　";
  info.WriteIniFile(DataFolder(), "DATAINFO", rec);
  EXPECT_EQ(IniValue(InfoFile(), "DATAINFO", "DATALISTNAME"), "全角の空白で囲んだ名前");
  EXPECT_EQ(IniValue(InfoFile(), "DATASTS", "STATUS"), "1") << "the other section stays";
}

// With NetMode 1 the file is neither read nor written. The status comes from the DATALOCK column
// of the list row whose PASNAME is the folder, and the connection is closed again afterwards.
TEST_F(DataInfomationTest, ClientServerModeAsksTheListAndWritesNothing) {
  sys_.NetMode = 1;
  sys_.HostName = "127.0.0.1";
  const std::string before = testkit::ReadFileBytes(InfoFile());
  TDataInfomation info(*dm_);
  TDataInfomationRec rec;
  rec.STATUS = 5;
  // Both the write with an empty section name and the kStatusBroken status must leave the file
  // bytes equal to the copy taken above.
  info.WriteIniFile(DataFolder(), "", rec);
  info.SetStatus(DataFolder(), kStatusBroken);
  EXPECT_EQ(testkit::ReadFileBytes(InfoFile()), before);

  const std::string listed = QueryText(SysDb(), "SELECT PASNAME FROM DATALIST WHERE REC=1");
  ASSERT_TRUE(info.ReadIniFile(listed, rec));
  EXPECT_EQ(rec.STATUS, kStatusFree);

  // A DATALOCK of 10 reads back as kStatusDataLock. OPCODE is built from group 10000 and operator
  // 10: 10000 × 10000 + 10 = 100000010. That operator's name comes with it.
  ExecSql(SysDb(), "UPDATE DATALIST SET DATALOCK=10 WHERE REC=1");
  ASSERT_TRUE(info.ReadIniFile(listed, rec));
  EXPECT_EQ(rec.STATUS, kStatusDataLock);
  EXPECT_EQ(rec.OPCODE, 100000010);
  EXPECT_EQ(rec.OPERATOR, "経理担当");
  EXPECT_EQ(rec.SHOUGOU, "翠嶺工業株式会社");
  EXPECT_FALSE(dm_->IBDatabaseDEF.IsConnected()) << "connected for the question only";
  EXPECT_THAT(user_.messages, IsEmpty());
}

// RefreshInfo rewrites the summary section from the database but leaves DATASTS alone. The data
// lock set first is still "3" with its operator, both after a named section and after an empty
// one.
TEST_F(DataInfomationTest, RefreshRewritesTheSummaryAndKeepsTheStatus) {
  TDataInfomation info(*dm_);
  info.SetStatus(DataFolder(), kStatusDataLock);
  // The doubled quote is only SQL escaping. The stored value has a single apostrophe, which must
  // reach the ini value unchanged.
  ExecSql(UserDb(), "UPDATE ACCDEF1 SET SHOUGOU='株式会社 新しい''商号' WHERE REC=1");
  ASSERT_TRUE(info.RefreshInfo(DataFolder(), "DATAINFO"));
  EXPECT_EQ(IniValue(InfoFile(), "DATAINFO", "SHOUGOU"), "株式会社 新しい'商号");
  EXPECT_EQ(IniValue(InfoFile(), "DATASTS", "STATUS"), "3");
  ASSERT_TRUE(info.RefreshInfo(DataFolder(), ""));
  EXPECT_EQ(IniValue(InfoFile(), "DATASTS", "STATUS"), "3") << "the status is the file's own";
  EXPECT_EQ(IniValue(InfoFile(), "DATASTS", "OPERATOR"), "管理者");
  EXPECT_FALSE(dm_->IBDatabaseDAT.IsConnected()) << "opened for the refresh only";
  EXPECT_THAT(user_.messages, IsEmpty());
}

// UpdateDataInfomation copies ENTTEXT, cut by the same 40-byte rule, and DATALOCK from a list
// record into row 1 of ACCDEF1. Whether it succeeds or fails, the connection ends up closed.
TEST_F(DataInfomationTest, EntryNameAndLockGoBackToTheDataSet) {
  TDataInfomation info(*dm_);
  TDataListRec rec;
  // 39 single-byte characters, then a double-byte one whose first byte is the 40th.
  rec.ENTTEXT = std::string(39, 'A') + "漢字";
  rec.DATALOCK = 10;
  ASSERT_TRUE(info.UpdateDataInfomation("", DataFolder(), rec));
  EXPECT_EQ(QueryText(UserDb(), "SELECT ENTTEXT FROM ACCDEF1 WHERE REC=1"), std::string(39, 'A'));
  EXPECT_EQ(QueryText(UserDb(), "SELECT DATALOCK FROM ACCDEF1 WHERE REC=1"), "10");
  EXPECT_FALSE(dm_->IBDatabaseDAT.IsConnected());

  // The exception and the BEFORE UPDATE trigger make every later update of ACCDEF1 fail inside the
  // engine. The call then returns false, shows one message and logs the context
  // "TDM.UpdateDataInfomation".
  ExecSql(UserDb(), "CREATE EXCEPTION E_ACCDEF_REFUSED 'refused'");
  ExecSql(UserDb(), "CREATE TRIGGER T_ACCDEF_REFUSED FOR ACCDEF1 BEFORE UPDATE AS BEGIN "
                    "EXCEPTION E_ACCDEF_REFUSED; END");
  EXPECT_FALSE(info.UpdateDataInfomation("", DataFolder(), rec));
  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_THAT(user_.messages[0].text, ::testing::StartsWith("データ情報の更新に失敗しました。"));
  EXPECT_THAT(testkit::ReadFileBytes(layout_->logDir / "ErrFbAccess.txt"),
              ::testing::HasSubstr("Error=TDM.UpdateDataInfomation ["));
  EXPECT_FALSE(dm_->IBDatabaseDAT.IsConnected());
}

// The medical sample: operator 30 may handle every facility, 31 one of three, 32 none.
class IsUseDataTest : public DmTest {
 protected:
  // The c_medical sample, unlike the default one, limits operators by facility, as described
  // above.
  void SetUp() override { Open("c_medical"); }
};

TEST_F(IsUseDataTest, OnlyAnOperatorWithEveryFacilityMayUseTheDataSet) {
  const std::string refusal =
      "このデータを扱う権限がありません。\r\r権限を付与するには、管理者でログインし「オペレータ"
      "登録」より[選択中のデータを処理します]にチェックを入れて下さい。";
  struct Case {
    int allFacilities, opCode, jobLevel;
    bool permitted;
  };
  // IsUseData refuses operators 31 and 32 with one Warning carrying the fixed text. Operator 30,
  // operator 100009999 at job level 9, and any operator once AllFacilities is 1 are let through
  // silently.
  for (const Case& c : std::vector<Case>{{0, 100000030, 1, true},
                                         {0, 100000031, 1, false},
                                         {0, 100000032, 1, false},
                                         {0, 100009999, 9, true},
                                         {1, 100000032, 1, true}}) {
    sys_.AllFacilities = c.allFacilities;
    sys_.OpCode = c.opCode;
    sys_.JobLevel = c.jobLevel;
    user_.messages.clear();
    TDataInfomation info(*dm_);
    EXPECT_EQ(info.IsUseData(DataFolder()), c.permitted) << c.opCode;
    if (c.permitted) {
      EXPECT_THAT(user_.messages, IsEmpty()) << c.opCode;
    } else {
      ASSERT_EQ(user_.messages.size(), 1u) << c.opCode;
      EXPECT_EQ(user_.messages[0].text, refusal);
      EXPECT_EQ(user_.messages[0].kind, MessageKind::Warning);
    }
    // Every check, whether refused or not, must leave the data set's connection closed.
    EXPECT_FALSE(dm_->IBDatabaseDAT.IsConnected()) << c.opCode;
  }
  sys_.AllFacilities = 0;
  sys_.OpCode = 100000032;
  TDataInfomation info(*dm_);
  // A folder without a data set has nothing to restrict, so even operator 32 is let through.
  EXPECT_TRUE(info.IsUseData(scratch_.path().string())) << "a folder without a data set";
}

// Codes 1, 2 and 10 have names of their own, and 11, past the named codes, gets the fallback name.
TEST(DataStatusNameTest, NamesShownToTheUser) {
  EXPECT_EQ(DataStatusName(1), "－");
  EXPECT_EQ(DataStatusName(2), "使用中");
  EXPECT_EQ(DataStatusName(10), "破損");
  EXPECT_EQ(DataStatusName(11), "状態不明");
}

}  // namespace
}  // namespace suirei::db::testing
