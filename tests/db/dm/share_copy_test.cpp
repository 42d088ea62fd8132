// Working copies of a shared-server data set: taken and given back with the holder marks of
// both information files, refused when the shared copy is damaged or held, and never a
// half-copied database.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <filesystem>

#include "db/data_list/data_infomation.h"
#include "dm_fixture.h"

namespace suirei::db::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testkit::ReadFileBytes;
using testkit::WriteFileBytes;

// SetUp leaves a free shared copy: STATUS 1 and SHARE_STATUS 1 beside a small database; shared_
// and local_ are folders under the scratch area.
class ShareCopyTest : public DmTest {
 protected:
  void SetUp() override {
    Open();
    WriteFileBytes(shared_ / "ldacc.fdb", "shared database");
    WriteFileBytes(shared_ / "ldacc.ini", "[DATASTS]\r\nSTATUS=1\r\nSHARE_STATUS=1\r\n");
  }
  std::string Shared() const { return shared_.string(); }
  std::string Local() const { return local_.string(); }
  std::string Value(const fs::path& folder, const char* key) const {
    return IniValue(folder / "ldacc.ini", "DATASTS", key);
  }

  fs::path shared_ = scratch_ / "share" / "sv0001";
  fs::path local_ = scratch_ / "local" / "0003";
};

TEST_F(ShareCopyTest, ATakenCopyIsMarkedOnBothSidesAndGivenBackFree) {
  TDataInfomation info(*dm_);
  // Taking returns 1 and marks both information files SHARE_STATUS 2 with this run's operator
  // code; giving back returns 1, sets SHARE_STATUS 1 and empties SHARE_OPCODE on both sides.
  EXPECT_EQ(info.CopyFromShare(Shared(), Local(), true), 1);
  EXPECT_EQ(ReadFileBytes(local_ / "ldacc.fdb"), "shared database");
  for (const fs::path& folder : {shared_, local_}) {
    SCOPED_TRACE(folder.string());
    EXPECT_EQ(Value(folder, "STATUS"), "1");
    EXPECT_EQ(Value(folder, "SHARE_STATUS"), "2");
    EXPECT_EQ(Value(folder, "SHARE_OPCODE"), std::to_string(sys_.OpCode));
  }

  WriteFileBytes(local_ / "ldacc.fdb", "worked on");
  EXPECT_EQ(info.CopyToShare(Shared(), Local(), true), 1);
  EXPECT_EQ(ReadFileBytes(shared_ / "ldacc.fdb"), "worked on");
  for (const fs::path& folder : {shared_, local_}) {
    SCOPED_TRACE(folder.string());
    EXPECT_EQ(Value(folder, "STATUS"), "1");
    EXPECT_EQ(Value(folder, "SHARE_STATUS"), "1");
    EXPECT_EQ(Value(folder, "SHARE_OPCODE"), "");
  }
  EXPECT_THAT(user_.messages, IsEmpty());
}

TEST_F(ShareCopyTest, ADamagedHeldOrMissingSharedCopyIsRefused) {
  struct Case {
    const char* name;
    std::string sharedIni;  // "" removes the shared folder
    bool quiet;
    int answer;
    const char* raised;  // the error's text when not quiet, "" for none
    bool copied;
  } cases[] = {
      {"damaged, quiet", "[DATASTS]\r\nSTATUS=10\r\n", true, -1, "", false},
      {"damaged", "[DATASTS]\r\nSTATUS=10\r\n", false, 0,
       "共有サーバー上のデータが破損しているため、共有データの取得を中止します。", false},
      {"held by another operator",
       "[DATASTS]\r\nSTATUS=1\r\nSHARE_STATUS=2\r\nSHARE_OPCODE=100000010\r\n", true, -1, "",
       true},
      {"missing, quiet", "", true, 0, "", false},
      {"missing", "", false, 0, "共有サーバー上のデータ領域が削除された可能性があります。", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The local folder is cleared every round so "copied" reflects this case only, and the shared
    // database is written back at the end because the missing cases remove the whole folder.
    fs::remove_all(local_);
    if (c.sharedIni.empty()) {
      fs::remove_all(shared_);
    } else {
      WriteFileBytes(shared_ / "ldacc.ini", c.sharedIni);
    }
    TDataInfomation info(*dm_);
    if (*c.raised != '\0') {
      try {
        info.CopyFromShare(Shared(), Local(), c.quiet);
        ADD_FAILURE() << "nothing raised";
      } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), HasSubstr(c.raised));
      }
    } else {
      EXPECT_EQ(info.CopyFromShare(Shared(), Local(), c.quiet), c.answer);
    }
    EXPECT_EQ(fs::exists(local_ / "ldacc.fdb"), c.copied);
    if (!c.sharedIni.empty()) {
      // The shared information file must come through byte for byte, holder marks included.
      EXPECT_EQ(ReadFileBytes(shared_ / "ldacc.ini"), c.sharedIni);
    }
    WriteFileBytes(shared_ / "ldacc.fdb", "shared database");
  }
}

TEST_F(ShareCopyTest, GivingBackToAVanishedAreaCreatesItAgain) {
  WriteFileBytes(local_ / "ldacc.fdb", "worked on");
  fs::remove_all(shared_);
  TDataInfomation info(*dm_);
  // The vanished shared folder is created again and filled, with one message saying the area may
  // have been removed.
  EXPECT_EQ(info.CopyToShare(Shared(), Local(), false), 1);
  EXPECT_EQ(ReadFileBytes(shared_ / "ldacc.fdb"), "worked on");
  EXPECT_EQ(Value(shared_, "STATUS"), "1");
  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_THAT(user_.messages[0].text, HasSubstr("共有サーバー上のデータ領域が削除された可能性があります。"));
}

TEST_F(ShareCopyTest, ACopyThatFailsHalfWayLeavesTheEarlierDatabase) {
  fs::create_directories(local_);
  // A 64 KiB file system under the local folder cannot take the 131072-byte (128 << 10) shared
  // database, so the copy fails part way; the Unmount destructor detaches it even when an
  // expectation fails.
  if (::mount("tmpfs", local_.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "mounting a file system needs root";
  struct Unmount {
    fs::path at;
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{local_};
  WriteFileBytes(local_ / "ldacc.fdb", "earlier database");
  WriteFileBytes(shared_ / "ldacc.fdb", std::string(128 << 10, 'x'));
  TDataInfomation info(*dm_);
  // The failed copy returns 0, keeps the earlier local database whole, reports the copy failure
  // and leaves the shared STATUS at 1.
  EXPECT_EQ(info.CopyFromShare(Shared(), Local(), true), 0);
  EXPECT_EQ(ReadFileBytes(local_ / "ldacc.fdb"), "earlier database");
  ASSERT_FALSE(user_.messages.empty());
  EXPECT_THAT(user_.messages[0].text, HasSubstr("ファイルの複写・移動に失敗しました。"));
  EXPECT_EQ(Value(shared_, "STATUS"), "1") << "not left marked as being copied";
}

}  // namespace
}  // namespace suirei::db::testing
