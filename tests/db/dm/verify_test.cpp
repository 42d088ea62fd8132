// Validation of a user database and the marking of a damaged data set through the damage-check
// hook.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/run/data_check_hook.h"
#include "db/data_list/data_broken_mark.h"
#include "db/module/host_hooks.h"
#include "dm_fixture.h"
#include "fb_server.h"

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
  enum class Setup { kJapaneseFolder, kShiftJisBytesFolder, kServerOutOfReach, kHeaderOverwritten };
  // Prepares the data set REC 1 and answers the data folder to open.
  std::string Prepare(Setup setup) {
    switch (setup) {
      case Setup::kJapaneseFolder:
        return CopyDataSetTo("データ's 翠嶺");
      case Setup::kShiftJisBytesFolder:
        return CopyDataSetTo("\x83\x66\x81\x5B\x83\x5E");  // データ
      case Setup::kServerOutOfReach:
        sys_.NetMode = 1;
        sys_.HostName = "127.0.0.1/" + std::to_string(fb::testing::FreePort());
        break;
      case Setup::kHeaderOverwritten: {
        std::fstream out(UserDb(), std::ios::in | std::ios::out | std::ios::binary);
        const std::string garbage(2 * 4096, '\x5A');
        out.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
        break;
      }
    }
    return DataFolder();
  }
  // A copy of the data set in `root`/data/0001 of the scratch folder: the same list row.
  std::string CopyDataSetTo(const std::string& root) {
    const std::filesystem::path target = scratch_ / root / "data" / "0001";
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::copy(DataFolder(), target, std::filesystem::copy_options::recursive);
    return target.string();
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

// Only the engine's word that a file is damaged may mark a data set damaged: a data set marked
// for anything else is refused from then on, although nothing is wrong with it.
TEST_F(VerifyTest, OnlyRealDamageMarksADataSetDamaged) {
  struct Case {
    const char* name;
    Setup setup;
    bool opens, damaged;
  } cases[] = {
      {"folder named in Japanese, with a quote", Setup::kJapaneseFolder, true, false},
      {"folder name in Shift_JIS bytes, as unpacked from a Windows archive",
       Setup::kShiftJisBytesFolder, false, false},
      {"server out of reach", Setup::kServerOutOfReach, false, false},
      {"header page overwritten", Setup::kHeaderOverwritten, false, true},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sys_ = TSysInfo();
    Open("a_corporation", 1, "inst" + std::to_string(++run));
    sys_.DataCheck = 1;
    ASSERT_TRUE(dm_->fnAccDefConnected("", true));  // as after the logon
    app::InstallDataCheckHook(*dm_);
    const std::string folder = Prepare(c.setup);
    const std::filesystem::path ini = std::filesystem::path(folder) / "ldacc.ini";

    EXPECT_EQ(dm_->fnAccDatConnected("", folder, true), c.opens);
    if (c.opens) {
      EXPECT_TRUE(dm_->AccDatInConnection(1, "", true, folder)) << "the engine names it alike";
    }
    EXPECT_EQ(IniValue(ini, "DATASTS", "STATUS"), c.damaged ? "10" : c.opens ? "2" : "1");
    dm_->fnAccDatDisconnect(folder, c.opens, false);
    // The check as the data selection runs it on a data set it could not open.
    EXPECT_EQ(dm_->CheckDataBroken("", folder, true, false), c.damaged ? 0 : 1);
    EXPECT_EQ(IniValue(ini, "DATASTS", "STATUS"), c.damaged ? "10" : "1");
    EXPECT_EQ(DataStatus(), c.damaged ? "1" : "0");
    dm_.reset();
  }
}

}  // namespace
}  // namespace suirei::db::testing
