// The shared-data selection without its window.
#include "db/shared_data/server_sentaku.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "shared_area_fixture.h"

namespace suirei::db::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Classifies a list record by its ENTTEXT alone: the free-area name gives "free", the new-area
// name gives "new", and any other text gives "named", so a renamed area still reads "named".
const char* AreaKind(const TDataListRec& rec) {
  if (rec.ENTTEXT == kFreeAreaName) return "free";
  return rec.ENTTEXT == kNewAreaName ? "new" : "named";
}

// The tests use the shared-area fixture's Area() folders, dm_, user_ (messages, scripted answers,
// progress) and SetInfo, which writes one key into a folder's information file.
class ServerSentakuTest : public SharedAreaTest {
 protected:
  // "folder:kind" of every row, members with a leading "-".
  std::vector<std::string> Shown(const TServerSentaku& box) const {
    std::vector<std::string> shown;
    // Folders are shown relative to Area(), so the member below sv0004 reads "-sv0004/0001:named"
    // wherever the scratch area lies; rows come in Rows() order, so sorting and searching show
    // through.
    for (const TServerSentakuRow& row : box.Rows())
      shown.push_back((row.member ? "-" : "") +
                      fs::path(row.rec->PASNAME).lexically_relative(Area()).string() + ":" +
                      AreaKind(*row.rec));
    return shown;
  }
};

// Five rows are expected: four areas and the one member, which sits right after its area sv0004; a
// second box given drive 'D' must show the same rows.
TEST_F(ServerSentakuTest, AnEmptyListIsBuiltFromTheFoldersAndKeptForTheNextOpening) {
  TServerSentaku box(*dm_, "ledorazaimu");
  ASSERT_TRUE(box.Prepare(std::nullopt, false));
  EXPECT_THAT(box.DriveEntries(), ElementsAre("D:"));
  const std::vector<std::string> expected = {"sv0001:named", "sv0002:free", "sv0003:named",
                                             "sv0004:named", "-sv0004/0001:named"};
  EXPECT_EQ(Shown(box), expected);
  // sv0001 and sv0003 are expected to carry the same NENDO, and the first row must have a period
  // text filled in.
  EXPECT_EQ(box.Rows()[0].rec->NENDO, box.Rows()[2].rec->NENDO);
  EXPECT_NE(box.Rows()[0].rec->PeriodText, "");

  TServerSentaku again(*dm_, "ledorazaimu");
  ASSERT_TRUE(again.Prepare('D', false));
  EXPECT_EQ(Shown(again), expected) << "read from the lists";

  // A data set taken away from its area leaves a free area under the same key.
  fs::remove(Area("sv0003") / "ldacc.fdb");
  ASSERT_TRUE(again.Load(false));
  EXPECT_EQ(Shown(again)[2], "sv0003:free");
  EXPECT_THAT(user_.messages, IsEmpty());
}

// With the whole area removed, the drive list holds one not-found entry naming the key passed to
// the constructor, and Keys(-1), asked for no row, leaves F4 without a caption, so adding an area
// is not offered.
TEST_F(ServerSentakuTest, WithoutASharedAreaTheDriveListSaysSoAndTheGridIsEmpty) {
  fs::remove_all(Area());
  TServerSentaku box(*dm_, "ledorazaimu");
  ASSERT_TRUE(box.Prepare(std::nullopt, true));
  EXPECT_THAT(box.DriveEntries(), ElementsAre("[ledorazaimu]が見つかりません"));
  EXPECT_THAT(box.Rows(), IsEmpty());
  EXPECT_EQ(box.Keys(-1).F4, "F4:");
}

TEST_F(ServerSentakuTest, ColumnsSortBothWaysAndTheCodeSearchWraps) {
  TServerSentaku box(*dm_, "ledorazaimu");
  ASSERT_TRUE(box.Prepare(std::nullopt, false));
  // Column 5 already carries the ascending mark after Prepare; sorting by it again flips it to
  // descending, and sorting by column 1 drops the mark and starts ascending again.
  EXPECT_EQ(box.HeaderCaption(5, "データフォルダ"), "データフォルダ▲");
  box.SortByColumn(5);
  EXPECT_EQ(box.HeaderCaption(5, "データフォルダ"), "データフォルダ▼");
  EXPECT_EQ(Shown(box).front(), "sv0004:named");
  EXPECT_EQ(Shown(box)[1], "-sv0004/0001:named") << "members stay below their area";
  box.SortByColumn(1);
  EXPECT_EQ(box.HeaderCaption(5, "データフォルダ"), "データフォルダ");
  EXPECT_FALSE(box.Descending());

  // FindByCode(code, after) looks past the given row, -1 meaning from the top; the test needs the
  // first row's code on a later row too, and a search starting from the last row wraps round to
  // the first match.
  const std::string code = box.Rows()[0].rec->DATACODE;
  ASSERT_FALSE(code.empty());
  const std::optional<int> first = box.FindByCode(code, -1);
  ASSERT_TRUE(first);
  const std::optional<int> next = box.FindByCode(code, *first);
  ASSERT_TRUE(next);
  EXPECT_GT(*next, *first);
  EXPECT_EQ(box.FindByCode(code, static_cast<int>(box.Rows().size()) - 1), first) << "wraps";
  EXPECT_FALSE(box.FindByCode("zz", 0));
}

TEST_F(ServerSentakuTest, TheKeysFollowTheRow) {
  // STATUS 2 marks sv0003 as in use. The table reads: free area row 1 loses copy, in-use row 2
  // loses delete, member row 4 loses delete and select, and F4 offers adding an area on every row.
  SetInfo("sv0003", "DATASTS", "STATUS", "2");
  TServerSentaku box(*dm_, "ledorazaimu");
  ASSERT_TRUE(box.Prepare(std::nullopt, false));
  struct Case {
    int row;
    const char *f2, *f5, *f12;
  };
  for (const Case& c : {Case{0, "F2:コピー", "F5:ﾃﾞｰﾀ削除", "F12:選択"},
                        Case{1, "F2:", "F5:ﾃﾞｰﾀ削除", "F12:選択"},  // free area
                        Case{2, "F2:コピー", "F5:", "F12:選択"},    // in use
                        Case{4, "F2:コピー", "F5:", "F12:"}}) {      // member
    SCOPED_TRACE(c.row);
    const TServerSentakuKeys keys = box.Keys(c.row);
    EXPECT_EQ(keys.F2, c.f2);
    EXPECT_EQ(keys.F4, "F4:領域追加");
    EXPECT_EQ(keys.F5, c.f5);
    EXPECT_EQ(keys.F12, c.f12);
  }
}

TEST_F(ServerSentakuTest, ChoosingAnAreaRefusesWhatCannotBeTaken) {
  TServerSentaku box(*dm_, "ledorazaimu");
  ASSERT_TRUE(box.Prepare(std::nullopt, false));
  // Selecting an area sets both the chosen folder and the chosen name; a member is refused without
  // any message.
  EXPECT_TRUE(box.Select(0));
  EXPECT_EQ(fs::path(box.ChosenFolder()), Area("sv0001"));
  EXPECT_EQ(box.ChosenName(), box.Rows()[0].rec->ENTTEXT);
  EXPECT_FALSE(box.Select(4)) << "a member is never chosen on its own";
  EXPECT_THAT(user_.messages, IsEmpty());

  struct Case {
    const char* name;
    std::function<void()> arrange;
    int row;
    const char* told;
  };
  // Each change is made before a fresh box is prepared and is never undone, so later cases run
  // with the earlier changes still in place.
  const std::vector<Case> cases = {
      {"free area being created", [&] { SetInfo("sv0002", "DATASTS", "STATUS", "2"); }, 1,
       "現在データが作成されている可能性があるため選択できません。"},
      {"area gone", [&] { fs::remove_all(Area("sv0003")); }, 2,
       "共有サーバー上のデータ領域が削除された可能性があります。"},
      {"damaged member", [&] { SetInfo("sv0004/0001", "DATASTS", "STATUS", "10"); }, 3,
       "共有サーバー上のデータが破損しているため、共有データの取得を中止します。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    TServerSentaku fresh(*dm_, "ledorazaimu");
    ASSERT_TRUE(fresh.Prepare(std::nullopt, false));
    // Messages are cleared after Prepare, so the single message counted comes from Select.
    user_.messages.clear();
    EXPECT_FALSE(fresh.Select(c.row));
    ASSERT_EQ(user_.messages.size(), 1u);
    EXPECT_THAT(user_.messages[0].text, HasSubstr(c.told));
  }
}

TEST_F(ServerSentakuTest, AddingAnAreaCreatesItsFolderOnlyInsideTheSharedArea) {
  TServerSentaku box(*dm_, "ledorazaimu");
  ASSERT_TRUE(box.Prepare(std::nullopt, false));
  // The proposed name is the next number after sv0004. AddArea accepts "  SV0005 " with its spaces
  // and capitals, creates the folder sv0005 and returns the index of the new row, which shows as
  // "new".
  EXPECT_EQ(box.ProposedAreaName(), "sv0005");
  const std::optional<int> added = box.AddArea("  SV0005 ");
  ASSERT_TRUE(added);
  EXPECT_TRUE(fs::is_directory(Area("sv0005")));
  EXPECT_EQ(Shown(box)[*added], "sv0005:new");
  EXPECT_THAT(user_.messages, IsEmpty());

  struct Case {
    const char* name;
    const char* told;
  };
  // An existing name and names that lead out of the shared area are each refused with one message;
  // no folder appears where "../outside" leads, and the list keeps its six rows.
  for (const Case& c : {Case{"sv0005", "は既に作成されています。"},
                        Case{"../outside", "はフォルダ名として使用できません。"},
                        Case{"..", "はフォルダ名として使用できません。"}}) {
    SCOPED_TRACE(c.name);
    user_.messages.clear();
    EXPECT_FALSE(box.AddArea(c.name));
    ASSERT_EQ(user_.messages.size(), 1u);
    EXPECT_THAT(user_.messages[0].text, HasSubstr(c.told));
  }
  EXPECT_FALSE(fs::exists(scratch_ / "net" / "outside"));
  EXPECT_EQ(Shown(box).size(), 6u);
}

TEST_F(ServerSentakuTest, DeletingAnAreaTakesOnlyItsDataSetsAfterTheAgreement) {
  // A file the user put into sv0001 must survive deleting that area's data set.
  fs::path kept = Area("sv0001") / "memo.txt";
  testkit::WriteFileBytes(kept, "the user's own file");
  SetInfo("sv0003", "DATASTS", "STATUS", "2");
  SetInfo("sv0003", "DATASTS", "OPCODE", "100000007");
  SetInfo("sv0003", "DATASTS", "OPERATOR", "経理　花子");
  TServerSentaku box(*dm_, "ledorazaimu");
  ASSERT_TRUE(box.Prepare(std::nullopt, false));

  // Cancel on the confirmation keeps the data set. The in-use area is refused without asking, and
  // its message shows operator code 100000007 as "7" together with the operator's name.
  user_.answers = {MessageAnswer::Cancel};
  EXPECT_FALSE(box.DeleteArea(0)) << "declined";
  EXPECT_TRUE(fs::exists(Area("sv0001") / "ldacc.fdb"));
  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_THAT(user_.messages[0].text, HasSubstr("選択中のデータを削除します。"));

  user_.messages.clear();
  EXPECT_FALSE(box.DeleteArea(2)) << "in use";
  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_THAT(user_.messages[0].text, HasSubstr("このデータは、使用中のため処理がおこなえません。"));
  EXPECT_THAT(user_.messages[0].text, HasSubstr("\r　7\r"));
  EXPECT_THAT(user_.messages[0].text, HasSubstr("経理　花子"));
  EXPECT_TRUE(fs::exists(Area("sv0003") / "ldacc.fdb"));

  user_.messages.clear();
  // Deleting removes the database and its information file but keeps the user's file and the
  // folder, so the row turns free; for the consolidated sv0004, the member's folder goes entirely
  // and the area folder stays.
  EXPECT_TRUE(box.DeleteArea(0));
  EXPECT_FALSE(fs::exists(Area("sv0001") / "ldacc.fdb"));
  EXPECT_FALSE(fs::exists(Area("sv0001") / "ldacc.ini"));
  EXPECT_EQ(testkit::ReadFileBytes(kept), "the user's own file");
  EXPECT_EQ(Shown(box)[0], "sv0001:free") << "the area stays";

  EXPECT_TRUE(box.DeleteArea(3)) << "a consolidated area with its member";
  EXPECT_FALSE(fs::exists(Area("sv0004/0001")));
  EXPECT_FALSE(fs::exists(Area("sv0004") / "ldacc.fdb"));
  EXPECT_TRUE(fs::is_directory(Area("sv0004")));
}

// A search lists the data sets that meet every condition given, members below their area; free
// areas drop out while it is active, and the empty search lists everything again.
TEST_F(ServerSentakuTest, ASearchListsTheDataSetsThatMeetEveryCondition) {
  // Only sv0003 gets this code and name, so the code-prefix and name-part cases single it out.
  SetInfo("sv0003", "DATAINFO", "CODE", "1203");
  SetInfo("sv0003", "DATAINFO", "DATALISTNAME", "翠嶺医療会");
  TServerSentaku box(*dm_, "ledorazaimu");
  ASSERT_TRUE(box.Prepare(std::nullopt, true));
  const std::vector<std::string> everything = Shown(box);
  ASSERT_EQ(everything.size(), 5u);
  // Everything except the free area sv0002, which drops out while any condition is set.
  const std::vector<std::string> allData = {"sv0001:named", "sv0003:named", "sv0004:named",
                                            "-sv0004/0001:named"};
  struct Case {
    const char* name;
    TServerSearch search;
    std::vector<std::string> shown;
  } cases[] = {
      {"code prefix, any case", {.CodePrefix = "12"}, {"sv0003:named"}},
      {"name part", {.NamePart = "医療"}, {"sv0003:named"}},
      {"a month inside the fiscal year", {.Year = 2025, .Month = 3}, allData},
      {"a month before it", {.Year = 2024, .Month = 3}, {}},
      {"a year it touches", {.Year = 2024}, allData},
      {"data type", {.DataType = 2}, {}},
      {"version", {.Version = "8.0"}, allData},
      {"two conditions", {.NamePart = "医療", .Version = "7"}, {}},
      {"none", {}, everything},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each SetSearch replaces the previous conditions rather than adding to them, so every case is
    // checked against the whole list.
    box.SetSearch(c.search);
    EXPECT_EQ(Shown(box), c.shown);
  }
}

TEST_F(ServerSentakuTest, TheListIsRebuiltOnlyWhenTheUserAgrees) {
  TServerSentaku box(*dm_, "ledorazaimu");
  ASSERT_TRUE(box.Prepare(std::nullopt, false));
  // The new folder exists only on disk until the list is rebuilt.
  fs::create_directories(Area("sv0009"));
  TServerSearch search;
  search.CodePrefix = "x";
  box.SetSearch(search);
  // Answering No keeps both the search and the old rows; the next UpdateList rebuilds, clears the
  // search and lists sv0009 last as a free area.
  user_.answers = {MessageAnswer::No};
  EXPECT_FALSE(box.UpdateList());
  EXPECT_TRUE(box.Search().Active()) << "declined: the search stays";
  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_EQ(user_.messages[0].text,
            "データリストの更新をおこないます。検索実行中のため検索は解除されます。\rよろしいですか？");
  EXPECT_TRUE(box.UpdateList());
  EXPECT_FALSE(box.Search().Active());
  EXPECT_EQ(Shown(box).back(), "sv0009:free");
}

std::string InfoOf(const fs::path& folder, const char* key) {
  // STATUS is read from the DATASTS section and every other key from DATAINFO.
  return IniValue(folder / "ldacc.ini", key == std::string("STATUS") ? "DATASTS" : "DATAINFO", key);
}

TEST_F(ServerSentakuTest, ADataSetIsCopiedIntoAnotherAreaAfterItsChecks) {
  // 19 full-width characters: the copy's name keeps 40 bytes without splitting one.
  SetInfo("sv0001", "DATAINFO", "DATALISTNAME", "翠嶺商事株式会社本店第一期決算用データ");
  // A different company name and a journal count of 999999 make pasting over sv0003 report two
  // differences.
  SetInfo("sv0003", "DATAINFO", "SHOUGOU", "別会社株式会社");
  SetInfo("sv0003", "DATAINFO", "TOTALSIWAKE", "999999");
  TServerSentaku box(*dm_, "ledorazaimu");
  ASSERT_TRUE(box.Prepare(std::nullopt, false));
  const std::string source = testkit::ReadFileBytes(Area("sv0001") / "ldacc.fdb");
  const std::string other = testkit::ReadFileBytes(Area("sv0003") / "ldacc.fdb");

  // Copying marks the source STATUS 6 while the copy waits and turns the other rows' F2 into
  // paste; copying the same row again cancels and puts STATUS back to 1.
  box.CopyOrPaste(0);
  EXPECT_TRUE(box.CopyPending());
  EXPECT_EQ(box.CopyName(), "翠嶺商事株式会社本店第一期決算用データ～");
  EXPECT_EQ(InfoOf(Area("sv0001"), "STATUS"), "6");
  EXPECT_EQ(box.Keys(1).F2, "F2:貼り付け");
  box.CopyOrPaste(0);
  EXPECT_FALSE(box.CopyPending()) << "the source again cancels";
  EXPECT_EQ(InfoOf(Area("sv0001"), "STATUS"), "1");

  // Into a free area: no questions.
  box.CopyOrPaste(0);
  // Pasting into a free area asks nothing, shows one progress caption, copies the database byte
  // for byte, names the copy with the pending name, leaves both statuses at 1 and returns the row
  // now showing the copy.
  const std::optional<int> focused = box.CopyOrPaste(1);
  EXPECT_THAT(user_.messages, IsEmpty());
  ASSERT_EQ(user_.progress.size(), 1u);
  EXPECT_EQ(user_.progress[0].caption, "コピー中");
  EXPECT_EQ(testkit::ReadFileBytes(Area("sv0002") / "ldacc.fdb"), source);
  EXPECT_EQ(InfoOf(Area("sv0002"), "DATALISTNAME"), box.CopyName());
  EXPECT_EQ(InfoOf(Area("sv0002"), "STATUS"), "1");
  EXPECT_EQ(InfoOf(Area("sv0001"), "STATUS"), "1");
  ASSERT_TRUE(focused);
  EXPECT_EQ(box.Rows()[*focused].rec->ENTTEXT, box.CopyName());

  // Over another company's data set: the differences need the agreement.
  box.CopyOrPaste(0);
  // Cancel on the list of differences leaves the target's database untouched and still ends the
  // pending copy, with the source's STATUS back to 1.
  user_.answers = {MessageAnswer::Cancel};
  box.CopyOrPaste(2);
  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_THAT(user_.messages[0].text, HasSubstr("以下の項目に違いが検出されました。"));
  EXPECT_THAT(user_.messages[0].text, HasSubstr("会社名に違いがありました。\r　【貼り付け元】："));
  EXPECT_THAT(user_.messages[0].text, HasSubstr("　【貼り付け先】：別会社株式会社"));
  EXPECT_THAT(user_.messages[0].text, HasSubstr("仕訳件数(修正・削除仕訳含む)が減っています。"));
  EXPECT_THAT(user_.messages[0].text, HasSubstr("　【貼り付け先】：999999 件"));
  EXPECT_EQ(testkit::ReadFileBytes(Area("sv0003") / "ldacc.fdb"), other) << "declined";
  EXPECT_FALSE(box.CopyPending());
  EXPECT_EQ(InfoOf(Area("sv0001"), "STATUS"), "1");

  // Into a folder inside the source: refused.
  user_.messages.clear();
  // Copying sv0004 and pasting into its own member (row 4) is refused, and the source's STATUS
  // returns to 1.
  box.CopyOrPaste(3);
  box.CopyOrPaste(4);
  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_EQ(user_.messages[0].text, "貼付先にコピー元のパスが含まれています。処理を中断します。");
  EXPECT_EQ(InfoOf(Area("sv0004"), "STATUS"), "1");
}

TEST_F(ServerSentakuTest, PastingOverADamagedDataSetAsksAndReplacesOnlyItsDatabase) {
  SetInfo("sv0003", "DATASTS", "STATUS", "10");
  SetInfo("sv0003", "DATAINFO", "SHOUGOU", "別会社株式会社");
  testkit::WriteFileBytes(Area("sv0003") / "ldacc.fdb", "damaged");
  TServerSentaku box(*dm_, "ledorazaimu");
  ASSERT_TRUE(box.Prepare(std::nullopt, false));
  // After the one question about damaged data, only the target's database is replaced by the
  // source's bytes and its STATUS becomes 1.
  box.CopyOrPaste(0);
  box.CopyOrPaste(2);
  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_THAT(user_.messages[0].text, HasSubstr("このデータは破損データのため"));
  EXPECT_EQ(testkit::ReadFileBytes(Area("sv0003") / "ldacc.fdb"),
            testkit::ReadFileBytes(Area("sv0001") / "ldacc.fdb"));
  EXPECT_EQ(InfoOf(Area("sv0003"), "STATUS"), "1");
}

}  // namespace
}  // namespace suirei::db::testing
