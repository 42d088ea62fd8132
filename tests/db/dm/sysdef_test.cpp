// The operator's settings, system records, logon entries, the era table, the rights on a data
// set and the list keys of a data folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dm_fixture.h"

namespace suirei::db::testing {
namespace {

using ::testing::IsEmpty;

// Fixture that opens the sample installation and connects the system database with
// fnAccDefConnected before each test. A failed connection stops the test in SetUp, so no test body
// runs without a logon.
class SysDefTest : public DmTest {
 protected:
  void SetUp() override {
    Open();
    ASSERT_TRUE(dm_->fnAccDefConnected("", true));
  }
};

// fnGetSysDef fills sys_ from the stored operator row. DataCheck comes back as 1 from the group's
// default, and the SYSREG query shows that this default was written back for operator 100009999.
// No transaction is left open and no message is shown.
TEST_F(SysDefTest, LogonLoadsTheOperatorsSettings) {
  ASSERT_TRUE(dm_->fnGetSysDef());
  EXPECT_TRUE(sys_.DataDir.ends_with("/data/0001")) << sys_.DataDir;
  EXPECT_EQ(sys_.AllFacilities, 0);
  EXPECT_EQ(sys_.DataCheck, 1) << "the group's default";
  EXPECT_EQ(sys_.ServerDataPlace, 0);
  EXPECT_EQ(QueryText(SysDb(), "SELECT STEXT FROM SYSREG WHERE OPCODE=100009999 AND "
                               "SCODE='データ破損チェック区'"),
            "1")
      << "stored for the group with its default";
  EXPECT_FALSE(dm_->IBTransactionDEF.IsActive());
  EXPECT_THAT(user_.messages, IsEmpty());
}

// Operator 100000012 has no stored row, so fnGetSysDef answers defaults: the font, width 1024, no
// data folder and sharing off. With both switches set, RESERVE4 reads 513, which is bits 512 and
// 1. Compared with the next test's 514, this puts era display at 512 and sharing at 1.
TEST_F(SysDefTest, NewOperatorGetsARowAndItsSwitchesAreKept) {
  sys_.OpCode = 100000012;
  ASSERT_TRUE(dm_->fnGetSysDef());
  EXPECT_EQ(dm_->SysDef.FontName, "ＭＳ Ｐゴシック");
  EXPECT_EQ(dm_->SysDef.MFWidth, 1024);
  EXPECT_EQ(sys_.DataDir, "");
  EXPECT_FALSE(dm_->SysDef.AutoShareData());

  dm_->SysDef.SetAutoShareData(true);
  dm_->SysDef.SetGengoDisplay(true);
  dm_->SysDef.MFLeft = 77;
  sys_.DataDir = DataFolder();
  ASSERT_TRUE(dm_->fnPutSysDef());
  EXPECT_EQ(QueryText(SysDb(), "SELECT RESERVE4 FROM SYSDEF WHERE OPCODE=100000012"), "513");

  TDM again({}, user_, sys_);
  // DataDir is cleared before the second logon, so the final check can only pass if fnGetSysDef
  // restores the folder from the stored row.
  sys_.DataDir.clear();
  ASSERT_TRUE(again.fnAccDefConnected("", true));
  ASSERT_TRUE(again.fnGetSysDef());
  EXPECT_TRUE(again.SysDef.AutoShareData());
  EXPECT_TRUE(again.SysDef.GengoDisplay());
  EXPECT_EQ(again.SysDef.MFLeft, 77);
  EXPECT_EQ(sys_.DataDir, DataFolder()) << "the data set chosen last";
  EXPECT_THAT(user_.messages, IsEmpty());
}

// -2147483647 sets the sign bit and the lowest bit of a 32-bit value. 514 sets bit 512 (era
// display) and bit 2, which is neither switch tested here, so AutoShareData stays false. After
// fnGetSysDef and fnPutSysDef both numbers must be stored unchanged.
TEST_F(SysDefTest, UnknownSwitchBitsSurviveARoundTrip) {
  ExecSql(SysDb(), "UPDATE SYSDEF SET RESERVE2=-2147483647, RESERVE4=514 WHERE OPCODE=100009999");
  ASSERT_TRUE(dm_->fnGetSysDef());
  EXPECT_TRUE(dm_->SysDef.Reserve2.Get(32));
  EXPECT_TRUE(dm_->SysDef.GengoDisplay());
  EXPECT_FALSE(dm_->SysDef.AutoShareData());
  ASSERT_TRUE(dm_->fnPutSysDef());
  EXPECT_EQ(QueryText(SysDb(), "SELECT RESERVE2 FROM SYSDEF WHERE OPCODE=100009999"),
            "-2147483647");
  EXPECT_EQ(QueryText(SysDb(), "SELECT RESERVE4 FROM SYSDEF WHERE OPCODE=100009999"), "514");
}

// Writing REC 10 twice shows that SetSysIni updates an existing record instead of failing on the
// duplicate. GetSysIni replaces the 99 planted in RESERVE5 with 0, and for a REC with no record it
// still succeeds with the fields zeroed. fnGetSysDef then splits the CR LF-separated KEY=value
// lines of SSTR into the contact fields and takes RESERVE1 as ContactValue1.
TEST_F(SysDefTest, SystemRecordsAndContactLines) {
  TSysIniRec contact;
  contact.REC = 10;
  contact.RESERVE1 = 7;
  contact.SSTR = "NAME=翠嶺事務所\r\nJYUSHO=東京都\r\nTEL=03-1111-2222";
  ASSERT_TRUE(dm_->SetSysIni(contact));
  contact.RESERVE2 = 8;
  ASSERT_TRUE(dm_->SetSysIni(contact)) << "an existing record is updated";

  TSysIniRec read;
  read.REC = 10;
  read.RESERVE5 = 99;
  ASSERT_TRUE(dm_->GetSysIni(read));
  EXPECT_EQ(read.RESERVE2, 8);
  EXPECT_EQ(read.RESERVE5, 0);

  TSysIniRec missing;
  missing.REC = 4711;
  missing.RESERVE1 = 5;
  ASSERT_TRUE(dm_->GetSysIni(missing));
  EXPECT_EQ(missing.RESERVE1, 0) << "zeroed when there is no record";

  ASSERT_TRUE(dm_->fnGetSysDef());
  EXPECT_EQ(dm_->SysDef.ContactName, "翠嶺事務所");
  EXPECT_EQ(dm_->SysDef.ContactJyusho, "東京都");
  EXPECT_EQ(dm_->SysDef.ContactTel, "03-1111-2222");
  EXPECT_EQ(dm_->SysDef.ContactValue1, 7);
}

// LoadGengo reads the GENGO table, and 令和 from 2019-05-01 comes first. With the table emptied, it
// loads the full BuiltInGengo list instead.
TEST_F(SysDefTest, EraTableFromTheDatabaseOrBuiltIn) {
  dm_->LoadGengo();
  ASSERT_FALSE(dm_->Gengo.empty());
  EXPECT_EQ(dm_->Gengo.front().Name, "令和");
  EXPECT_EQ(dm_->Gengo.front().StartYear, 2019);
  EXPECT_EQ(dm_->Gengo.front().StartDate,
            (Date{std::chrono::year{2019}, std::chrono::month{5}, std::chrono::day{1}}));

  ExecSql(SysDb(), "DELETE FROM GENGO");
  dm_->LoadGengo();
  ASSERT_EQ(dm_->Gengo.size(), BuiltInGengo().size());
  EXPECT_EQ(dm_->Gengo.front().Name, BuiltInGengo().front().Name);
}

// Only the row of operator 100009999 is removed. The other operator's entry stays, so LIST(OPCODE)
// yields a single code.
TEST_F(SysDefTest, LogonEntryIsRemoved) {
  ExecSql(SysDb(), "INSERT INTO LOGONUSERLIST (OPCODE, PCNAME) VALUES (100009999, 'PC1')");
  ExecSql(SysDb(), "INSERT INTO LOGONUSERLIST (OPCODE, PCNAME) VALUES (100000012, 'PC2')");
  dm_->DeleteLogonInfo();
  EXPECT_EQ(QueryText(SysDb(), "SELECT LIST(OPCODE) FROM LOGONUSERLIST"), "100000012");
}

// GetDataListKey reads the keys from the folder text. A DATA or cb_data segment, matched in either
// case and with either slash, is followed by a numeric REC and an optional numeric ROWNO. In
// "/x/data/data/0005" the first data is the marker, so the second "data" is no REC and 0005 lands
// in ROWNO. A non-numeric part such as "12a", a missing number or another parent folder all give
// 0.
TEST(DataListKeyTest, StandaloneKeysComeFromThePath) {
  struct Case {
    std::string folder;
    int rec, rowno;
  } cases[] = {
      {"/x/ledorazaimu/DATA/0012", 12, 0},
      {"/x/ledorazaimu/cb_data/0012/0003", 12, 3},
      {"\\x\\Data\\0007", 7, 0},
      {"/x/data/data/0005", 0, 5},  // the first DATA counts
      {"/x/other/0012", 0, 0},
      {"/x/data/12a", 0, 0},
      {"/x/data", 0, 0},
  };
  // A TDM over a fresh TSysInfo is never connected here, so each key shown must come from the path
  // text.
  testkit::RecordingUserPort user;
  TSysInfo sys;
  TDM dm({}, user, sys);
  for (const Case& c : cases) {
    const TDataListKey key = dm.GetDataListKey(c.folder);
    EXPECT_EQ(key.REC, c.rec) << c.folder;
    EXPECT_EQ(key.ROWNO, c.rowno) << c.folder;
  }
}

// With NetMode 1 the key is looked up by PASNAME in DATALIST. An upper-cased copy of the listed
// path still finds REC 1, so the lookup ignores letter case, while one extra character finds no
// row.
TEST_F(SysDefTest, ClientServerKeyComesFromTheList) {
  sys_.NetMode = 1;
  const std::string listed = QueryText(SysDb(), "SELECT PASNAME FROM DATALIST WHERE REC=1");
  std::string upper = listed;
  // The cast keeps toupper's argument in the unsigned char range for bytes above 0x7F, which
  // multibyte path text contains.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(dm_->GetDataListKey(upper).REC, 1);
  EXPECT_EQ(dm_->GetDataListKey(listed + "x").REC, 0);
}

// Plain fixture: each test calls Open itself, so it can add rows to the user database before
// connecting.
class PermissionTest : public DmTest {};

// The sample licenses operator 10 and gives it the company facility; 11 has neither. 12 gets
// only a licence and 13 only a facility here: each half alone is no right.
TEST_F(PermissionTest, OperatorNeedsALicenceAndAFacility) {
  Open();
  ExecSql(UserDb(), "INSERT INTO OPLICENSE (OPCODE) VALUES (100000012)");
  ExecSql(UserDb(), "INSERT INTO OPDEFSISETU (OPCODE, SCODE) VALUES (100000013, ' ')");
  ASSERT_TRUE(dm_->fnAccDatConnected("", "", false));
  struct Case {
    const char* name;
    int opCode, jobLevel, allFacilities;
    bool permitted;
  } cases[] = {
      {"an administrator", 100009999, 9, 0, true},
      {"licensed, with the company facility", 100000010, 1, 0, true},
      {"neither licence nor facility", 100000011, 1, 0, false},
      {"a licence without a facility", 100000012, 1, 0, false},
      {"a facility without a licence", 100000013, 1, 0, false},
      {"neither, but every facility is open", 100000011, 1, 1, true},
  };
  // All cases share one connection and set OpCode, JobLevel and AllFacilities before each call, so
  // HasDataPermission has to read them anew every time. JobLevel 9 is permitted, and AllFacilities
  // 1 permits operator 11 although it has neither a licence nor a facility.
  for (const Case& c : cases) {
    sys_.OpCode = c.opCode;
    sys_.JobLevel = c.jobLevel;
    sys_.AllFacilities = c.allFacilities;
    EXPECT_EQ(dm_->HasDataPermission(), c.permitted) << c.name;
  }
}

}  // namespace
}  // namespace suirei::db::testing
