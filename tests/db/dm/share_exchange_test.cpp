// Taking a shared data set's working copy and giving it back through the list control: the
// list rows and both information files follow every step, a damaged or held copy is refused
// with its box, and a consolidated parent travels with its members.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <filesystem>
#include <memory>
#include <string>

#include "db/data_list/data_sentaku_list_ctl.h"
#include "db/shared_data/share_claim.h"
#include "dm_fixture.h"
#include "platform/host.h"

namespace suirei::db::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using testkit::ReadFileBytes;
using testkit::WriteFileBytes;

// REC 2 a plain shared data set, REC 3 a consolidated parent, REC 4 a data set in a folder with
// Japanese characters and quotes; their working copies lie in the system folder's "0002" ...
constexpr const char* kDescription = R"({
  "list_rows": {
    "DATALIST": {
      "columns": ["REC", "ENTTEXT", "SHOUGOU", "PASNAME", "NETDRIVE", "KYOYULOCK", "GASSAN"],
      "rows": [
        [1, "翠嶺商事", "翠嶺商事株式会社", "{SYSDIR}/0001", 0, 0, 0],
        [2, "共有分", "共有分", "{SYSDIR}/share/sv0001", 1, 0, 0],
        [3, "連結", "連結", "{SYSDIR}/share/sv0002", 1, 0, 1],
        [4, "引用分", "", "{SYSDIR}/共有 \"引用\" 'x'/sv0004", 1, 0, 0]
      ]
    }
  }
})";

constexpr const char* kFreeIni =
    "[DATASTS]\r\nSTATUS=1\r\nSHARE_STATUS=1\r\n[DATAINFO]\r\nDATALISTNAME=Shared\r\n"
    "SHOUGOU=Shared Ltd\r\nNENDO=12\r\n";
constexpr const char* kParentIni =
    "[DATASTS]\r\nSTATUS=1\r\nSHARE_STATUS=1\r\n[DATAINFO]\r\nDATALISTNAME=Group\r\n"
    "SHOUGOU=Group Ltd\r\nGASSANKBN=1\r\n";

std::string MemberIni(const std::string& name, int status = 1) {
  return "[DATASTS]\r\nSTATUS=" + std::to_string(status) +
         "\r\nSHARE_STATUS=1\r\n[DATAINFO]\r\nDATALISTNAME=" + name + "\r\n";
}

class ShareExchangeTest : public DmTest {
 protected:
  void SetUp() override {
    OpenDescription("share-exchange", kDescription);
    ASSERT_TRUE(dm_->fnAccDefConnected("", true));
    list_ = std::make_unique<TDataSentakuListCtl>(*dm_);
    WriteFileBytes(Shared(2) / "ldacc.fdb", "shared database");
    WriteFileBytes(Shared(2) / "ldacc.ini", kFreeIni);
  }

  fs::path Shared(int rec) const {
    if (rec == 4) return layout_->sysDir / "共有 \"引用\" 'x'" / "sv0004";
    return layout_->sysDir / "share" / ("sv000" + std::to_string(rec - 1));
  }
  fs::path Local(int rec) const { return layout_->sysDir / ("000" + std::to_string(rec)); }

  TDataSentakuRec Record(int rec) {
    TDataSentakuRec record;
    EXPECT_TRUE(list_->GetFolderDataListRecord(Local(rec).string(), record));
    return record;
  }
  std::string Column(int rec, const char* column) const {
    return QueryText(SysDb(), std::string("SELECT ") + column +
                                  " FROM DATALIST WHERE GROUPID=10000 AND REC=" +
                                  std::to_string(rec));
  }
  // "ROWNO:ENTTEXT:KYOYULOCK" of the parent's member rows.
  std::string Members(int rec) const {
    return QueryText(SysDb(),
                     "SELECT LIST(ROWNO || ':' || ENTTEXT || ':' || KYOYULOCK, ' ') FROM (SELECT "
                     "* FROM CHILD_DATALIST WHERE GROUPID=10000 AND REC=" +
                         std::to_string(rec) + " ORDER BY ROWNO)");
  }
  std::string Share(const fs::path& folder, const char* key = "SHARE_STATUS") const {
    return IniValue(folder / "ldacc.ini", "DATASTS", key);
  }
  std::string Messages() const {
    std::string all;
    for (const auto& message : user_.messages) all += message.text + "\n";
    return all;
  }

  std::unique_ptr<TDataSentakuListCtl> list_;
};

TEST_F(ShareExchangeTest, AReceivedCopyIsTakenOnBothSidesAndGivenBackWithItsWork) {
  struct Case {
    int rec;
    const char* ini;
    const char* name;  // ENTTEXT and SHOUGOU after receiving
    const char* shougou;
  } cases[] = {
      {2, kFreeIni, "Shared", "Shared Ltd"},
      // Names missing from the information keep the row's entry name.
      {4, "[DATASTS]\r\nSTATUS=1\r\nSHARE_STATUS=1\r\n", "引用分", "引用分"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rec);
    user_.messages.clear();
    WriteFileBytes(Shared(c.rec) / "ldacc.fdb", "shared database");
    WriteFileBytes(Shared(c.rec) / "ldacc.ini", c.ini);
    TDataSentakuRec rec = Record(c.rec);
    EXPECT_EQ(list_->ReceiveShareData(rec, true), 1);
    EXPECT_EQ(ReadFileBytes(Local(c.rec) / "ldacc.fdb"), "shared database");
    EXPECT_EQ(Column(c.rec, "KYOYULOCK"), "1");
    EXPECT_EQ(Column(c.rec, "ENTTEXT"), c.name) << "the row follows the shared information";
    EXPECT_EQ(Column(c.rec, "SHOUGOU"), c.shougou);
    for (const fs::path& folder : {Shared(c.rec), Local(c.rec)}) {
      SCOPED_TRACE(folder.string());
      EXPECT_EQ(Share(folder), "2");
      EXPECT_EQ(Share(folder, "SHARE_OPCODE"), std::to_string(sys_.OpCode));
    }

    WriteFileBytes(Local(c.rec) / "ldacc.fdb", "worked on");
    // A data set below a shared folder that is not consolidated is none of its members.
    WriteFileBytes(Shared(c.rec) / "0009" / "ldacc.fdb", "another data set");
    rec = Record(c.rec);
    EXPECT_EQ(rec.KYOYULOCK, 1);
    EXPECT_EQ(list_->SendShareData(rec, true), 1);
    EXPECT_EQ(ReadFileBytes(Shared(c.rec) / "ldacc.fdb"), "worked on");
    EXPECT_EQ(ReadFileBytes(Shared(c.rec) / "0009" / "ldacc.fdb"), "another data set");
    EXPECT_EQ(Column(c.rec, "KYOYULOCK"), "0");
    for (const fs::path& folder : {Shared(c.rec), Local(c.rec)}) {
      SCOPED_TRACE(folder.string());
      EXPECT_EQ(Share(folder), "1");
      EXPECT_EQ(Share(folder, "STATUS"), "1");
    }
    EXPECT_THAT(Messages(), IsEmpty());
  }
}

TEST_F(ShareExchangeTest, ADamagedHeldOrUnreachableSharedCopyIsNotTaken) {
  struct Case {
    const char* name;
    std::string sharedIni;  // "" removes the shared folder
    bool quiet;
    int answer;
    std::vector<std::string> shown;  // parts of the one message, none for no message
    bool copied;
  } cases[] = {
      {"damaged, quiet", "[DATASTS]\r\nSTATUS=10\r\nSHARE_STATUS=1\r\n", true, -1,
       {"共有サーバー上のデータが破損しているため", "【データフォルダ】", "【オペレータ名】"},
       false},
      {"held by another operator, quiet",
       "[DATASTS]\r\nSTATUS=1\r\nSHARE_STATUS=2\r\nSHARE_OPCODE=100020007\r\n"
       "SHARE_OPERATOR=Yamada\r\n",
       true, -1, {"共有データは現在使用されています。", "\r　20007\r", "\r　Yamada"}, true},
      {"unreachable", "", false, 0,
       {"共有サーバーが起動していない、接続が切断されている", "【共有データパス】"}, false},
      {"unreachable, quiet", "", true, 0, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(Local(2));
    user_.messages.clear();
    if (c.sharedIni.empty()) {
      fs::remove_all(Shared(2));
    } else {
      WriteFileBytes(Shared(2) / "ldacc.fdb", "shared database");
      WriteFileBytes(Shared(2) / "ldacc.ini", c.sharedIni);
    }
    TDataSentakuRec rec = Record(2);
    EXPECT_EQ(list_->ReceiveShareData(rec, c.quiet), c.answer);
    EXPECT_EQ(fs::exists(Local(2) / "ldacc.fdb"), c.copied);
    EXPECT_EQ(Column(2, "KYOYULOCK"), "0");
    if (c.shown.empty()) {
      EXPECT_THAT(Messages(), IsEmpty());
    } else {
      ASSERT_EQ(user_.messages.size(), 1u) << Messages();
      for (const std::string& part : c.shown) EXPECT_THAT(user_.messages[0].text, HasSubstr(part));
    }
    if (!c.sharedIni.empty()) {
      EXPECT_EQ(ReadFileBytes(Shared(2) / "ldacc.ini"), c.sharedIni) << "the holder stays";
    }
  }
}

// The claim in the shared folder decides, whatever the share marks say: another workstation's
// claim refuses the taking (nothing copied) and the giving back (the shared copy stays as it
// is, the working copy stays taken here); this workstation's own claim, left by a run that
// ended, is taken over.
TEST_F(ShareExchangeTest, TheClaimDecidesWhichWorkstationTakesAndGivesBack) {
  const auto claimBy = [&](const std::string& workstation) {
    WriteFileBytes(Shared(2) / kShareClaimFile,
                   "WORKSTATION=" + workstation +
                       "\nOPCODE=100020007\nOPERATOR=Yamada\nSINCE=2026/12/01 09:00:00\n");
  };
  claimBy("経理2");
  TDataSentakuRec rec = Record(2);
  EXPECT_EQ(list_->ReceiveShareData(rec, true), -1);
  EXPECT_FALSE(fs::exists(Local(2) / "ldacc.fdb")) << "nothing copied";
  EXPECT_EQ(Share(Shared(2)), "1") << "the marks are the holder's to set";
  ASSERT_EQ(user_.messages.size(), 1u) << Messages();
  for (const char* part : {"共有データは現在使用されています。", "\r　20007\r", "\r　Yamada（コンピュータ 経理2、2026/12/01 09:00:00 取得）"})
    EXPECT_THAT(user_.messages[0].text, HasSubstr(part));

  claimBy(platform::TerminalName());
  user_.messages.clear();
  rec = Record(2);
  EXPECT_EQ(list_->ReceiveShareData(rec, true), 1) << Messages();
  EXPECT_EQ(ReadShareClaim(Shared(2))->opCode, sys_.OpCode) << "the claim is this run's now";

  WriteFileBytes(Local(2) / "ldacc.fdb", "worked on");
  claimBy("経理2");  // released by hand here and taken there meanwhile
  rec = Record(2);
  EXPECT_EQ(list_->SendShareData(rec, true), 0);
  EXPECT_EQ(ReadFileBytes(Shared(2) / "ldacc.fdb"), "shared database");
  EXPECT_EQ(Column(2, "KYOYULOCK"), "1") << "the work stays taken on this workstation";
  ASSERT_EQ(user_.messages.size(), 1u) << Messages();
  EXPECT_THAT(user_.messages[0].text, HasSubstr("他のコンピュータが取得しているため"));

  fs::remove(Shared(2) / kShareClaimFile);
  EXPECT_EQ(list_->SendShareData(rec, true), 1);
  EXPECT_EQ(ReadFileBytes(Shared(2) / "ldacc.fdb"), "worked on");
  EXPECT_FALSE(fs::exists(Shared(2) / kShareClaimFile)) << "dropped once given back";
}

class ConsolidatedExchangeTest : public ShareExchangeTest {
 protected:
  void SetUp() override {
    ShareExchangeTest::SetUp();
    WriteFileBytes(Shared(3) / "ldacc.fdb", "parent");
    WriteFileBytes(Shared(3) / "ldacc.ini", kParentIni);
    // Listed 0001, 0002, 0003: the middle one holds no database and is no member.
    WriteFileBytes(Shared(3) / "0001" / "ldacc.fdb", "branch");
    WriteFileBytes(Shared(3) / "0001" / "ldacc.ini", MemberIni("Branch"));
    fs::create_directories(Shared(3) / "0002");
    WriteFileBytes(Shared(3) / "0003" / "ldacc.fdb", "head");
    WriteFileBytes(Shared(3) / "0003" / "ldacc.ini", MemberIni("Head"));
    // A member this workstation held before, gone from the shared folder.
    WriteFileBytes(Local(3) / "0009" / "ldacc.fdb", "stale");
  }
};

TEST_F(ConsolidatedExchangeTest, AParentTravelsWithItsMembersBothWays) {
  TDataSentakuRec rec = Record(3);
  EXPECT_EQ(list_->ReceiveShareData(rec, true), 1);
  EXPECT_EQ(Members(3), "1:Branch:1 3:Head:1");
  EXPECT_EQ(ReadFileBytes(Local(3) / "ldacc.fdb"), "parent");
  EXPECT_EQ(ReadFileBytes(Local(3) / "0001" / "ldacc.fdb"), "branch");
  EXPECT_EQ(ReadFileBytes(Local(3) / "0003" / "ldacc.fdb"), "head");
  EXPECT_FALSE(fs::exists(Local(3) / "0002"));
  EXPECT_FALSE(fs::exists(Local(3) / "0009")) << "a stale member is removed";
  EXPECT_EQ(Share(Shared(3) / "0003"), "2");

  WriteFileBytes(Local(3) / "0003" / "ldacc.fdb", "head worked on");
  rec = Record(3);
  ASSERT_EQ(rec.Children.size(), 2u);
  EXPECT_EQ(list_->SendShareData(rec, true), 1);
  EXPECT_EQ(ReadFileBytes(Shared(3) / "0003" / "ldacc.fdb"), "head worked on");
  EXPECT_EQ(ReadFileBytes(Shared(3) / "0001" / "ldacc.fdb"), "branch");
  EXPECT_EQ(Share(Shared(3) / "0003"), "1");
  EXPECT_TRUE(fs::is_directory(Shared(3) / "0002")) << "a folder without a database stays";
  EXPECT_EQ(Members(3), "1:Branch:0 3:Head:0");
  EXPECT_EQ(Column(3, "KYOYULOCK"), "0");
  EXPECT_THAT(Messages(), IsEmpty());
}

// Giving back replaces the shared members this workstation holds and removes those the parent
// no longer has; a member it never got (its copy stopped) stays on the shared server, the only
// place that still holds it.
TEST_F(ConsolidatedExchangeTest, GivingBackKeepsTheMembersNotHeldHere) {
  TDataSentakuRec rec = Record(3);
  ASSERT_EQ(list_->ReceiveShareData(rec, true), 1);
  fs::remove_all(Local(3) / "0001");
  WriteFileBytes(Shared(3) / "0004" / "ldacc.fdb", "no longer a member");
  rec = Record(3);
  EXPECT_EQ(list_->SendShareData(rec, true), 1);
  EXPECT_EQ(ReadFileBytes(Shared(3) / "0001" / "ldacc.fdb"), "branch");
  EXPECT_EQ(ReadFileBytes(Shared(3) / "0003" / "ldacc.fdb"), "head");
  EXPECT_FALSE(fs::exists(Shared(3) / "0004"));
}

TEST_F(ConsolidatedExchangeTest, ADamagedMemberRefusesTheWhole) {
  WriteFileBytes(Shared(3) / "0003" / "ldacc.ini", MemberIni("Head", 10));
  TDataSentakuRec rec = Record(3);
  EXPECT_EQ(list_->ReceiveShareData(rec, true), -1);
  EXPECT_FALSE(fs::exists(Local(3) / "ldacc.fdb"));
  EXPECT_FALSE(fs::exists(Local(3) / "0001"));
  EXPECT_EQ(Column(3, "KYOYULOCK"), "0");
  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_THAT(user_.messages[0].text, HasSubstr("共有サーバー上のデータが破損しているため"));
}

// A copy that fails half way (the target file system is full) keeps the earlier database on
// both sides and the marks of a free copy, or of the copy still taken when giving back.
TEST_F(ShareExchangeTest, AFailedCopyLeavesBothDatabasesWhole) {
  struct Case {
    const char* name;
    bool receive;
  } cases[] = {{"receiving", true}, {"giving back", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path full = c.receive ? Local(2) : Shared(2);
    const fs::path source = c.receive ? Shared(2) : Local(2);
    fs::create_directories(full);
    if (::mount("tmpfs", full.c_str(), "tmpfs", 0, "size=64k") != 0)
      GTEST_SKIP() << "mounting a file system needs root";
    struct Unmount {
      fs::path at;
      ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{full};
    WriteFileBytes(full / "ldacc.fdb", "earlier database");
    WriteFileBytes(source / "ldacc.fdb", std::string(128 << 10, 'x'));
    if (c.receive) {
      WriteFileBytes(Shared(2) / "ldacc.ini", kFreeIni);
    } else {
      WriteFileBytes(Shared(2) / "ldacc.ini", "[DATASTS]\r\nSTATUS=1\r\nSHARE_STATUS=2\r\n");
      ExecSql(SysDb(), "UPDATE DATALIST SET KYOYULOCK=1 WHERE REC=2");
    }
    TDataSentakuRec rec = Record(2);
    EXPECT_EQ(c.receive ? list_->ReceiveShareData(rec, true) : list_->SendShareData(rec, true),
              0);
    EXPECT_EQ(ReadFileBytes(full / "ldacc.fdb"), "earlier database");
    EXPECT_EQ(ReadFileBytes(source / "ldacc.fdb"), std::string(128 << 10, 'x'));
    // A copy that did not go back stays taken: nobody else may take the earlier shared copy.
    EXPECT_EQ(Share(Shared(2)), c.receive ? "1" : "2");
    EXPECT_EQ(Share(Shared(2), "STATUS"), "1");
    EXPECT_EQ(Column(2, "KYOYULOCK"), c.receive ? "0" : "1");
  }
}

}  // namespace
}  // namespace suirei::db::testing
