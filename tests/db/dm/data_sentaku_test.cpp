// The data selection without its window, on an office group with one data set of every kind it
// treats on its own: the caller's parameters, the rows shown, the order kept for the operator,
// the code search, every refusal of a choice, the cancel back to the folder chosen before, the
// details, the list refresh and the data lock of client/server operation.
#include "db/data_list/data_sentaku.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "data_sentaku_fixture.h"
#include "db/data_list/data_broken_mark.h"
#include "db/module/host_hooks.h"
#include "text/ini_file.h"

namespace suirei::db::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Tests the data selection, addressing rows by their "REC" or "REC-ROWNO" key, because row indexes
// shift with filtering and sorting.
class DataSentakuCoreTest : public DataSentakuTest {
 protected:
  // Each call makes a fresh selection on the same module and overwrites opened_ with whatever Open
  // reports, so a test that opens twice only sees the second result. The default lines are the
  // link program's, which carry their own conditions.
  std::unique_ptr<TDataSentaku> Opened(const std::string& lines = LinkProgramParamLines()) {
    auto selection = std::make_unique<TDataSentaku>(*dm_, 120);
    selection->SetParameters(lines);
    opened_ = selection->Open();
    return selection;
  }
  // "REC" or "REC-ROWNO" of each row shown.
  static std::vector<std::string> Keys(const TDataSentaku& selection) {
    // Top rows give their REC alone, while member rows append their ROWNO. The second member of
    // the consolidated parent therefore reads "7-2" and sorts as its own key.
    std::vector<std::string> keys;
    for (const TDataSentakuRow& row : selection.Rows())
      keys.push_back(std::to_string(row.rec->REC) +
                     (row.child ? "-" + std::to_string(row.rec->ROWNO) : ""));
    return keys;
  }
  static int RowOf(const TDataSentaku& selection, const std::string& key) {
    const auto keys = Keys(selection);
    const auto found = std::find(keys.begin(), keys.end(), key);
    // Throwing, rather than returning -1, turns a row that the conditions filtered out into a
    // clear test failure instead of an out-of-range index.
    if (found == keys.end()) throw std::runtime_error("no row " + key);
    return static_cast<int>(found - keys.begin());
  }
  // Writes the status straight into the data set's information file after the fixture was built,
  // so only a check made when a row is chosen can notice it.
  void SetStatus(int rec, const char* status) {
    text::IniFile ini(InfoFile(rec));
    ini.WriteString("DATASTS", "STATUS", status);
    ini.UpdateFile();
  }
  // Members of the consolidated parent REC 7 live in zero-padded four-digit subfolders: rowno 2
  // gives DataFolder(7) + "/0002". Eight bytes hold four digits and the terminator.
  std::string MemberFolder(int rowno) const {
    char name[8];
    std::snprintf(name, sizeof name, "%04d", rowno);
    return DataFolder(7) + "/" + name;
  }

  // The row index that Open returned for the current data folder, or none when that folder is not
  // among the rows shown.
  std::optional<int> opened_;
};

TEST_F(DataSentakuCoreTest, TheCallersLinesSetTheTypeTheConditionsAndTheVersionMode) {
  // The link program's lines give processing type 3, conditions in use, data type -13, version
  // text "8" and version mode 1.
  const TDataSentakuParams link = ParseDataSentakuParams(LinkProgramParamLines());
  EXPECT_EQ(link.SyoriType, 3);
  EXPECT_TRUE(link.Conditions.Use);
  EXPECT_EQ(link.Conditions.DataType, -13);
  EXPECT_EQ(link.Conditions.DataVer, "8");
  EXPECT_EQ(link.Conditions.DataVerMode, 1);

  // The lines mix "\n", "\r\n" and a lone "\r", so all three separators must split lines. Because
  // DataVerMore comes after DataVerMajor, it decides both the text "7.5" and mode 2.
  const TDataSentakuParams later =
      ParseDataSentakuParams("DataVerMajor=8\nDataVerMore=7.5\r\nManualFree=1\rFormStyle=2");
  EXPECT_EQ(later.Conditions.DataVer, "7.5") << "the last version line sets text and mode";
  EXPECT_EQ(later.Conditions.DataVerMode, 2);
  EXPECT_FALSE(later.JyokenSet);
  EXPECT_TRUE(later.ManualFree);
  EXPECT_EQ(later.FormStyle, 2);

  // FAIL is reached only if no exception is thrown. The catch checks the exact message, so a
  // different runtime_error also fails.
  try {
    ParseDataSentakuParams("SyoriType=6");
    FAIL() << "a processing type above 5 must be refused";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "処理タイプに範囲外の値が設定されました。");
  }
}

TEST_F(DataSentakuCoreTest, ThisProgramSeesTheCorporationsOfVersion8WithMembersBelowTheirParent) {
  // The trailing "/" checks that matching the current folder ignores the separator.
  sys_.DataDir = DataFolder(3) + "/";
  auto selection = Opened();
  // The link conditions drop REC 2 (individual), 4 (version 7) and 9 (free row). That leaves REC 3
  // at index 1, which is what opened_ must report.
  EXPECT_THAT(Keys(*selection), ElementsAre("1", "3", "5", "6", "7", "7-1", "7-2", "8"));
  ASSERT_TRUE(opened_.has_value()) << "the current folder is found with its trailing separator";
  EXPECT_EQ(*opened_, 1);
  const TDataSentakuRow& member = selection->Rows()[RowOf(*selection, "7-2")];
  // A member's display name is its two-digit row number, a blank, then its list name.
  EXPECT_EQ(member.rec->DisplayName, "02 支店二");
  EXPECT_TRUE(selection->Rows()[RowOf(*selection, "6")].damaged);
  EXPECT_TRUE(selection->Rows()[RowOf(*selection, "8")].heldOnServer);
  EXPECT_EQ(selection->Caption(), "データ選択");

  // Without conditions of its own the operator's (none stored) apply: every row, the version 7
  // data set greyed.
  auto all = Opened("SyoriType=3");
  // With no stored conditions, every row appears, including the free row 9 and the greyed REC 4.
  EXPECT_THAT(Keys(*all), ElementsAre("1", "2", "3", "4", "5", "6", "7", "7-1", "7-2", "8", "9"));
  EXPECT_TRUE(all->Rows()[RowOf(*all, "4")].greyed);
  EXPECT_FALSE(all->Rows()[RowOf(*all, "1")].greyed);
}

// The operator code 100009999 is the one CreateModule logs on with, so this stored row applies to
// the tests. Its DATATYPE 2 keeps only the individual REC 2.
TEST_F(DataSentakuCoreTest, TheOperatorsStoredConditionsApplyUnlessTheCallerHandsItsOwn) {
  // Individuals only, sorted by a column the grid does not have.
  ExecSql(SysDb(), "INSERT INTO KENSAKUJYOKEN (OPCODE,LISTTYPE,JYOKENUSE,DATATYPE,CODETYPE,"
                   "SORTCOL,SORTTYPE) VALUES (100009999,0,1,2,0,9,1)");
  auto stored = Opened("SyoriType=3");
  EXPECT_THAT(Keys(*stored), ElementsAre("2"));
  // The caller's own conditions replace the stored filter, yet the stored SORTCOL 9 and SORTTYPE 1
  // still give descending list order. Members remain under their parent.
  auto own = Opened();
  EXPECT_THAT(Keys(*own), ElementsAre("8", "7", "7-1", "7-2", "6", "5", "3", "1"))
      << "list order, in the stored direction, for a column the grid does not sort by";
  // The second argument is the selected row, here index 0.
  own->SortByColumn(1, 0);
  EXPECT_FALSE(own->Descending()) << "a header click sorts its column ascending";
}

TEST_F(DataSentakuCoreTest, HeaderClicksSortAndTheOrderIsKeptForTheOperator) {
  auto selection = Opened();
  const int chosen = RowOf(*selection, "3");
  // SortByColumn returns the selected row's new index, here REC 3 moved from index 1 to the end,
  // so the caller can keep it selected.
  std::optional<int> again = selection->SortByColumn(1, chosen);
  // Members stay directly under their parent in both directions.
  EXPECT_THAT(Keys(*selection), ElementsAre("1", "7", "7-1", "7-2", "8", "5", "6", "3"));
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(selection->Rows()[*again].rec->REC, 3) << "the selected row stays selected";
  selection->SortByColumn(1, *again);
  EXPECT_TRUE(selection->Descending()) << "a second click reverses";
  EXPECT_THAT(Keys(*selection), ElementsAre("3", "6", "5", "8", "7", "7-1", "7-2", "1"));
  selection->SortByColumn(2, 0);
  EXPECT_FALSE(selection->Descending()) << "another column sorts ascending";
  // Switching from column 2 to column 0 resets to ascending, and only a repeated click on the same
  // column flips it.
  selection->SortByColumn(0, 0);
  EXPECT_FALSE(selection->Descending());
  selection->SortByColumn(0, 0);
  EXPECT_TRUE(selection->Descending());
  EXPECT_THAT(Keys(*selection), ElementsAre("8", "7", "7-1", "7-2", "6", "5", "3", "1"));
  // Close stores the last column and direction for the operator: column 0, descending, read back
  // as "0/1".
  selection->Close();
  EXPECT_EQ(QueryText(SysDb(), "SELECT SORTCOL||'/'||SORTTYPE FROM KENSAKUJYOKEN WHERE "
                               "OPCODE=100009999 AND LISTTYPE=0"),
            "0/1");

  auto next = Opened();
  EXPECT_THAT(Keys(*next), ElementsAre("8", "7", "7-1", "7-2", "6", "5", "3", "1"))
      << "the next opening keeps the operator's order";
  EXPECT_THAT(user_.messages, IsEmpty());
}

TEST_F(DataSentakuCoreTest, TheCodeSearchStartsAfterTheCurrentRowAndWrapsRound) {
  // The row indexes the cases refer to are 0 to 7 in the order listed; members 5 and 6 have no
  // code.
  auto selection = Opened();  // codes: 0001 1203 1201 1202 0007 - - 0008
  struct Case {
    const char* typed;
    int current;
    std::optional<int> found;
  };
  // The search looks for a prefix, starting after the current row and wrapping. For example, "12"
  // from row 3 (1202) wraps past the end to row 1 (1203), and "0008" from row 7 goes all the way
  // round back to row 7. An empty text finds nothing.
  const std::vector<Case> cases = {
      {"12", 0, 1}, {"12", 1, 2}, {"12", 3, 1}, {"120", 7, 1},
      {"0", 1, 4},  {"0008", 7, 7}, {"9", 0, std::nullopt}, {"", 0, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(selection->FindByCode(c.typed, c.current), c.found)
        << c.typed << " from row " << c.current;
}

TEST_F(DataSentakuCoreTest, AChoiceIsRefusedForEveryReasonAndAcceptedOtherwise) {
  // Both changes happen before Opened, so the list still shows REC 1 and REC 3 as usual. The
  // refusals must come from checks made at choice time.
  fs::remove(UserDb(1));  // a data set whose database is gone
  SetStatus(3, "10");     // found damaged since the list was written
  auto selection = Opened();
  const std::string before = sys_.DataDir;
  struct Case {
    const char* key;
    bool chosen;
    const char* message;  // "" none
  };
  // The member 7-2 comes last: every earlier case is refused and must leave sys_.DataDir at the
  // value captured in before.
  const std::vector<Case> cases = {
      {"6", false, ""},  // damaged: the key does nothing
      {"8", false, ""},  // on the shared server while sharing by hand
      {"1", false, "このフォルダには財務データがありません。\r"},
      {"3", false, ""},  // damaged status: refused without a word, then marked
      {"5", false, "このデータは、使用中のため処理が行えません。\r前回、異常終了した場合は"},
      {"7-2", true, ""},
  };
  for (const Case& c : cases) {
    user_.messages.clear();
    const int row = RowOf(*selection, c.key);
    EXPECT_EQ(selection->Select(row), c.chosen) << c.key;
    // An empty message text in a case means no message may appear at all.
    if (*c.message == '\0') {
      EXPECT_THAT(user_.messages, IsEmpty()) << c.key;
    } else {
      ASSERT_EQ(user_.messages.size(), 1u) << c.key;
      EXPECT_THAT(user_.messages[0].text, HasSubstr(c.message)) << c.key;
    }
    if (!c.chosen) {
      EXPECT_EQ(sys_.DataDir, before) << c.key;
    }
  }
  // REC 3, refused for its status, now carries the damaged mark, as REC 6 did from the start.
  EXPECT_EQ(selection->F12Caption(RowOf(*selection, "3")), "F12:") << "marked damaged";
  EXPECT_EQ(sys_.DataDir, MemberFolder(2));

  // The status box names the folder and the operator who holds the data set.
  user_.messages.clear();
  selection->Select(RowOf(*selection, "5"));
  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_THAT(user_.messages[0].text,
              AllOf(HasSubstr("【データフォルダ】\r　" + DataFolder(5)), HasSubstr("【オペレータ】\r　10\r"),
                    HasSubstr("【オペレータ名】\r　経理担当")));
}

// Removing the information file forces the status to be read from the database itself. Overwriting
// its first 4096 bytes makes that read fail.
TEST_F(DataSentakuCoreTest, ADataSetFoundDamagedWhileItsStatusIsReadIsMarkedAtOnce) {
  // No information file yet, so reading the status opens the database, whose header is gone.
  fs::remove(InfoFile(1));
  {
    std::fstream io(UserDb(1), std::ios::in | std::ios::out | std::ios::binary);
    io.write(std::string(4096, '\x5A').data(), 4096);
  }
  sys_.DataCheck = 1;
  // The hook marks the folder broken and returns 0, which the selection treats as damage. The
  // second Select then finds the row already marked.
  OnDataCheck() = [this](const std::string&, const std::string& folder, bool) {
    MarkDataBroken(*dm_, folder);
    return 0;
  };
  auto selection = Opened();
  const int row = RowOf(*selection, "1");
  EXPECT_FALSE(selection->Select(row));
  EXPECT_EQ(selection->F12Caption(row), "F12:");
  EXPECT_FALSE(selection->Select(row)) << "marked: the key does nothing any more";
  // Every refusal leaves the folder that OpenSentaku set.
  EXPECT_EQ(sys_.DataDir, DataFolder(1));
}

TEST_F(DataSentakuCoreTest, SharingAutomaticallyLetsTheSharedRowBeChosenBeforeItsCopyIsHere) {
  auto selection = Opened();
  const int row = RowOf(*selection, "8");
  EXPECT_EQ(selection->F12Caption(row), "F12:");
  // Only with automatic sharing may the shared row, which has no local copy, be chosen; the F12
  // caption shows the change.
  selection->SetAutoShare(true);
  EXPECT_EQ(selection->F12Caption(row), "F12:選択");
  // The caller receives the working copy once the row is chosen.
  EXPECT_TRUE(selection->Select(row));
  EXPECT_THAT(user_.messages, IsEmpty());
  EXPECT_EQ(sys_.DataDir, selection->Rows()[row].rec->LocalFolder);
  selection->Close();
  // Clearing the switch in memory and reloading the operator's settings proves that Close wrote
  // true to the database.
  dm_->SysDef.SetAutoShareData(false);
  ASSERT_TRUE(dm_->fnGetSysDef());
  EXPECT_TRUE(dm_->SysDef.AutoShareData()) << "the switch is saved with the operator's settings";
}

TEST_F(DataSentakuCoreTest, TakingTheSharedDataSetByHandMakesItsRowAChoice) {
  // Row 8's PASNAME points at share/sv0001 under the system folder, so copying data set 1 there
  // gives the take something to fetch.
  const fs::path shared = layout_->sysDir / "share" / "sv0001";
  fs::create_directories(shared.parent_path());
  fs::copy(DataFolder(1), shared, fs::copy_options::recursive);
  auto selection = Opened();
  user_.answers = {MessageAnswer::No};
  // The first question is answered No. The second call has no scripted answer left and goes ahead,
  // so two questions are recorded in all.
  EXPECT_FALSE(selection->ReceiveShare(RowOf(*selection, "8")));
  EXPECT_FALSE(fs::exists(layout_->sysDir / "0008")) << "declined: nothing taken";

  EXPECT_TRUE(selection->ReceiveShare(RowOf(*selection, "8")));
  ASSERT_EQ(user_.messages.size(), 2u);
  EXPECT_EQ(user_.messages[1].text, "共有データの取得を行います。よろしいですか？");
  EXPECT_TRUE(fs::is_regular_file(layout_->sysDir / "0008" / "ldacc.fdb"));
  // After the take, KYOYULOCK is 1 and the row is no longer held on the server, so it can be
  // chosen. The data folder becomes the local copy, while the list path keeps the shared one.
  EXPECT_EQ(QueryText(SysDb(), "SELECT KYOYULOCK FROM DATALIST WHERE REC=8"), "1");
  const int row = RowOf(*selection, "8");
  EXPECT_FALSE(selection->Rows()[row].heldOnServer);
  EXPECT_TRUE(selection->Select(row));
  EXPECT_EQ(sys_.DataDir, (layout_->sysDir / "0008").string());
  EXPECT_EQ(sys_.DataListPath, shared.string()) << "the list path names the shared folder";
}

TEST_F(DataSentakuCoreTest, AGreyRowIsAcceptedInType3AndRefusedWithMessage4113InType0) {
  auto type3 = Opened("SyoriType=3");
  // Type 3 accepts the greyed version 7 row and sets both the data folder and the list path to it.
  EXPECT_TRUE(type3->Select(RowOf(*type3, "4")));
  EXPECT_EQ(sys_.DataDir, DataFolder(4));
  EXPECT_EQ(sys_.DataListPath, DataFolder(4));

  auto type0 = Opened("SyoriType=0");
  // Reset because the type 3 choice moved the data folder, and the refusal below must leave this
  // value.
  sys_.DataDir = DataFolder(1);
  EXPECT_FALSE(type0->Select(RowOf(*type0, "4")));
  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_EQ(user_.messages[0].kind, MessageKind::Information);
  EXPECT_THAT(user_.messages[0].text,
              HasSubstr("「データの更新」処理を行うことが禁止されています。\rデータを選択したい場合は"));
  EXPECT_EQ(sys_.DataDir, DataFolder(1));
}

TEST_F(DataSentakuCoreTest, CancelReturnsToTheFolderOfTheOpeningOnlyWhileItPassesTheChecks) {
  struct Case {
    const char* what;
    int rec;
    bool removeDatabase;
    const char* message;
    bool restored;
  };
  // The cases share one fixture. Only the second removes a database, and only REC 1's, so the
  // third case on REC 5 is unaffected.
  const std::vector<Case> cases = {
      {"sound", 1, false, "", true},
      {"deleted since", 1, true, "このフォルダには財務データがありません。", false},
      {"in use by another operator", 5, false, "使用中のため処理が行えません。", false},
  };
  for (const Case& c : cases) {
    if (c.removeDatabase) fs::remove(UserDb(c.rec));
    // The folder saved at opening ends in "/", yet a restored folder compares without it. A
    // successful Cancel also clears the list path.
    const std::string opening = DataFolder(c.rec) + "/";
    sys_.DataDir = opening;
    sys_.DataListPath = "kept";
    auto selection = Opened();
    // Cancel must restore the folder saved at opening, not whatever a refused Select left behind.
    sys_.DataDir = "elsewhere";  // as a refused choice may leave it
    user_.messages.clear();
    selection->Cancel();
    if (*c.message == '\0') {
      EXPECT_THAT(user_.messages, IsEmpty()) << c.what;
    } else {
      ASSERT_EQ(user_.messages.size(), 1u) << c.what;
      EXPECT_THAT(user_.messages[0].text, HasSubstr(c.message)) << c.what;
    }
    EXPECT_EQ(sys_.DataDir, c.restored ? DataFolder(c.rec) : "elsewhere") << c.what;
    EXPECT_EQ(sys_.DataListPath, c.restored ? "" : "kept") << c.what;
  }
}

TEST_F(DataSentakuCoreTest, TheDetailsChangeTheListNameTheUpdateLockAndClearAStatusLeftInUse) {
  auto selection = Opened();
  std::optional<TDataSentakuDetails> details = selection->Details(RowOf(*selection, "5"));
  ASSERT_TRUE(details.has_value());
  EXPECT_EQ(details->StatusName, "使用中");
  EXPECT_EQ(details->Company, "使用中商事株式会社");
  EXPECT_EQ(details->ListName, "使用中商事");
  EXPECT_FALSE(details->UpdateLock);

  // The brace list gives the new list name, sets the update lock and clears the in-use status. All
  // three reach both the list row and the information file.
  selection->ApplyDetails(RowOf(*selection, "5"), {"新しい名前", true, true});
  EXPECT_EQ(QueryText(SysDb(), "SELECT ENTTEXT||'/'||UPDATE_LOCK FROM DATALIST WHERE REC=5"),
            "新しい名前/1");
  EXPECT_EQ(IniValue(InfoFile(5), "DATAINFO", "DATALISTNAME"), "新しい名前");
  EXPECT_EQ(IniValue(InfoFile(5), "DATASTS", "UPDATE_LOCK"), "1");
  EXPECT_EQ(IniValue(InfoFile(5), "DATASTS", "STATUS"), "1");
  EXPECT_EQ(IniValue(InfoFile(5), "DATASTS", "OPCODE"), "") << "the holder goes with the status";
  const int row = RowOf(*selection, "5");
  EXPECT_EQ(selection->Rows()[row].rec->DisplayName, "新しい名前");
  // The in-use status was the only obstacle for REC 5, so clearing it makes the row a valid
  // choice.
  EXPECT_TRUE(selection->Select(row)) << "the data set is free again";
  EXPECT_THAT(user_.messages, IsEmpty());
}

TEST_F(DataSentakuCoreTest, TheDetailsCheckARowForDamageUnlessItIsMarkedAlready) {
  sys_.DataCheck = 1;
  std::vector<std::string> checked;
  // The hook records each folder with its quiet flag. It returns 0, meaning damaged, only for REC
  // 3's folder.
  OnDataCheck() = [&](const std::string&, const std::string& folder, bool quiet) {
    checked.push_back(folder + (quiet ? " quiet" : " told"));
    return folder == DataFolder(3) ? 0 : 1;
  };
  auto selection = Opened();
  ASSERT_TRUE(selection->Details(RowOf(*selection, "3")).has_value());
  ASSERT_TRUE(selection->Details(RowOf(*selection, "6")).has_value());
  // REC 6 already carries DATA_STATUS 1 in the list, so Details skips the check. REC 3 is checked
  // once, not quietly.
  EXPECT_THAT(checked, ElementsAre(DataFolder(3) + " told")) << "the damaged row is not checked";
  EXPECT_EQ(selection->F12Caption(RowOf(*selection, "3")), "F12:") << "found damaged: marked";
}

TEST_F(DataSentakuCoreTest, TheRefreshAsksFirstThenRewritesTheRowsFromTheirDataSets) {
  // Stale values in the list row, which the refresh must replace from the data set's own company
  // data.
  ExecSql(SysDb(), "UPDATE DATALIST SET SHOUGOU='古い名前',NENDO=1 WHERE REC=1");
  auto selection = Opened();
  user_.answers = {MessageAnswer::No};
  EXPECT_FALSE(selection->RefreshList());
  EXPECT_EQ(QueryText(SysDb(), "SELECT SHOUGOU FROM DATALIST WHERE REC=1"), "古い名前");

  EXPECT_TRUE(selection->RefreshList());
  ASSERT_EQ(user_.messages.size(), 2u);
  EXPECT_EQ(user_.messages[1].text, "データリストの更新をおこないます。\rよろしいですか？");
  EXPECT_EQ(QueryText(SysDb(), "SELECT SHOUGOU||'/'||NENDO FROM DATALIST WHERE REC=1"),
            "翠嶺工業株式会社/25");
  EXPECT_EQ(selection->Rows()[RowOf(*selection, "1")].rec->NENDO, 25);
  // The declined first refresh opened no progress window, so only the accepted one is counted.
  ASSERT_EQ(user_.progress.size(), 1u) << "the refused refresh shows no progress";
  EXPECT_EQ(user_.progress[0].caption, "更新中");
  EXPECT_THAT(user_.progressTexts, Contains("データリスト（1行目）の更新中…"));
}

TEST_F(DataSentakuCoreTest, InClientServerOperationTheListsLockDecidesAndTheLockCellTogglesIt) {
  sys_.NetMode = 1;
  sys_.HostName = "127.0.0.1";
  // REC 3 is locked by operator 10, not by the logged-on administrator.
  ExecSql(SysDb(), "UPDATE DATALIST SET DATALOCK=10 WHERE REC=3");
  auto selection = Opened();
  EXPECT_EQ(selection->Caption(), "データ選択（サーバー）");
  // REC 5's information file says it is in use, yet in client/server operation that status is not
  // read, so the choice goes through.
  EXPECT_TRUE(selection->Select(RowOf(*selection, "5")))
      << "the information file's status is not asked in client/server operation";

  // Locking stores 9999, the logged-on administrator's number in the operators table. Toggling
  // again clears it to 0.
  selection->ToggleLock(RowOf(*selection, "1"));
  EXPECT_EQ(QueryText(SysDb(), "SELECT DATALOCK FROM DATALIST WHERE REC=1"), "9999");
  EXPECT_TRUE(selection->Rows()[RowOf(*selection, "1")].locked);
  EXPECT_FALSE(selection->Select(RowOf(*selection, "1")));
  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_THAT(user_.messages[0].text, HasSubstr("データロック中のため処理が行えません。"));
  selection->ToggleLock(RowOf(*selection, "1"));
  EXPECT_EQ(QueryText(SysDb(), "SELECT DATALOCK FROM DATALIST WHERE REC=1"), "0");
  EXPECT_FALSE(selection->Rows()[RowOf(*selection, "1")].locked);

  user_.messages.clear();
  // A lock held by another operator cannot be released. The message names that operator, and
  // DATALOCK keeps 10.
  selection->ToggleLock(RowOf(*selection, "3"));
  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_THAT(user_.messages[0].text,
              AllOf(HasSubstr("違うオペレータによりロックされているため解除は行えません。"),
                    HasSubstr("【オペレータ】\r　10\r"), HasSubstr("　経理担当")));
  EXPECT_EQ(QueryText(SysDb(), "SELECT DATALOCK FROM DATALIST WHERE REC=3"), "10");

  selection->Close();
  EXPECT_EQ(sys_.ServerDataPlace, 0) << "the data place of the window: the main list";
}

// The same installation in a folder whose name holds Japanese, blanks and both quotes.
class DataSentakuQuotedPathTest : public DataSentakuCoreTest {
 protected:
  // The root holds Japanese, a blank and both quote characters. It exercises SqlText's doubling in
  // the PASNAME rewrite and every path the selection quotes.
  void SetUp() override { OpenSentaku("翠嶺 \"引用\" 'x'"); }
};

TEST_F(DataSentakuQuotedPathTest, EveryStepWorksOnFoldersWithQuotesAndNamesWithThem) {
  // Given without a trailing separator this time, the folder must still be found at row index 1.
  sys_.DataDir = DataFolder(3);
  auto selection = Opened();
  ASSERT_EQ(opened_, 1);
  // The name holds both quotes, and the third field clears REC 5's in-use status so that it can be
  // chosen later.
  selection->ApplyDetails(RowOf(*selection, "5"), {"O'Brien \"本社\"", false, true});
  EXPECT_EQ(QueryText(SysDb(), "SELECT ENTTEXT FROM DATALIST WHERE REC=5"), "O'Brien \"本社\"");
  EXPECT_EQ(IniValue(InfoFile(5), "DATAINFO", "DATALISTNAME"), "O'Brien \"本社\"");
  // The refresh's question gets no scripted answer and goes ahead. It is the only message this
  // test expects.
  EXPECT_TRUE(selection->RefreshList());
  EXPECT_EQ(QueryText(SysDb(), "SELECT ENTTEXT FROM DATALIST WHERE REC=5"), "O'Brien \"本社\"")
      << "the refresh keeps the list name the information file holds";
  EXPECT_TRUE(selection->Select(RowOf(*selection, "5")));
  EXPECT_EQ(sys_.DataDir, DataFolder(5));
  sys_.DataDir = "elsewhere";
  selection->Cancel();
  EXPECT_EQ(sys_.DataDir, DataFolder(3));
  selection->Close();
  EXPECT_EQ(user_.messages.size(), 1u) << "only the refresh's question";
}

}  // namespace
}  // namespace suirei::db::testing
