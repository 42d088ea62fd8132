// The data list control on a system database whose list holds named and free rows, a working
// copy of a shared data set, a consolidated parent with two members, rows of data places and a
// row of another office group that no operation may touch.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "db/data_list/data_infomation.h"
#include "db/data_list/data_sentaku_list_ctl.h"
#include "dm_fixture.h"

namespace suirei::db::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// REC 1 翠嶺商事 N12, 3 あおば N10 (consolidated, members 0001 and 0002), 5 翠嶺商事 N11 (a
// working copy of the shared folder "a5", taken by this operator), 6 Zeta N12 (data-locked);
// 2 and 4 are free rows, 2 naming its own server folder. Sorting columns differ row by row so
// that every sort kind gives its own order.
constexpr const char* kListDescription = R"({
  "list_rows": {
    "DATALIST": {
      "columns": ["REC", "ENTTEXT", "SHOUGOU", "NENDO", "KISHU", "KIMATU", "PASNAME", "NETDRIVE",
                  "KYOYULOCK", "DATALOCK", "VER_MAJOR", "VER_MINOR1", "VER_MINOR2", "DATACODE",
                  "GASSAN", "UPDATE_LOCK"],
      "rows": [
        [1, "翠嶺商事", "翠嶺商事株式会社", 12, "2024-04-01", "2025-03-31", "{SYSDIR}/0001", 0, 0, 0, 8, 2, 1, "C001", 0, 0],
        [2, "", "", 0, null, null, "{SYSDIR}/0002", 1, 0, 0, 0, 0, 0, "", 0, 0],
        [3, "あおば", "あおば医院", 10, "2023-01-01", "2023-12-31", "{SYSDIR}/0003", 0, 0, 0, 7, 2, 0, "C003", 1, 1],
        [4, "", "", 0, null, null, "{SYSDIR}/0004", 0, 0, 0, 0, 0, 0, "", 0, 0],
        [5, "翠嶺商事", "翠嶺商事株式会社", 11, "2023-04-01", "2024-03-31", "{SYSDIR}/a5", 1, 1, 0, 8, 0, 0, "B2", 0, 0],
        [6, "Zeta", "Zeta合同会社", 12, "2022-07-01", "2023-06-30", "{SYSDIR}/B6", 0, 0, 10, 8, 1, 0, "D4", 0, 0]
      ]
    },
    "CHILD_DATALIST": {
      "columns": ["REC", "ROWNO", "ENTTEXT", "SHOUGOU", "PASNAME", "GASSAN"],
      "rows": [[3, 2, "本店", "あおば医院", "{SYSDIR}/0003/0002", 3],
               [3, 1, "支店", "あおば医院", "{SYSDIR}/0003/0001", 3]]
    },
    "DATALIST_EX": {
      "columns": ["DATAPLACEREC", "REC", "ENTTEXT", "PASNAME"],
      "rows": [[1, 1, "場所一", "/srv/place1/0001"], [1, 2, "", "/srv/place1/0002"],
               [2, 1, "場所二", "/srv/place2/0001"]]
    }
  }
})";

// SetUp loads the list described above. It then adds two rows of group 20000 that every operation
// on this group must ignore.
class DataListTest : public DmTest {
 protected:
  void SetUp() override {
    OpenDescription("data-list", kListDescription);
    // A row of another office group with the same REC and folder as this group's row 5.
    ExecSql(SysDb(), "INSERT INTO DATALIST (REC,GROUPID,ENTTEXT,PASNAME) VALUES (1,20000,"
                     "'他グループ','" + Sys("a5") + "')");
    // REC 7 of the other group lets the tests check that the next free number and the renumbering
    // count only this group's rows.
    ExecSql(SysDb(), "INSERT INTO DATALIST (REC,GROUPID,ENTTEXT,PASNAME) VALUES (7,20000,"
                     "'他グループ七','" + Sys("0007") + "')");
    // The list control works over the system connection, so SetUp fails the test at once if it
    // cannot be opened.
    ASSERT_TRUE(dm_->fnAccDefConnected("", true));
  }

  // Builds the same path that a {SYSDIR} placeholder in the description expands to, so expected
  // folders compare equal to stored PASNAME values.
  std::string Sys(const std::string& name) const { return layout_->sysDir.string() + "/" + name; }

  // Collects the REC numbers in the order Execute left the rows, which is what the sort and filter
  // expectations compare.
  std::vector<int> Recs(const TDataSentakuListCtl& list) const {
    std::vector<int> recs;
    for (const auto& row : list.Rows()) recs.push_back(row.REC);
    return recs;
  }

  // Throws rather than returning a dangling reference when no row has that REC, so a missing row
  // fails the test with its number.
  const TDataSentakuRec& Row(const TDataSentakuListCtl& list, int rec) const {
    const auto& rows = list.Rows();
    auto found = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.REC == rec; });
    if (found == rows.end()) throw std::runtime_error("no row " + std::to_string(rec));
    return *found;
  }

  // Failures are logged to this file as a line starting "Error=<context> [", which the failure
  // tests search for.
  std::string ErrorLog() const { return testkit::ReadFileBytes(layout_->logDir / "ErrFbAccess.txt"); }
};

// One Execute call's sort kind and direction, with the REC order it must produce.
struct SortCase {
  int sortKind;
  bool descending;
  std::vector<int> recs;
};

// Rows 1 and 2 alike in every sort key but the folder, row 3 after them in each: the rows with
// equal keys keep the order of their numbers, reversed in a descending sort.
constexpr const char* kTiedDescription = R"({
  "list_rows": {
    "DATALIST": {
      "columns": ["REC", "ENTTEXT", "NENDO", "KISHU", "KIMATU", "PASNAME", "VER_MAJOR",
                  "VER_MINOR1", "VER_MINOR2", "DATACODE"],
      "rows": [
        [1, "同名", 12, "2024-04-01", "2025-03-31", "{SYSDIR}/0001", 8, 0, 0, "C1"],
        [2, "同名", 12, "2024-04-01", "2025-03-31", "{SYSDIR}/0002", 8, 0, 0, "C1"],
        [3, "後名", 13, "2025-04-01", "2026-03-31", "{SYSDIR}/0003", 9, 0, 0, "C2"]
      ]
    }
  }
})";

// In this three-row list, rows 1 and 2 differ only in REC and folder, so their relative order
// shows the final tie-break.
class TiedDataListTest : public DmTest {
 protected:
  void SetUp() override {
    OpenDescription("tied-list", kTiedDescription);
    ASSERT_TRUE(dm_->fnAccDefConnected("", true));
  }
};

// For every sort kind 1 to 7, the tied rows 1 and 2 keep REC order ascending and reverse it
// descending. Only kind 2 moves row 3 ahead of them, since its name's bytes are smaller.
TEST_F(TiedDataListTest, RowsWithEqualKeysFollowTheirNumbersInEitherDirection) {
  TDataSentakuListCtl list(*dm_);
  for (int kind = 1; kind <= 7; ++kind) {
    for (const bool descending : {false, true}) {
      ASSERT_TRUE(list.Execute(false, kind, "", descending));
      std::vector<int> recs;
      for (const auto& row : list.Rows()) recs.push_back(row.REC);
      const std::vector<int> expected =
          descending ? std::vector<int>{3, 2, 1} : std::vector<int>{1, 2, 3};
      // "後名" sorts before "同名" by its bytes: the name order puts row 3 first.
      const std::vector<int> byName = descending ? std::vector<int>{2, 1, 3}
                                                 : std::vector<int>{3, 1, 2};
      EXPECT_EQ(recs, kind == 2 ? byName : expected)
          << "sort kind " << kind << (descending ? " desc" : "");
    }
  }
}

TEST_F(DataListTest, EverySortKindGivesItsOrderWithFreeRowsAfterNamedOnes) {
  // The expected orders follow the description's columns. Kind 3 matches NENDO 10, 11, 12, 12 of
  // rows 3, 5, 1, 6, with the 1–6 tie reversed descending. Kind 7 matches DATACODE B2 < C001 <
  // C003 < D4. In every kind except 1, free rows 2 and 4 come after all named rows.
  const std::vector<SortCase> cases = {
      {1, false, {1, 2, 3, 4, 5, 6}},  {1, true, {6, 5, 4, 3, 2, 1}},
      {2, false, {6, 3, 1, 5, 2, 4}},  {2, true, {1, 5, 3, 6, 2, 4}},
      {3, false, {3, 5, 1, 6, 2, 4}},  {3, true, {6, 1, 5, 3, 2, 4}},
      {4, false, {6, 3, 5, 1, 2, 4}},  {4, true, {1, 5, 3, 6, 2, 4}},
      {5, false, {1, 3, 5, 6, 2, 4}},  {5, true, {6, 5, 3, 1, 4, 2}},
      {6, false, {3, 5, 6, 1, 2, 4}},  {6, true, {1, 6, 5, 3, 2, 4}},
      {7, false, {5, 1, 3, 6, 2, 4}},  {7, true, {6, 3, 1, 5, 2, 4}},
  };
  TDataSentakuListCtl list(*dm_);
  for (const SortCase& c : cases) {
    ASSERT_TRUE(list.Execute(false, c.sortKind, "", c.descending));
    EXPECT_EQ(Recs(list), c.recs) << "sort kind " << c.sortKind << (c.descending ? " desc" : "");
  }
  // With sort kind 0 the caller's ORDER BY replaces the built-in order, and free rows are not
  // moved last. NENDO descending gives 1 and 6 (12), then 5 (11), then 3 (10), then 2 and 4 (0),
  // with ties taken by REC.
  ASSERT_TRUE(list.Execute(false, 0, "ORDER BY NENDO DESC,REC", false));
  EXPECT_THAT(Recs(list), ElementsAre(1, 6, 5, 3, 2, 4)) << "the caller's order, all rows at once";
  EXPECT_THAT(user_.messages, IsEmpty());
}

TEST_F(DataListTest, RowsCarryTheirFoldersPeriodsAndChildren) {
  TDataSentakuListCtl list(*dm_);
  ASSERT_TRUE(list.Execute(false, 1));
  // Row 5 keeps the shared folder "a5" as PASNAME. Its LocalFolder is the system folder plus the
  // REC padded to four digits: REC 5 gives "0005".
  const TDataSentakuRec& shared = Row(list, 5);
  EXPECT_EQ(shared.NETDRIVE, 1);
  EXPECT_EQ(shared.PASNAME, Sys("a5"));
  EXPECT_EQ(shared.LocalFolder, Sys("0005")) << "a shared data set is opened from its server folder";
  EXPECT_EQ(shared.PeriodText, "2023/04/01 ～ 2024/03/31");
  EXPECT_EQ(shared.DisplayName, "翠嶺商事");
  // Row 2 is stored with NETDRIVE 1, but its PASNAME is already its own "0002" folder, so it is
  // reported as local.
  const TDataSentakuRec& own = Row(list, 2);
  EXPECT_EQ(own.NETDRIVE, 0) << "a row naming its own server folder is local";
  EXPECT_EQ(own.LocalFolder, Sys("0002"));
  EXPECT_EQ(own.PeriodText, "") << "a free row has no period";

  // Members come back in ROWNO order, although the description stores ROWNO 2 first. Each
  // DisplayName is the two-digit ROWNO, a space and ENTTEXT. ChildRows() holds every member the
  // list read.
  const TDataSentakuRec& parent = Row(list, 3);
  ASSERT_EQ(parent.ChildCount, 2);
  EXPECT_EQ(parent.Children[0].DisplayName, "01 支店");
  EXPECT_EQ(parent.Children[1].DisplayName, "02 本店");
  EXPECT_EQ(parent.Children[1].ROWNO, 2);
  EXPECT_EQ(parent.Children[1].GASSAN, kGassanChild);
  EXPECT_EQ(parent.Children[1].LocalFolder, Sys("0003/0002"));
  EXPECT_EQ(list.ChildRows().size(), 2u);
  EXPECT_EQ(Row(list, 1).ChildCount, 0);

  // With gengo display on, the same period is shown in the era form, so 2023/04/01 becomes R
  // 05/04/01.
  dm_->SysDef.SetGengoDisplay(true);
  ASSERT_TRUE(list.Execute(false, 1));
  EXPECT_EQ(Row(list, 5).PeriodText, "R 05/04/01 ～ R 06/03/31");
}

TEST_F(DataListTest, ListKindsAndFiltersNarrowTheRows) {
  struct Case {
    const char* what;
    int netMode, listKind, nendo;
    const char* shougou;
    bool excludeShared;
    int sortKind;
    std::vector<int> recs;
  };
  // ListKind 1 keeps named rows and 2 keeps free rows, whatever the sort kind. NendoFilter 12
  // keeps rows 1 and 6. ShougouFilter keeps rows 5 and 1, ordered by NENDO 11 then 12. Excluding
  // shared copies drops row 5 only when NetMode is 0.
  const std::vector<Case> cases = {
      {"named rows", 0, 1, 0, "", false, 1, {1, 3, 5, 6}},
      {"free rows", 0, 2, 0, "", false, 1, {2, 4}},
      {"free rows by a column", 0, 2, 0, "", false, 3, {2, 4}},
      {"one fiscal year", 0, 0, 12, "", false, 3, {1, 6}},
      {"one company", 0, 0, 0, "翠嶺商事株式会社", false, 3, {5, 1}},
      {"without shared copies", 0, 0, 0, "", true, 1, {1, 2, 3, 4, 6}},
      {"client/server keeps shared copies", 1, 0, 0, "", true, 1, {1, 2, 3, 4, 5, 6}},
  };
  for (const Case& c : cases) {
    TDataSentakuListCtl list(*dm_);
    list.NetMode = c.netMode;
    list.ListKind = c.listKind;
    list.NendoFilter = c.nendo;
    list.ShougouFilter = c.shougou;
    ASSERT_TRUE(list.Execute(c.excludeShared, c.sortKind)) << c.what;
    EXPECT_EQ(Recs(list), c.recs) << c.what;
  }
}

// SetDataPlace changes the table only in client/server mode. In DATALIST_EX, rows are picked by
// DATAPLACEREC, so place 1 holds REC 1 and 2.
TEST_F(DataListTest, DataPlaceSwitchesToTheExtendedListOnlyInClientServer) {
  TDataSentakuListCtl standalone(*dm_);
  standalone.SetDataPlace(1);
  EXPECT_EQ(standalone.TableName(), "DATALIST");

  TDataSentakuListCtl list(*dm_);
  list.NetMode = 1;
  list.SetDataPlace(1);
  EXPECT_EQ(list.TableName(), "DATALIST_EX");
  ASSERT_TRUE(list.Execute(false, 2));
  EXPECT_THAT(Recs(list), ElementsAre(1, 2));
  EXPECT_EQ(list.Rows()[0].ENTTEXT, "場所一");
  // The highest REC of place 1 is 2, so the next folder number is 3.
  EXPECT_EQ(list.GetDataFolderName(1), 3);
  TDataListRec added;
  added.REC = 3;
  added.ENTTEXT = "場所一の三";
  added.PASNAME = "/srv/place1/0003";
  // The insert stamps the current place, 1, into DATAPLACEREC. The registration check then finds
  // the folder even in upper case, and the plain DATALIST still has only the fixture's REC 3.
  ASSERT_TRUE(list.InsertDataListRecord(added));
  EXPECT_EQ(QueryText(SysDb(), "SELECT DATAPLACEREC FROM DATALIST_EX WHERE REC=3"), "1");
  EXPECT_TRUE(list.IsDataPathToroku("/SRV/PLACE1/0003"));
  EXPECT_EQ(QueryText(SysDb(), "SELECT COUNT(*) FROM DATALIST WHERE REC=3"), "1")
      << "the plain list is not touched";
  // After switching to place 2, the same REC 1 reads that place's own row.
  list.SetDataPlace(2);
  TDataListRec rec;
  rec.REC = 1;
  ASSERT_TRUE(list.GetDataListRecord(rec, false));
  EXPECT_EQ(rec.ENTTEXT, "場所二");
}

TEST_F(DataListTest, RecordsAreFoundByKeysAndByPath) {
  TDataSentakuListCtl list(*dm_);
  TDataListRec byPath;
  // Path lookup ignores letter case and stays within this group, so the group-20000 row with the
  // same folder is passed over.
  byPath.PASNAME = Sys("A5");  // another letter case
  ASSERT_TRUE(list.GetDataListRecord(byPath, true));
  EXPECT_EQ(byPath.REC, 5);
  EXPECT_EQ(byPath.GROUPID, 10000) << "not the other group's row with the same folder";

  // A record with a ROWNO is read from CHILD_DATALIST and then reports itself as a member.
  TDataListRec child;
  child.REC = 3;
  child.ROWNO = 2;
  ASSERT_TRUE(list.GetDataListRecord(child, false));
  EXPECT_EQ(child.ENTTEXT, "本店");
  EXPECT_TRUE(child.IsChild());

  TDataListRec missing;
  missing.REC = 99;
  // A REC with no row returns false without showing a message.
  EXPECT_FALSE(list.GetDataListRecord(missing, false));
  EXPECT_THAT(user_.messages, IsEmpty());
}

TEST_F(DataListTest, InsertedRowReadsBackUnchanged) {
  TDataSentakuListCtl list(*dm_);
  TDataListRec rec;
  // This group's highest REC is 6, so the next number is 7. The other group's REC 7 is not
  // counted.
  rec.REC = list.GetDataFolderName(1);
  ASSERT_EQ(rec.REC, 7) << "the other group's REC 7 does not count";
  rec.PASNAME = Sys("0007");
  // Apostrophe, double quotes and full-width characters must survive the insert and read back
  // equal.
  rec.ENTTEXT = "O'Neil ＆ \"翠嶺\"";
  rec.SHOUGOU = "株式会社オニール";
  rec.NENDO = 3;
  rec.KISHU = Date{std::chrono::year{2024}, std::chrono::month{10}, std::chrono::day{1}};
  rec.KIMATU = Date{std::chrono::year{2025}, std::chrono::month{9}, std::chrono::day{30}};
  rec.VER_MAJOR = 8;
  rec.VER_TEXT = "翠嶺 8.0";
  rec.DATACODE = "X-1";
  rec.YOBI3 = "予備";
  ASSERT_TRUE(list.InsertDataListRecord(rec));
  EXPECT_TRUE(list.IsDataPathToroku(Sys("0007")));
  EXPECT_FALSE(list.IsDataPathToroku(Sys("0008")));

  TDataListRec back;
  back.REC = 7;
  ASSERT_TRUE(list.GetDataListRecord(back, false));
  EXPECT_EQ(back.ENTTEXT, rec.ENTTEXT);
  EXPECT_EQ(back.SHOUGOU, rec.SHOUGOU);
  EXPECT_EQ(back.KISHU, rec.KISHU);
  EXPECT_EQ(back.PeriodText, "2024/10/01 ～ 2025/09/30");
  EXPECT_EQ(back.VER_TEXT, rec.VER_TEXT);
  EXPECT_EQ(back.YOBI3, "予備");
  // The insert must not touch the other group's row that has the same REC.
  EXPECT_EQ(QueryText(SysDb(), "SELECT ENTTEXT FROM DATALIST WHERE GROUPID=20000 AND REC=7"),
            "他グループ七");
}

// UpdateDataListRecord changes only GROUPID 10000's row with the record's REC, even though group
// 20000 also has a REC 1.
TEST_F(DataListTest, UpdateChangesOnlyThisGroupsRowAndEmptyingDropsTheMembers) {
  TDataSentakuListCtl list(*dm_);
  TDataListRec rec;
  rec.REC = 1;
  ASSERT_TRUE(list.GetDataListRecord(rec, false));
  rec.ENTTEXT = "新しい名前";
  ASSERT_TRUE(list.UpdateDataListRecord(rec));
  EXPECT_EQ(QueryText(SysDb(), "SELECT ENTTEXT FROM DATALIST WHERE GROUPID=10000 AND REC=1"),
            "新しい名前");
  EXPECT_EQ(QueryText(SysDb(), "SELECT ENTTEXT FROM DATALIST WHERE GROUPID=20000 AND REC=1"),
            "他グループ");

  // 39 single-byte characters, then a double-byte one whose first byte is the 40th.
  rec.ENTTEXT = std::string(39, 'A') + "漢字";
  ASSERT_TRUE(list.UpdateDataListRecord(rec));
  EXPECT_EQ(QueryText(SysDb(), "SELECT ENTTEXT FROM DATALIST WHERE GROUPID=10000 AND REC=1"),
            std::string(39, 'A'));
  EXPECT_THAT(user_.messages, IsEmpty());

  // Emptying a consolidated parent, with blank names and zero dates, deletes its CHILD_DATALIST
  // rows and stores KISHU as empty.
  TDataListRec parent;
  parent.REC = 3;
  ASSERT_TRUE(list.GetDataListRecord(parent, false));
  parent.ENTTEXT = "";
  parent.SHOUGOU = "";
  parent.KISHU = parent.KIMATU = kZeroDate;
  ASSERT_TRUE(list.UpdateDataListRecord(parent));
  EXPECT_EQ(QueryText(SysDb(), "SELECT COUNT(*) FROM CHILD_DATALIST WHERE REC=3"), "0");
  EXPECT_EQ(QueryText(SysDb(), "SELECT KISHU FROM DATALIST WHERE GROUPID=10000 AND REC=3"), "");

  // A record never read from the list has no folder, so the update finds no row and returns false.
  TDataListRec blank;
  blank.REC = 4;
  EXPECT_FALSE(list.UpdateDataListRecord(blank)) << "a record without a folder is no row";
}

// A record with a ROWNO is routed to the member update. The stored GASSAN 3 and the sibling row
// stay as they were.
TEST_F(DataListTest, ChildUpdateKeepsTheStoredKind) {
  TDataSentakuListCtl list(*dm_);
  TDataListRec child;
  child.REC = 3;
  child.ROWNO = 1;
  ASSERT_TRUE(list.GetDataListRecord(child, false));
  child.ENTTEXT = "第一支店";
  ASSERT_TRUE(list.UpdateDataListRecord(child));  // goes to the child update
  EXPECT_EQ(QueryText(SysDb(), "SELECT ENTTEXT FROM CHILD_DATALIST WHERE REC=3 AND ROWNO=1"),
            "第一支店");
  EXPECT_EQ(QueryText(SysDb(), "SELECT GASSAN FROM CHILD_DATALIST WHERE REC=3 AND ROWNO=1"), "3");
  EXPECT_EQ(QueryText(SysDb(), "SELECT ENTTEXT FROM CHILD_DATALIST WHERE REC=3 AND ROWNO=2"),
            "本店");
}

// The second constructor argument is the base. Rows above it are deleted: with base 2, REC 3 loses
// first the chosen member and then, when the parent goes, the row and its remaining member.
TEST_F(DataListTest, DeleteRemovesRowsAboveTheBaseWithTheirMembers) {
  TDataSentakuListCtl list(*dm_, 2);
  TDataListRec parent;
  parent.REC = 3;
  ASSERT_TRUE(list.GetDataListRecord(parent, false));
  TDataListRec child;
  child.REC = 3;
  child.ROWNO = 2;
  ASSERT_TRUE(list.GetDataListRecord(child, false));
  ASSERT_TRUE(list.DeleteDataListRecord(child));
  EXPECT_EQ(QueryText(SysDb(), "SELECT COUNT(*) FROM CHILD_DATALIST WHERE REC=3"), "1");
  EXPECT_EQ(QueryText(SysDb(), "SELECT COUNT(*) FROM DATALIST WHERE REC=3"), "1");

  ASSERT_TRUE(list.DeleteDataListRecord(parent));
  EXPECT_EQ(QueryText(SysDb(), "SELECT COUNT(*) FROM DATALIST WHERE REC=3"), "0");
  EXPECT_EQ(QueryText(SysDb(), "SELECT COUNT(*) FROM CHILD_DATALIST WHERE REC=3"), "0");

  // With base 120, REC 1 is not above the base. The delete still returns true, but the row stays.
  TDataSentakuListCtl fixedRows(*dm_, 120);
  TDataListRec first;
  first.REC = 1;
  ASSERT_TRUE(fixedRows.GetDataListRecord(first, false));
  ASSERT_TRUE(fixedRows.DeleteDataListRecord(first));
  EXPECT_EQ(QueryText(SysDb(), "SELECT COUNT(*) FROM DATALIST WHERE REC=1 AND GROUPID=10000"), "1")
      << "rows up to the base stay";
}

// In client/server mode, deleting REC 4 above base 2 moves the later rows down one number: 5
// becomes 4 and 6 becomes 5. Group 20000's REC 7 keeps its number.
TEST_F(DataListTest, ClientServerDeleteRenumbersTheRowsAboveTheBase) {
  TDataSentakuListCtl list(*dm_, 2);
  list.NetMode = 1;
  TDataListRec rec;
  rec.REC = 4;
  ASSERT_TRUE(list.GetDataListRecord(rec, false));
  ASSERT_TRUE(list.DeleteDataListRecord(rec));
  ASSERT_TRUE(list.Execute(false, 1));
  EXPECT_THAT(Recs(list), ElementsAre(1, 2, 3, 4, 5));
  EXPECT_EQ(Row(list, 4).ENTTEXT, "翠嶺商事") << "row 5 moved to 4";
  EXPECT_EQ(Row(list, 5).ENTTEXT, "Zeta");
  EXPECT_EQ(QueryText(SysDb(), "SELECT ENTTEXT FROM DATALIST WHERE GROUPID=20000 AND REC=7"),
            "他グループ七")
      << "another group's numbers stay";
}

// Each case puts a refusing trigger on one table and timing, then makes the matching call. It
// checks the false return, a single message, the logged context, and that the transaction was
// rolled back. The trigger is dropped before the next case.
TEST_F(DataListTest, FailingStatementsReportTheirContextAndMessage) {
  struct Case {
    const char* trigger;  // the statement that fails
    const char* context;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"DATALIST BEFORE INSERT", "TDataSentakuListCtl.InsertDataListRecord",
       "データリストの追加に失敗しました。"},
      {"DATALIST BEFORE UPDATE", "TDataSentakuListCtl.UpdateDataListRecord",
       "データリストの更新に失敗しました。"},
      {"DATALIST BEFORE DELETE", "TDataSentakuListCtl.DeleteDataListRecord",
       "データリストの削除に失敗しました。"},
      {"CHILD_DATALIST BEFORE UPDATE", "TDataSentakuListCtl.UpdateDataListChildRecord",
       "(子)データリストの更新に失敗しました。"},
      {"CHILD_DATALIST BEFORE DELETE", "TDataSentakuListCtl.DeleteDataListChildRecord",
       "(子)データリストの削除に失敗しました。"},
  };
  ExecSql(SysDb(), "CREATE EXCEPTION E_LIST_REFUSED 'refused'");
  int number = 0;
  for (const Case& c : cases) {
    const std::string name = "T_REFUSE_" + std::to_string(++number);
    ExecSql(SysDb(), std::string("CREATE TRIGGER ") + name + " FOR " + c.trigger +
                         " AS BEGIN EXCEPTION E_LIST_REFUSED; END");
    user_.messages.clear();
    TDataSentakuListCtl list(*dm_, 0);
    TDataListRec rec;
    rec.REC = 3;
    // Cases whose context names a member use ROWNO 1 of parent 3; the rest use the parent row
    // itself.
    rec.ROWNO = std::string(c.context).find("Child") != std::string::npos ? 1 : 0;
    ASSERT_TRUE(list.GetDataListRecord(rec, false));
    bool done = true;
    const std::string op = c.context;
    // The two adjacent literals join into "InsertDataListRecord". The insert uses REC 50, a number
    // no row has, so only the trigger can refuse it.
    if (op.ends_with("Insert" "DataListRecord")) {
      rec.REC = 50;
      done = list.InsertDataListRecord(rec);
    } else if (op.ends_with("UpdateDataListRecord") || op.ends_with("UpdateDataListChildRecord")) {
      done = list.UpdateDataListRecord(rec);
    } else if (op.ends_with("DeleteDataListRecord")) {
      done = list.DeleteDataListRecord(rec);
    } else {
      done = list.DeleteDataListChildRecord(rec);
    }
    EXPECT_FALSE(done) << c.context;
    ASSERT_EQ(user_.messages.size(), 1u) << c.context;
    EXPECT_THAT(user_.messages[0].text, ::testing::StartsWith(c.message));
    EXPECT_THAT(ErrorLog(), HasSubstr(std::string("Error=") + c.context + " ["));
    EXPECT_FALSE(dm_->IBTransactionDEF.IsActive()) << "rolled back: " << c.context;
    ExecSql(SysDb(), "DROP TRIGGER " + name);
  }

  // With reporting turned off, the same refusal is thrown to the caller instead of being shown as
  // a message.
  ExecSql(SysDb(), "CREATE TRIGGER T_REFUSE_QUIET FOR DATALIST BEFORE UPDATE AS BEGIN "
                   "EXCEPTION E_LIST_REFUSED; END");
  user_.messages.clear();
  TDataSentakuListCtl list(*dm_);
  TDataListRec rec;
  rec.REC = 1;
  ASSERT_TRUE(list.GetDataListRecord(rec, false));
  EXPECT_ANY_THROW(list.UpdateDataListRecord(rec, false)) << "report off raises";
  EXPECT_THAT(user_.messages, IsEmpty());

  // An unknown column in the caller's ORDER BY makes Execute fail with the read message. The row
  // set is left empty.
  EXPECT_FALSE(list.Execute(false, 0, "ORDER BY NO_SUCH_COLUMN"));
  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_THAT(user_.messages[0].text, ::testing::StartsWith("データリストの取得に失敗しました。"));
  EXPECT_THAT(ErrorLog(), HasSubstr("Error=TDataSentakuListCtl.Execute ["));
  EXPECT_THAT(list.Rows(), IsEmpty());
}

// Each call switches to place 1 in client/server mode so that it reads the dropped DATALIST_EX.
// GetDataFolderName signals failure with a negative number.
TEST_F(DataListTest, FailingReadsReportTheirContextAndMessage) {
  // Without the data places' table every read of a place fails in the engine.
  ExecSql(SysDb(), "DROP TABLE DATALIST_EX");
  struct Case {
    const char* context;
    const char* message;
    std::function<bool(TDataSentakuListCtl&)> call;
  };
  const std::vector<Case> cases = {
      {"TDataSentakuListCtl.Execute", "データリストの取得に失敗しました。",
       [](TDataSentakuListCtl& l) { return l.Execute(false, 2); }},
      {"TDataSentakuListCtl.GetDataListRecord", "データリストの取得に失敗しました。",
       [](TDataSentakuListCtl& l) {
         TDataListRec rec;
         rec.REC = 1;
         return l.GetDataListRecord(rec, false);
       }},
      {"TDataSentakuListCtl.GetDataFolderName", "最大のレコー番号の取得に失敗しました。",
       [](TDataSentakuListCtl& l) { return l.GetDataFolderName(1) >= 0; }},
      {"TDataSentakuListCtl.IsDataPathToroku", "データリストの登録チェックに失敗しました。",
       [](TDataSentakuListCtl& l) { return l.IsDataPathToroku("/srv/place1/0001"); }},
  };
  for (const Case& c : cases) {
    user_.messages.clear();
    TDataSentakuListCtl list(*dm_);
    list.NetMode = 1;
    list.SetDataPlace(1);
    EXPECT_FALSE(c.call(list)) << c.context;
    ASSERT_EQ(user_.messages.size(), 1u) << c.context;
    EXPECT_THAT(user_.messages[0].text, ::testing::StartsWith(c.message));
    EXPECT_THAT(ErrorLog(), HasSubstr(std::string("Error=") + c.context + " ["));
  }

  // A member that cannot be read.
  ExecSql(SysDb(), "ALTER TABLE CHILD_DATALIST ADD BROKEN COMPUTED BY (1/0)");
  user_.messages.clear();
  TDataSentakuListCtl list(*dm_);
  TDataSentakuRec parent;
  parent.REC = 3;
  parent.GASSAN = 1;
  // The computed column divides by zero, so reading the members of parent 3 fails. The call
  // reports one message, or throws with reporting off, and ChildCount stays 0.
  EXPECT_FALSE(list.GetDataListChildRecord(parent));
  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_THAT(user_.messages[0].text, ::testing::StartsWith("(子)データリストの取得に失敗しました。"));
  EXPECT_THAT(ErrorLog(), HasSubstr("Error=TDataSentakuListCtl.GetDataListChildRecord ["));
  EXPECT_ANY_THROW(list.GetDataListChildRecord(parent, false)) << "report off raises";
  EXPECT_EQ(parent.ChildCount, 0);

  user_.messages.clear();
  std::string share;
  int netDrive = 0, kyoyuLock = 0;
  // The module's connection holds the table: dropped while it is away.
  dm_->IBDatabaseDEF.Disconnect();
  // Once CHILD_DATALIST is gone, ConvLocalPathToSharePath fails. It only writes the log line and
  // shows no message.
  ExecSql(SysDb(), "DROP TABLE CHILD_DATALIST");
  ASSERT_TRUE(dm_->fnAccDefConnected("", true));
  EXPECT_FALSE(list.ConvLocalPathToSharePath(Sys("0005"), share, netDrive, kyoyuLock));
  EXPECT_THAT(user_.messages, IsEmpty()) << "logged only";
  EXPECT_THAT(ErrorLog(), HasSubstr("Error=TDataSentakuListCtl.ConvLocalPathToSharePath ["));
}

TEST_F(DataListTest, FoldersMapToTheirRows) {
  TDataSentakuListCtl list(*dm_);
  struct Case {
    std::string folder;
    int rec;
  };
  // Empty or blank folders and a folder outside the list map to 0. A member's folder "0003/0002"
  // maps to its parent REC 3.
  for (const Case& c : std::vector<Case>{{"", 0},
                                         {"   ", 0},
                                         {Sys("0003"), 3},
                                         {Sys("0003/0002"), 3},
                                         {scratch_.path().string(), 0}})
    EXPECT_EQ(list.GetRecNoFromPath(c.folder), c.rec) << c.folder;

  TDataSentakuListCtl server(*dm_);
  server.NetMode = 1;
  // In client/server mode, the row's stored folder "a5" is what matches, not the local "0005".
  EXPECT_EQ(server.GetRecNoFromPath(Sys("a5")), 5) << "client/server: by the row's folder";

  std::string share;
  int netDrive = -1, kyoyuLock = -1;
  // The working copy's local folder "0005" gives row 5's shared folder, with its NETDRIVE 1 and
  // KYOYULOCK 1. A member's folder gives its own path with NETDRIVE 0.
  ASSERT_TRUE(list.ConvLocalPathToSharePath(Sys("0005"), share, netDrive, kyoyuLock));
  EXPECT_EQ(share, Sys("a5"));
  EXPECT_EQ(netDrive, 1);
  EXPECT_EQ(kyoyuLock, 1);
  ASSERT_TRUE(list.ConvLocalPathToSharePath(Sys("0003/0002"), share, netDrive, kyoyuLock));
  EXPECT_EQ(share, Sys("0003/0002")) << "a member's own row";
  EXPECT_EQ(netDrive, 0);

  // "0005" is no row's PASNAME, so the record is filled from the row whose REC the folder's number
  // names, and the local folder is kept in LocalFolder. A member folder that has its own row
  // leaves PASNAME untouched.
  TDataListRec copy;
  ASSERT_TRUE(list.GetLocalPathToData(Sys("0005"), copy));
  EXPECT_EQ(copy.PASNAME, Sys("a5")) << "the working copy's folder is no row: its REC's row";
  EXPECT_EQ(copy.LocalFolder, Sys("0005"));
  TDataListRec member;
  member.REC = 3;
  member.ROWNO = 2;
  member.GASSAN = kGassanChild;
  member.PASNAME = "unchanged";
  ASSERT_TRUE(list.GetLocalPathToData(Sys("0003/0002"), member));
  EXPECT_EQ(member.PASNAME, "unchanged") << "a folder with a row of its own";

  // Unlike GetLocalPathToData, this fills a list row, members included. An unknown folder returns
  // false and resets REC to 0.
  TDataSentakuRec rec;
  ASSERT_TRUE(list.GetFolderDataListRecord(Sys("0005"), rec));
  EXPECT_EQ(rec.REC, 5);
  EXPECT_EQ(rec.PASNAME, Sys("a5"));
  EXPECT_EQ(rec.LocalFolder, Sys("0005"));
  ASSERT_TRUE(list.GetFolderDataListRecord(Sys("0003"), rec));
  EXPECT_EQ(rec.ChildCount, 2);
  EXPECT_FALSE(list.GetFolderDataListRecord(scratch_.path().string(), rec));
  EXPECT_EQ(rec.REC, 0);
  EXPECT_THAT(user_.messages, IsEmpty());
}

// SetRecordFromInfo takes the operator part of a data lock's OPCODE, so 100000010 gives DATALOCK
// 10. KYOYULOCK becomes 1 when SHARE_STATUS is 2 and the share holder is this operator. The KISHU
// text is parsed into a Date.
TEST_F(DataListTest, RecordTakesTheInformationFilesValues) {
  TDataSentakuListCtl list(*dm_);
  TDataInfomationRec info;
  info.STATUS = kStatusDataLock;
  info.OPCODE = 100000010;  // group 10000, operator 10
  info.SHARE_STATUS = 2;
  info.SHARE_OPCODE = sys_.OpCode;
  info.DATALISTNAME = "ファイルの名前";
  info.SHOUGOU = "翠嶺商事株式会社";
  info.KISHU = "2024/04/01";
  info.KIMATU = "2025/03/31";
  info.VerMajor = 8;
  info.VerMinor1 = 1;
  info.VERSION2 = "翠嶺";

  struct Case {
    const char* listName;
    int netDrive;
    const char* expected;
  };
  // An empty list name takes the file's DATALISTNAME, and any other name is kept. The exception is
  // the third case: that same list name is replaced on a NETDRIVE 1 row but kept on a local one,
  // as the fourth case shows.
  for (const Case& c : std::vector<Case>{{"", 0, "ファイルの名前"},
                                         {"一覧の名前", 0, "一覧の名前"},
                                         {"空き領域", 1, "ファイルの名前"},
                                         {"空き領域", 0, "空き領域"}}) {
    TDataListRec rec;
    rec.ENTTEXT = c.listName;
    rec.NETDRIVE = c.netDrive;
    list.SetRecordFromInfo(info, rec);
    EXPECT_EQ(rec.ENTTEXT, c.expected) << c.listName << " " << c.netDrive;
    EXPECT_EQ(rec.DATALOCK, 10);
    EXPECT_EQ(rec.KYOYULOCK, 1);
    EXPECT_EQ(rec.KISHU, (Date{std::chrono::year{2024}, std::chrono::month{4}, std::chrono::day{1}}));
    EXPECT_EQ(rec.VER_MINOR1, 1);
  }
  // A record with a ROWNO becomes kGassanChild. An in-use status sets no DATALOCK, and a share
  // held by operator 1 gives no KYOYULOCK.
  TDataListRec child;
  child.ROWNO = 2;
  info.STATUS = kStatusInUse;
  info.SHARE_OPCODE = 1;
  list.SetRecordFromInfo(info, child);
  EXPECT_EQ(child.GASSAN, kGassanChild);
  EXPECT_EQ(child.DATALOCK, 0) << "only a data lock names the holder";
  EXPECT_EQ(child.KYOYULOCK, 0) << "another operator's shared copy";
}

// The shared-server side as the list control sees it.
class FakeServerLists final : public TServerListPort {
 public:
  // Returns one row, REC 77, and records the arguments. The defaults in Asked are the opposite of
  // what the test expects, so each expectation shows that the call really took place.
  bool ServerExecute(bool rebuild, const std::string& sharedPath, int sortKind, bool descending,
                     std::vector<TDataSentakuRec>& rows, std::vector<TDataListRec>&) override {
    rows.emplace_back();
    rows.back().REC = 77;
    asked = {rebuild, sharedPath, sortKind, descending};
    return true;
  }
  struct Asked {
    bool rebuild = true;
    std::string sharedPath;
    int sortKind = 0;
    bool descending = false;
  } asked;
  // Records each REC forwarded to the server side, so the test can see which updates crossed the
  // port.
  void UpdateServerDataListRecord(const TDataListRec& rec) override { updated.push_back(rec.REC); }
  // Every folder is reported on drive S, so only CHILD_SERVERDATALIST rows with DRIVELETTER 'S'
  // belong to the shared folder.
  std::string DriveLetter(const std::string&) override { return "S"; }
  std::vector<int> updated;
};

TEST_F(DataListTest, SharedRowsReachTheSharedServerListsThroughTheirPort) {
  FakeServerLists server;
  TDataSentakuListCtl list(*dm_, 4);
  list.SetServerLists(&server);
  const std::string insert =
      "INSERT INTO CHILD_SERVERDATALIST (GROUPID,DRIVELETTER,REC,ROWNO,PASNAME) VALUES ";
  // Three members: S1 lies below "a5", S2 lies below "a5%", whose literal percent sign must not
  // act as a pattern, and T1 lies on another drive.
  ExecSql(SysDb(), insert + "(10000,'S',1,1,'" + Sys("a5/0001") + "')");
  ExecSql(SysDb(), insert + "(10000,'S',2,1,'" + Sys("a5%/0001") + "')");
  ExecSql(SysDb(), insert + "(10000,'T',1,1,'" + Sys("a5/0001") + "')");

  TDataListRec shared;
  shared.REC = 5;
  ASSERT_TRUE(list.GetDataListRecord(shared, false));
  ASSERT_TRUE(list.UpdateDataListRecord(shared));
  TDataListRec local;
  local.REC = 1;
  ASSERT_TRUE(list.GetDataListRecord(local, false));
  ASSERT_TRUE(list.UpdateDataListRecord(local));
  // Row 5 is a shared row and row 1 is local, so only the update of row 5 is forwarded to the
  // server port.
  EXPECT_THAT(server.updated, ElementsAre(5)) << "only the row of the server area";

  ASSERT_TRUE(list.DeleteDataListRecord(shared));
  // Deleting row 5 removes only S1. S2's folder merely begins with the same characters, and T1 is
  // on another drive.
  EXPECT_EQ(QueryText(SysDb(), "SELECT LIST(DRIVELETTER || REC, ',') FROM "
                               "(SELECT * FROM CHILD_SERVERDATALIST ORDER BY DRIVELETTER, REC)"),
            "S2,T1")
      << "the members below the shared folder on its own drive, and no others";

  // In ServerList mode, Execute hands the shared path, sort kind and direction to the port, and
  // the rows it shows are the ones the port returned.
  list.ServerList = true;
  list.ServerPath = "/srv/共有";
  ASSERT_TRUE(list.Execute(false, 6, {}, true));
  EXPECT_THAT(Recs(list), ElementsAre(77));
  EXPECT_FALSE(server.asked.rebuild);
  EXPECT_EQ(server.asked.sharedPath, "/srv/共有");
  EXPECT_EQ(server.asked.sortKind, 6);
  EXPECT_TRUE(server.asked.descending);
}

}  // namespace
}  // namespace suirei::db::testing
