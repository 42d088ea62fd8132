// The shared-server lists on a system database whose drive D (the system folder, declared a
// network drive) holds six data areas under "share" (named, unnamed and placeholder rows, one
// consolidated area with two members), beside rows of another drive and another office group
// that no operation may touch.
#include "db/shared_data/server_data_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "db/data_list/data_sentaku_list_ctl.h"
#include "dm_fixture.h"

namespace suirei::db::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Folder order: sv0001 (6), sv0002 (3), sv0003 (1), sv0004 (5), sv0005 (4), sv0007 (2), the
// unnamed and placeholder rows in another order than their numbers. The
// named rows 1, 3 and 5 differ in every sorting column so that each sort kind has its own
// order; the version 8.10.0 sorts above 8.2.1 only as numbers.
constexpr const char* kDescription = R"({
  "list_rows": {
    "DATALIST": {
      "columns": ["REC", "ENTTEXT", "PASNAME", "NETDRIVE"],
      "rows": [[1, "共有分", "{SYSDIR}/share/sv0010", 1]]
    },
    "SERVERDATALIST": {
      "columns": ["GROUPID", "DRIVELETTER", "REC", "ENTTEXT", "SHOUGOU", "NENDO", "KISHU", "KIMATU",
                  "PASNAME", "VER_MAJOR", "VER_MINOR1", "VER_MINOR2", "DATACODE", "GASSAN"],
      "rows": [
        [10000, "D", 1, "翠嶺商事", "翠嶺商事株式会社", 12, "2024-04-01", "2025-03-31", "{SYSDIR}/share/sv0003", 8, 2, 1, "A1", 1],
        [10000, "D", 2, "", "", 0, null, null, "{SYSDIR}/share/sv0007", 0, 0, 0, "", 0],
        [10000, "D", 3, "あおば", "あおば医院", 10, "2023-01-01", "2023-12-31", "{SYSDIR}/share/sv0002", 8, 10, 0, "C3", 0],
        [10000, "D", 4, "空き領域", "", 0, null, null, "{SYSDIR}/share/sv0005", 0, 0, 0, "", 0],
        [10000, "D", 5, "Zeta", "Zeta合同会社", 11, "2025-07-01", "2026-06-30", "{SYSDIR}/share/sv0004", 7, 0, 0, "B2", 0],
        [10000, "D", 6, "新しい領域", "", 0, null, null, "{SYSDIR}/share/sv0001", 0, 0, 0, "", 0],
        [10000, "E", 1, "他ドライブ", "", 0, null, null, "/mnt/other/sv0009", 0, 0, 0, "", 0],
        [20000, "D", 1, "他グループ", "", 0, null, null, "{SYSDIR}/share/sv0009", 0, 0, 0, "", 0]
      ]
    },
    "CHILD_SERVERDATALIST": {
      "columns": ["GROUPID", "DRIVELETTER", "REC", "ROWNO", "ENTTEXT", "PASNAME"],
      "rows": [
        [10000, "D", 1, 2, "本店", "{SYSDIR}/share/sv0003/0002"],
        [10000, "D", 1, 1, "支店", "{SYSDIR}/share/sv0003/0001"],
        [10000, "E", 1, 1, "他ドライブ支店", "/mnt/other/sv0009/0001"],
        [20000, "D", 1, 3, "他グループ支店", "{SYSDIR}/share/sv0009/0001"]
      ]
    }
  }
})";

class ServerListTest : public DmTest {
 protected:
  void SetUp() override {
    OpenDescription("server-lists", kDescription);
    // SUIREI_NETWORK_DRIVES names the system folder, which makes drive D's folders count as on a
    // network drive. Only the folders of this group's drive-D rows are created, so sv0009 and
    // sv0010 start missing.
    appdata_ = std::make_unique<testkit::ScopedEnv>("SUIREI_COMMON_APPDATA", scratch_ / "appdata");
    drives_ = std::make_unique<testkit::ScopedEnv>("SUIREI_NETWORK_DRIVES", layout_->sysDir);
    for (const char* folder :
         {"sv0001", "sv0002", "sv0003/0001", "sv0003/0002", "sv0004", "sv0005", "sv0007"})
      fs::create_directories(Share(folder));
    ASSERT_TRUE(dm_->fnAccDefConnected("", true));
    // server_ is built on list_, and list_ is then given server_ back. server_ is declared after
    // list_, so it is destroyed first while list_ still exists.
    list_ = std::make_unique<TDataSentakuListCtl>(*dm_);
    server_ = std::make_unique<TServerDataList>(*dm_, *list_);
    list_->SetServerLists(server_.get());
  }

  // Paths are joined with "/" so that they match the PASNAME text the tests write and compare.
  std::string Share(const std::string& name = {}) const {
    const std::string share = (layout_->sysDir / "share").string();
    return name.empty() ? share : share + "/" + name;
  }

  // "REC:ENTTEXT" of this group's rows on drive D, ordered by REC.
  std::string ServerRows(const std::string& condition = "1=1") const {
    // The condition is pasted into the statement text. LIST joins the values with spaces in the
    // order of the inner select, and the tests expect "" when no row is left.
    return QueryText(SysDb(),
                     "SELECT LIST(REC || ':' || ENTTEXT, ' ') FROM (SELECT * FROM "
                     "SERVERDATALIST WHERE GROUPID=10000 AND DRIVELETTER='D' AND " +
                         condition + " ORDER BY REC)");
  }
  // "REC/ROWNO:ENTTEXT" of this group's member rows on drive D, ordered by REC and ROWNO.
  std::string ChildRows() const {
    return QueryText(SysDb(),
                     "SELECT LIST(REC || '/' || ROWNO || ':' || ENTTEXT, ' ') FROM "
                     "(SELECT * FROM CHILD_SERVERDATALIST WHERE GROUPID=10000 AND "
                     "DRIVELETTER='D' ORDER BY REC, ROWNO)");
  }
  // Every row of the other drive and the other group, which must stay as they are.
  std::string OtherRows() const {
    // Members are numbered REC * 100 + ROWNO, so the other drive's member of REC 1, row 1 shows as
    // 10000E101, and the other group's member of REC 1, row 3 shows as 20000D103.
    return QueryText(SysDb(),
                     "SELECT LIST(GROUPID || DRIVELETTER || REC, ' ') FROM (SELECT "
                     "GROUPID, DRIVELETTER, REC FROM SERVERDATALIST WHERE GROUPID<>10000 "
                     "OR DRIVELETTER<>'D' UNION ALL SELECT GROUPID, DRIVELETTER, REC * "
                     "100 + ROWNO FROM CHILD_SERVERDATALIST WHERE GROUPID<>10000 OR "
                     "DRIVELETTER<>'D' ORDER BY 1, 2, 3)");
  }
  // Two main rows and two members that every test leaves as they are.
  static constexpr const char* kOtherRows = "10000E1 10000E101 20000D1 20000D103";

  std::string ErrorLog() const {
    return testkit::ReadFileBytes(layout_->logDir / "ErrFbAccess.txt");
  }

  static std::vector<int> Recs(const std::vector<TDataSentakuRec>& rows) {
    std::vector<int> recs;
    for (const auto& row : rows) recs.push_back(row.REC);
    return recs;
  }

  // A record for a folder on the shared server, with NETDRIVE 1 and NENDO 13, so a row written
  // from it shows ":13".
  TDataListRec Area(const std::string& folder, const std::string& name = "新名") const {
    TDataListRec rec;
    rec.NETDRIVE = 1;
    rec.PASNAME = folder;
    rec.ENTTEXT = name;
    rec.NENDO = 13;
    return rec;
  }

  std::unique_ptr<testkit::ScopedEnv> appdata_, drives_;
  std::unique_ptr<TDataSentakuListCtl> list_;
  std::unique_ptr<TServerDataList> server_;
};

struct SortCase {
  int sortKind;
  bool descending;
  std::vector<int> recs;
};

// For most kinds, rows 6, 4 and 2, which have no NENDO or period, follow the named rows in folder
// order sv0001, sv0005, sv0007. Kinds 0 and 5 ascending and kind 1 descending list every row by
// folder, and kind 5 descending reverses that. Among the named rows, kind 3 ascending gives 3, 5,
// 1, the order of NENDO 10, 11, 12. Kind 6 ascending gives 5, 1, 3, the order of versions 7.0.0,
// 8.2.1 and 8.10.0 compared as numbers.
TEST_F(ServerListTest, EverySortKindGivesItsOrderWithUnnamedAndPlaceholderRowsByFolder) {
  const std::vector<SortCase> cases = {
      {0, false, {6, 3, 1, 5, 4, 2}}, {1, true, {6, 3, 1, 5, 4, 2}},
      {2, false, {5, 3, 1, 6, 4, 2}}, {2, true, {1, 3, 5, 6, 4, 2}},
      {3, false, {3, 5, 1, 6, 4, 2}}, {3, true, {1, 5, 3, 6, 4, 2}},
      {4, false, {3, 1, 5, 6, 4, 2}}, {4, true, {5, 1, 3, 6, 4, 2}},
      {5, false, {6, 3, 1, 5, 4, 2}}, {5, true, {2, 4, 5, 1, 3, 6}},
      {6, false, {5, 1, 3, 6, 4, 2}}, {6, true, {3, 1, 5, 6, 4, 2}},
      {7, false, {1, 5, 3, 6, 4, 2}}, {7, true, {3, 5, 1, 6, 4, 2}},
  };
  for (const SortCase& c : cases) {
    std::vector<TDataSentakuRec> rows;
    std::vector<TDataListRec> children;
    ASSERT_TRUE(server_->ServerExecute(false, Share(), c.sortKind, c.descending, rows, children));
    EXPECT_THAT(Recs(rows), ElementsAreArray(c.recs))
        << "sort kind " << c.sortKind << (c.descending ? " descending" : "");
  }
  EXPECT_THAT(user_.messages, IsEmpty());
}

TEST_F(ServerListTest, RowsCarryTheirMembersAndTheControlShowsThem) {
  list_->ServerList = true;
  list_->ServerPath = Share() + "/";
  // The order 3, 5, 1, 6, 4, 2 is that of sort kind 3 in the direct call. rows[2] is REC 1, the
  // consolidated area; its members come out by ROWNO although the description stores row 2 first,
  // and each member string ends with that member's GASSAN.
  ASSERT_TRUE(list_->Execute(false, 3));
  const auto& rows = list_->Rows();
  ASSERT_EQ(Recs(rows), (std::vector<int>{3, 5, 1, 6, 4, 2}));
  const TDataSentakuRec& consolidated = rows[2];
  EXPECT_EQ(consolidated.ENTTEXT, "翠嶺商事");
  EXPECT_EQ(consolidated.NETDRIVE, 1);
  EXPECT_EQ(consolidated.GASSAN, 1);
  EXPECT_EQ(consolidated.PASNAME, Share("sv0003"));
  EXPECT_EQ(consolidated.KISHU,
            Date(std::chrono::year{2024}, std::chrono::April, std::chrono::day{1}));
  EXPECT_FALSE(consolidated.PeriodText.empty());
  ASSERT_EQ(consolidated.ChildCount, 2);
  std::vector<std::string> members;
  for (const auto& child : consolidated.Children)
    members.push_back(std::to_string(child.ROWNO) + child.ENTTEXT + std::to_string(child.GASSAN));
  EXPECT_THAT(members, ElementsAre("1支店10", "2本店10")) << "by folder, marked as members";
  // ChildRows holds only the two members of this group's drive D.
  EXPECT_EQ(list_->ChildRows().size(), 2u) << "no member of another drive or group";
  EXPECT_EQ(rows[0].ChildCount, 0);
}

// Besides the six area folders, Asub holds three member folders, one folder name has an apostrophe
// and a space, and a plain file in the share gets no row.
TEST_F(ServerListTest, RebuildingGivesOnePlaceholderPerFolderWithMembersInListingOrder) {
  for (const char* folder : {"Asub/z", "Asub/Y", "Asub/0001", "O'Neil 経理"})
    fs::create_directories(Share(folder));
  std::ofstream(Share("note.txt")) << "not a folder";
  std::vector<TDataSentakuRec> rows;
  std::vector<TDataListRec> children;
  // Rebuilding answers one 空き領域 row per folder in byte order of the names, so Asub and the name
  // starting in upper case come before the sv folders.
  ASSERT_TRUE(server_->ServerExecute(true, Share(), 0, false, rows, children));

  std::vector<std::string> folders;
  for (const auto& row : rows) {
    folders.push_back(fs::path(row.PASNAME).filename().string());
    EXPECT_EQ(row.ENTTEXT, "空き領域");
    EXPECT_EQ(row.PeriodText, "～");
    EXPECT_EQ(row.NETDRIVE, 1);
    EXPECT_EQ(row.NENDO, 0);
  }
  EXPECT_THAT(folders, ElementsAre("Asub", "O'Neil 経理", "sv0001", "sv0002", "sv0003", "sv0004",
                                   "sv0005", "sv0007"));
  // Asub's members are numbered in byte order of their names (digits, then upper case, then lower
  // case), so 0001, Y and z become rows 1, 2 and 3.
  std::vector<std::string> members;
  for (const auto& child : rows[0].Children)
    members.push_back(std::to_string(child.ROWNO) + fs::path(child.PASNAME).filename().string());
  EXPECT_THAT(members, ElementsAre("1"
                                   "0001",
                                   "2Y", "3z"));
  EXPECT_EQ(rows[0].Children[0].GASSAN, kGassanChild);
  EXPECT_EQ(children.size(), 5u) << "Asub's three and sv0003's two";
  // The rebuild has emptied this group's drive-D lists in the database while the other rows stay.
  EXPECT_EQ(ServerRows(), "");
  EXPECT_EQ(ChildRows(), "");
  EXPECT_EQ(OtherRows(), kOtherRows);

  // Written back, the rows take new numbers and the members keep their listing positions.
  for (const auto& row : rows) ASSERT_TRUE(server_->UpdateServerDataListRecord(row, true, true));
  for (const auto& child : children)
    ASSERT_TRUE(server_->UpdateServerDataListChildRecord(child, true, true));
  // Read back with kind 5 ascending, which is folder order, the eight rows are numbered 1 to 8.
  // The row whose folder name has an apostrophe was written too, and sv0003 at index 4 carries its
  // two members.
  ASSERT_TRUE(server_->ServerExecute(false, Share(), 5, false, rows, children));
  EXPECT_THAT(Recs(rows), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8));
  members.clear();
  for (const auto& child : rows[0].Children)
    members.push_back(std::to_string(child.ROWNO) + fs::path(child.PASNAME).filename().string());
  EXPECT_THAT(members, ElementsAre("1"
                                   "0001",
                                   "2Y", "3z"));
  EXPECT_EQ(rows[1].ENTTEXT, "空き領域");
  EXPECT_EQ(rows[4].ChildCount, 2) << "sv0003";
  EXPECT_THAT(user_.messages, IsEmpty());
}

// A rebuild of a missing folder fails with one message and leaves the stored rows and members as
// they were, with no transaction open. The second call's folder lies outside the drives named in
// SUIREI_NETWORK_DRIVES.
TEST_F(ServerListTest, RebuildingAVanishedSharedAreaKeepsTheLists) {
  const std::string before = ServerRows();
  std::vector<TDataSentakuRec> rows;
  std::vector<TDataListRec> children;
  EXPECT_FALSE(server_->ServerExecute(true, Share("gone"), 0, false, rows, children));
  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_THAT(user_.messages[0].text, StartsWith("共有データリストの取得に失敗しました。"));
  EXPECT_EQ(ServerRows(), before);
  EXPECT_EQ(ChildRows(), "1/1:支店 1/2:本店");
  EXPECT_THAT(rows, IsEmpty());
  EXPECT_FALSE(dm_->IBTransactionDEF.IsActive());

  user_.messages.clear();
  EXPECT_FALSE(server_->ServerExecute(false, "/nowhere/share", 2, false, rows, children))
      << "a folder on no network drive has no lists";
  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_THAT(user_.messages[0].text, HasSubstr("/nowhere/share"));
}

TEST_F(ServerListTest, ServerFolderNameFollowsTheHighestAreaUnderTheSharedPath) {
  struct Case {
    std::string sharedPath;
    int increment;
    const char* name;
  };
  fs::create_directories(layout_->sysDir / "empty");
  // Areas whose names only start like numbered ones: text order puts them above sv0007.
  for (const char* other : {"svbackup", "sv0003_old", "SV0099"})
    ExecSql(SysDb(),
            "INSERT INTO SERVERDATALIST (GROUPID,DRIVELETTER,REC,ENTTEXT,PASNAME) VALUES "
            "(10000,'D',(SELECT MAX(REC) + 1 FROM SERVERDATALIST),'','" +
                Share(other) + "')");
  // The next name counts up from the highest sv number of this group under the path: sv0007 plus 1
  // gives sv0008 and plus 2 gives sv0009, with or without a trailing slash, while svbackup,
  // sv0003_old and SV0099 are not counted. A path with no rows under it, shar_ (which does not
  // reach the share rows) and a path outside the network drives all start at sv0001.
  const std::vector<Case> cases = {
      {Share(), 1, "sv0008"},  // sv0009 belongs to another group
      {Share(), 2, "sv0009"},
      {Share() + "/", 1, "sv0008"},
      {(layout_->sysDir / "empty").string(), 1, "sv0001"},
      {(layout_->sysDir / "shar_").string(), 1, "sv0001"},  // "_" matches itself only
      {"/nowhere/share", 1, "sv0001"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(server_->GetServerFolderName(c.sharedPath, c.increment), c.name) << c.sharedPath;
  EXPECT_THAT(user_.messages, IsEmpty());
}

// Rows 8 and 9 both point to sv0008; sv0008 and sv0010 exist on disk, and sv0005 is removed.
TEST_F(ServerListTest, UpdateFindsTheFoldersRowDropsDuplicatesAndSkipsMissingFolders) {
  ExecSql(SysDb(),
          "INSERT INTO SERVERDATALIST (GROUPID,DRIVELETTER,REC,ENTTEXT,PASNAME) VALUES "
          "(10000,'D',8,'重複一','" +
              Share("sv0008") + "')");
  ExecSql(SysDb(),
          "INSERT INTO SERVERDATALIST (GROUPID,DRIVELETTER,REC,ENTTEXT,PASNAME) VALUES "
          "(10000,'D',9,'重複二','" +
              Share("sv0008") + "')");
  fs::create_directories(Share("sv0008"));
  fs::create_directories(Share("sv0010"));
  fs::remove_all(Share("sv0005"));
  struct Case {
    const char* what;
    TDataListRec rec;
    bool writeNames;
    std::string folder;  // the rows of this folder afterwards, "REC:ENTTEXT:NENDO"
    const char* rows;
  };
  TDataListRec local = Area(Share("sv0010"));
  local.NETDRIVE = 0;
  // The cases run in order on one list: new rows take the next number.
  const std::vector<Case> cases = {
      {"known row, names kept", Area(Share("sv0002")), false, Share("sv0002"), "3:あおば:13"},
      {"known row, names written", Area(Share("sv0002")), true, Share("sv0002"), "3:新名:13"},
      {"both duplicates go, one new row", Area(Share("sv0008")), false, Share("sv0008"),
       "7:新名:13"},
      {"a row not on the shared server", local, true, Share("sv0010"), ""},
      {"a new folder", Area(Share("sv0010")), false, Share("sv0010"), "8:新名:13"},
      {"a missing folder is not added", Area(Share("sv0011")), true, Share("sv0011"), ""},
      {"a missing folder is not changed", Area(Share("sv0005")), true, Share("sv0005"),
       "4:空き領域:0"},
      {"a folder on no network drive", Area("/nowhere/sv0001"), true, "/nowhere/sv0001", ""},
  };
  // Traced in order: the first case keeps あおば but writes NENDO 13. The duplicates 8 and 9 are
  // removed, and their folder gets REC 7, the next after 6. sv0010 as a local record writes
  // nothing, and then, on the shared server, gets REC 8. The missing sv0011 is not added, and the
  // missing sv0005 keeps its old row. Every case answers true.
  for (const Case& c : cases) {
    EXPECT_TRUE(server_->UpdateServerDataListRecord(c.rec, c.writeNames, true)) << c.what;
    EXPECT_EQ(QueryText(SysDb(),
                        "SELECT LIST(REC || ':' || ENTTEXT || ':' || NENDO, ' ') FROM "
                        "(SELECT * FROM SERVERDATALIST WHERE GROUPID=10000 AND "
                        "PASNAME='" +
                            c.folder + "' ORDER BY REC)"),
              c.rows)
        << c.what;
  }
  EXPECT_EQ(OtherRows(), kOtherRows);
  EXPECT_THAT(user_.messages, IsEmpty());
}

TEST_F(ServerListTest, MembersGoUnderTheirAreasRowOnly) {
  fs::create_directories(Share("sv0003/0003"));
  fs::create_directories(Share("sv0010/0001"));
  // Builds a member record of a folder under an area. The record update hands it on to the member
  // update, which files sv0003/0003 as row 3 of REC 1.
  auto member = [&](const std::string& folder, int rowNo) {
    TDataListRec child = Area(Share(folder), "新支店");
    child.GASSAN = kGassanChild;
    child.ROWNO = rowNo;
    return child;
  };
  // Through the record update too: a member record is passed on to the member update.
  EXPECT_TRUE(server_->UpdateServerDataListRecord(member("sv0003/0003", 3), true, true));
  EXPECT_TRUE(server_->UpdateServerDataListChildRecord(member("sv0010/0001", 1), true, true))
      << "sv0010 has no row: its member has no REC to go by";
  // An existing member is found by its folder: ROWNO 9 is not used, and the row keeps 1 and takes
  // the new name. In the next call, names are not written, so 本店 stays.
  EXPECT_TRUE(server_->UpdateServerDataListChildRecord(member("sv0003/0001", 9), true, true));
  EXPECT_TRUE(server_->UpdateServerDataListChildRecord(member("sv0003/0002", 2), false, true));
  EXPECT_EQ(ChildRows(), "1/1:新支店 1/2:本店 1/3:新支店");

  // Deleting by REC and ROWNO removes only row 1/2.
  TDataListRec one = member("sv0003/0002", 2);
  one.REC = 1;
  EXPECT_TRUE(server_->DeleteServerDataListChildRecord(one, true));
  EXPECT_EQ(ChildRows(), "1/1:新支店 1/3:新支店");
  // A record that is not a member deletes every member of its REC, but only when NETDRIVE is 1.
  TDataListRec parent = Area(Share("sv0003"));
  parent.REC = 1;
  parent.NETDRIVE = 0;
  EXPECT_TRUE(server_->DeleteServerDataListChildRecord(parent, true));
  EXPECT_EQ(ChildRows(), "1/1:新支店 1/3:新支店") << "only for rows on the shared server";
  parent.NETDRIVE = 1;
  EXPECT_TRUE(server_->DeleteServerDataListChildRecord(parent, true));
  EXPECT_EQ(ChildRows(), "");
  EXPECT_EQ(OtherRows(), kOtherRows);
  EXPECT_THAT(user_.messages, IsEmpty());
}

TEST_F(ServerListTest, ChangedDataListRowReachesTheServerList) {
  // GetDataListRecord loads DATALIST REC 1, whose folder share/sv0010 lies on the network drive.
  // Saving it also writes the server list row, numbered 7 after the six rows. The folder is
  // created first because an update skips missing folders.
  fs::create_directories(Share("sv0010"));
  TDataListRec rec;
  rec.REC = 1;
  ASSERT_TRUE(list_->GetDataListRecord(rec, false));
  rec.NENDO = 14;
  ASSERT_TRUE(list_->UpdateDataListRecord(rec));
  EXPECT_EQ(ServerRows("PASNAME='" + Share("sv0010") + "'"), "7:共有分");
}

// Each case installs a trigger that raises an exception on a statement the operation runs. With
// report on, the call answers false, shows one message, logs the context and rolls back, so REC 3
// keeps its name. With report off, the exception reaches the caller and no message is shown. The
// ServerExecute case takes no report flag, so it runs only the first half.
TEST_F(ServerListTest, FailingStatementsReportTheirContextAndMessage) {
  struct Case {
    const char* trigger;  // the statement that fails
    const char* context;
    const char* message;
    std::function<bool(TServerDataList&, bool report)> run;
  };
  auto area = Area(Share("sv0002"));
  auto child = Area(Share("sv0003/0001"));
  child.GASSAN = kGassanChild;
  child.REC = 1;
  child.ROWNO = 1;
  std::vector<TDataSentakuRec> rows;
  std::vector<TDataListRec> children;
  const std::vector<Case> cases = {
      {"SERVERDATALIST BEFORE UPDATE", "UpdateServerDataListRecord",
       "共有データリストの更新に失敗しました。",
       [&](TServerDataList& s, bool report) {
         return s.UpdateServerDataListRecord(area, true, report);
       }},
      {"CHILD_SERVERDATALIST BEFORE UPDATE", "UpdateServerDataListChildRecord",
       "共有(子)データリストの更新に失敗しました。",
       [&](TServerDataList& s, bool report) {
         return s.UpdateServerDataListChildRecord(child, true, report);
       }},
      {"CHILD_SERVERDATALIST BEFORE DELETE", "DeleteServerDataListChildRecord",
       "共有(子)データリストの削除に失敗しました。",
       [&](TServerDataList& s, bool report) {
         return s.DeleteServerDataListChildRecord(child, report);
       }},
      {"CHILD_SERVERDATALIST BEFORE DELETE", "ServerExecute",
       "共有データリストの取得に失敗しました。",
       [&](TServerDataList& s, bool) {
         return s.ServerExecute(true, Share(), 0, false, rows, children);
       }},
  };
  // The exception is created once. Each trigger gets its own name and is dropped at the end of its
  // case, so the next operation runs without it.
  ExecSql(SysDb(), "CREATE EXCEPTION E_LIST_REFUSED 'refused'");
  int number = 0;
  for (const Case& c : cases) {
    const std::string name = "T_REFUSE_" + std::to_string(++number);
    ExecSql(SysDb(), std::string("CREATE TRIGGER ") + name + " FOR " + c.trigger +
                         " AS BEGIN EXCEPTION E_LIST_REFUSED; END");
    user_.messages.clear();
    EXPECT_FALSE(c.run(*server_, true)) << c.context;
    ASSERT_EQ(user_.messages.size(), 1u) << c.context;
    EXPECT_THAT(user_.messages[0].text, StartsWith(c.message));
    EXPECT_THAT(ErrorLog(),
                HasSubstr(std::string("Error=TDataSentakuListCtl.") + c.context + " ["));
    EXPECT_FALSE(dm_->IBTransactionDEF.IsActive()) << "rolled back: " << c.context;
    EXPECT_EQ(ServerRows("REC=3"), "3:あおば") << c.context;
    if (std::string(c.context) != "ServerExecute") {
      user_.messages.clear();
      EXPECT_ANY_THROW(c.run(*server_, false)) << "report off raises: " << c.context;
      EXPECT_THAT(user_.messages, IsEmpty());
    }
    ExecSql(SysDb(), "DROP TRIGGER " + name);
  }
  // The failed rebuild and member changes have left the members as they were.
  EXPECT_EQ(ChildRows(), "1/1:支店 1/2:本店");
}

}  // namespace
}  // namespace suirei::db::testing
