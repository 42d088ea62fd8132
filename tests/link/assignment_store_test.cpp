// The link settings text and the assignment table of a real user database (data/link.json).
#include "link/assignment_store.h"

#include <gtest/gtest.h>

#include <functional>

#include "link/ug_item.h"
#include "link_db_test.h"

namespace suirei::link::testing {
namespace {

TEST_F(LinkDbTest, LinkSettingsTextTravelsByteForByte) {
  LoadLinkSettingsText(Dm(), WorkingFile());
  EXPECT_EQ(WorkingFileText().find("[UG_データ移行]\r\nIKOUZUMI=1"), 0u);

  // Bytes CP932 only has (①, ㈱) and a line without CR LF come back unchanged.
  const std::string bytes = text::Utf8ToCp932("[UG_主要科目]\r\nURIKAKEKIN=122,\r\n;①㈱\nx");
  testkit::WriteFileBytes(WorkingFile(), bytes);
  SaveLinkSettingsText(Dm(), WorkingFile());
  testkit::WriteFileBytes(WorkingFile(), "stale");
  LoadLinkSettingsText(Dm(), WorkingFile());
  EXPECT_EQ(testkit::ReadFileBytes(WorkingFile()), bytes);
  EXPECT_TRUE(user_.messages.empty());
}

// A link in place of the working file is someone's trap: no step reads or writes through it,
// and the stored text stays as it was.
TEST_F(LinkDbTest, NoStepWorksThroughALinkInPlaceOfTheWorkingFile) {
  const std::string stored = LinkSettingsBlob();
  const auto victim = scratch_ / "victim.ini";
  const std::string precious = text::Utf8ToCp932("[UG_主要科目]\r\nURIKAKEKIN=122,\r\n");
  testkit::WriteFileBytes(victim, precious);
  std::filesystem::create_symlink(victim, WorkingFile());
  struct Case {
    const char* name;
    std::function<void()> step;
  } cases[] = {
      {"load", [&] { LoadLinkSettingsText(Dm(), WorkingFile()); }},
      {"store", [&] { SaveLinkSettingsText(Dm(), WorkingFile()); }},
      {"migrate", [&] { Migrate(Dm(), WorkingFile()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_ANY_THROW(c.step());
    EXPECT_EQ(testkit::ReadFileBytes(victim), precious);
    EXPECT_TRUE(std::filesystem::is_symlink(WorkingFile()));
  }
  EXPECT_EQ(LinkSettingsBlob(), stored);
  EXPECT_EQ(ItemRows(), kStoredRows);
}

TEST_F(LinkDbTest, NoSettingsRowReadsAsEmptyTextAndIsNotCreated) {
  Execute("DELETE FROM SISETUMST WHERE SCODE=' '");
  testkit::WriteFileBytes(WorkingFile(), "old");
  LoadLinkSettingsText(Dm(), WorkingFile());
  EXPECT_EQ(testkit::ReadFileBytes(WorkingFile()), "");
  testkit::WriteFileBytes(WorkingFile(), "new");
  SaveLinkSettingsText(Dm(), WorkingFile());
  LoadLinkSettingsText(Dm(), WorkingFile());
  EXPECT_EQ(testkit::ReadFileBytes(WorkingFile()), "");
}

TEST_F(LinkDbTest, ReadItemRowsTakesFormVersionOneByBlock) {
  std::vector<std::string> mainEntries{"stale"}, monthlyEntries;
  ReadItemRows(Dm(), mainEntries, monthlyEntries);
  EXPECT_EQ(mainEntries,
            (std::vector<std::string>{"010=411\t ", "010=412\t ", "020=411\t ", "020=411\t ",
                                      "080=150\t ", "130=611\t ", "230=122\t01", "250=129\t "}));
  EXPECT_EQ(monthlyEntries, (std::vector<std::string>{"010=411\t ", "010=412\t ", "060=611\t ",
                                                      "070=241\t ", "080=122\t02"}));
}

TEST_F(LinkDbTest, WriteItemRowsReplacesOneItemAndKeepsWhatCanBeKept) {
  const std::vector<std::string> entries{"130=611", "130=999", "130=122\t02", "130=122\t99",
                                         "140=111", "130=  "};
  EXPECT_EQ(WriteItemRows(Dm(), kMainBlock, "130", entries), 1);
  auto expected = kStoredRows;
  expected.erase("1/7/130/611/ ");
  expected.insert({"1/7/130/611/ ", "1/7/130/122/02"});
  EXPECT_EQ(ItemRows(), expected);

  EXPECT_EQ(WriteItemRows(Dm(), kMainBlock, "", entries), 0);
  EXPECT_EQ(ItemRows(), expected);
}

TEST_F(LinkDbTest, FailedWriteItemRowsKeepsTheOldRows) {
  RefuseInsertsOf("611");
  EXPECT_EQ(WriteItemRows(Dm(), kMonthlyBlock, "010", {"010=111", "010=611"}), 0);
  EXPECT_EQ(ItemRows(), kStoredRows);
  EXPECT_FALSE(Dm().IBTransactionDAT.IsActive());
}

TEST_F(LinkDbTest, MigrationWithoutAssignmentsOnlyMarksTheDataSet) {
  WriteWorkingFile("[UG_データ移行]\r\nIKOUZUMI=0\r\n[UG_主要科目]\r\nURIAGE_SYUUNYUUDAKA= \r\n");
  Migrate(Dm(), WorkingFile());
  EXPECT_NE(WorkingFileText().find("IKOUZUMI=1"), std::string::npos);
  EXPECT_EQ(ItemRows(), kStoredRows);
}

// 010 and 210 take the accounts of their rules (sales groups; cash and deposits), whatever
// their lists hold. 999 is no account: it is skipped, the rest of its item is kept. Either
// block's assignments alone are something to migrate; each case starts from the rows the one
// before left.
TEST_F(LinkDbTest, MigrationReplacesEveryRow) {
  struct Case {
    const char* name;
    const char* workingFile;
    std::multiset<std::string> rows;
  } cases[] = {
      {"both blocks",
       "[UG_主要科目]\r\nURIAGE_SYUUNYUUDAKA=611,\r\nGENKINYOKIN=999,\r\n"
       "URIKAKEKIN=122\t01,999,\r\nKOUSAIHI=611,\r\n"
       "[UG_月別売上高等の状況]\r\nJINKENHI=611,\r\nTUKIBETU=411,\r\nYOBI2=411,\r\n",
       {"1/7/010/411/ ", "1/7/010/412/ ", "1/7/210/111/ ", "1/7/230/122/01", "1/7/140/611/ ",
        "1/17/060/611/ "}},
      {"only the monthly block",
       "[UG_主要科目]\r\nURIAGE_SYUUNYUUDAKA= \r\n"
       "[UG_月別売上高等の状況]\r\nJINKENHI=611,\r\nYOBI1=122\t02,\r\n",
       {"1/7/010/411/ ", "1/7/010/412/ ", "1/7/210/111/ ", "1/17/060/611/ ",
        "1/17/080/122/02"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteWorkingFile(c.workingFile);
    Migrate(Dm(), WorkingFile());
    EXPECT_EQ(ItemRows(), c.rows);
    EXPECT_NE(WorkingFileText().find("[UG_データ移行]\r\nIKOUZUMI=1\r\n"), std::string::npos);
  }
}

TEST_F(LinkDbTest, FailedMigrationLeavesTheTableAndTheFlag) {
  RefuseInsertsOf("611");
  WriteWorkingFile("[UG_主要科目]\r\nYAKUINHOUSYUU=611,\r\nURIKAKEKIN=122,\r\n");
  EXPECT_ANY_THROW(Migrate(Dm(), WorkingFile()));
  EXPECT_EQ(ItemRows(), kStoredRows);
  EXPECT_EQ(WorkingFileText().find("IKOUZUMI"), std::string::npos);
  EXPECT_FALSE(Dm().IBTransactionDAT.IsActive());
}

}  // namespace
}  // namespace suirei::link::testing
