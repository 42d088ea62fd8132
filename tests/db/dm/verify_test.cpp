// Validation of a user database and the marking of a damaged data set through the damage-check
// hook.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "db/data_broken_mark.h"
#include "db/host_hooks.h"
#include "dm_fixture.h"

namespace suirei::db::testing {
namespace {

using ::testing::IsEmpty;

// Overwrites a stretch of pages in the last quarter of the file, where the data pages lie.
void Damage(const std::string& file) {
  std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
  out.seekp(static_cast<std::streamoff>(std::filesystem::file_size(file) * 3 / 4));
  const std::string garbage(4 * 4096, '\x5A');
  out.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
}

class VerifyTest : public DmTest {
 protected:
  // The program's damage check as start-up installs it: validate on this PC, mark on damage.
  void InstallHook() {
    ASSERT_TRUE(dm_->fnAccDefConnected("", true));  // as after the logon
    OnDataCheck() = [this](const std::string&, const std::string& folder, bool) {
      const bool sound = dm_->ValidateUserDatabase(3, "", folder + "/ldacc.fdb");
      if (!sound) MarkDataBroken(*dm_, folder);
      return sound ? 1 : 0;
    };
  }
  std::string DataStatus(int rec = 1) {
    return QueryText(SysDb(), "SELECT DATA_STATUS FROM DATALIST WHERE GROUPID=10000 AND REC=" +
                                std::to_string(rec));
  }
};

TEST_F(VerifyTest, SoundDatabasePassesAndStaysConnected) {
  Open();
  ASSERT_TRUE(dm_->fnAccDatConnected("", "", false));
  EXPECT_TRUE(dm_->ValidateUserDatabase(3, "", UserDb()));
  EXPECT_TRUE(dm_->IBDatabaseDAT.IsConnected()) << "reconnected after the validation";
}

TEST_F(VerifyTest, DamagedCopyIsReportedAndMarkedThroughTheHook) {
  Open();
  Damage(UserDb());
  EXPECT_FALSE(dm_->ValidateUserDatabase(3, "", UserDb()));

  InstallHook();
  EXPECT_EQ(dm_->CheckDataBroken("", "", true, true), 0);
  EXPECT_EQ(DataStatus(), "1");
  EXPECT_EQ(IniValue(InfoFile(), "DATASTS", "STATUS"), "10");
  EXPECT_EQ(IniValue(InfoFile(), "DATASTS", "OPCODE"), "100009999");
  EXPECT_THAT(user_.messages, IsEmpty()) << "quiet";
}

TEST_F(VerifyTest, CheckRunsOnlyWhenAskedFor) {
  Open();
  Damage(UserDb());
  InstallHook();
  sys_.DataCheck = 0;
  EXPECT_EQ(dm_->CheckDataBroken("", "", true, false), 1) << "the group switched it off";
  EXPECT_EQ(DataStatus(), "0");
  sys_.DataCheck = 1;
  EXPECT_EQ(dm_->CheckDataBroken("", "", true, false), 0);
  EXPECT_EQ(DataStatus(), "1");

  OnDataCheck() = nullptr;
  EXPECT_EQ(dm_->CheckDataBroken("", "", true, true), 1) << "no hook, no check";
}

TEST_F(VerifyTest, FileThatCannotBeOpenedCountsAsSound) {
  Open();
  // No such file: an I/O error says nothing about damage.
  EXPECT_TRUE(dm_->ValidateUserDatabase(3, "", (scratch_ / "none" / "ldacc.fdb").string()));
}

TEST_F(VerifyTest, MarkingStaysInTheOperatorsGroup) {
  Open();
  ASSERT_TRUE(dm_->fnAccDefConnected("", true));
  ExecSql(SysDb(),
          "INSERT INTO DATALIST (REC, GROUPID, PASNAME) VALUES (1, 20000, '/other/group/0001')");
  MarkDataBroken(*dm_, DataFolder());
  EXPECT_EQ(DataStatus(), "1");
  EXPECT_EQ(QueryText(SysDb(), "SELECT DATA_STATUS FROM DATALIST WHERE GROUPID=20000"), "0");
}

}  // namespace
}  // namespace suirei::db::testing
