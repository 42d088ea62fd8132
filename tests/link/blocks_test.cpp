// The two assignment blocks and their lists in the link settings text, without a database.
#include <gtest/gtest.h>

#include "link/item_entries.h"
#include "link/link_settings_file.h"
#include "link/syuyou_kamoku.h"
#include "link/tukibetu_uriage.h"
#include "support/testkit.h"
#include "text/cp932.h"

namespace suirei::link {
namespace {

using testkit::ReadFileBytes;
using testkit::WriteFileBytes;

// Each test gets its own scratch folder. WriteSettings converts UTF-8 to CP932 before writing and
// Settings converts back after reading, so expected text can be written in UTF-8 while the file
// itself holds CP932 bytes.
class BlocksTest : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return WorkingFilePath(dir_.path()); }
  void WriteSettings(const std::string& utf8) { WriteFileBytes(File(), text::Utf8ToCp932(utf8)); }
  std::string Settings() const { return text::Cp932ToUtf8(ReadFileBytes(File())); }

  testkit::ScratchDir dir_;
};

// With data type 1 the main block has 35 items, and the last of them, SIHONNOBU, has item number
// "350".
TEST_F(BlocksTest, MainLayoutDependsOnTheDataType) {
  TSyuyouKamoku block;
  block.LoadLayout(1);
  ASSERT_EQ(block.Items.size(), 35u);
  EXPECT_EQ(block.Items[0].ElementName, "URIAGE_SYUUNYUUDAKA");
  EXPECT_EQ(block.Items[7].Caption, "期末棚卸高");
  EXPECT_EQ(block.Items[34].ElementName, "SIHONNOBU");
  EXPECT_EQ(MainItemNo("SIHONNOBU"), "350");

  // An individual has no items: loading and saving touch no item key.
  WriteSettings("[UG_主要科目]\r\nURIAGE_SYUUNYUUDAKA=411,\r\n");
  // With data type 2 the layout still lists the 35 items, but loading leaves every list empty.
  // Saving keeps the existing item line as it was and writes only the migration section, with its
  // flag at 0.
  TSyuyouKamoku individual;
  individual.LoadLayout(2);
  ASSERT_EQ(individual.Items.size(), 35u);
  individual.LoadAssignments(File());
  for (const auto& item : individual.Items) EXPECT_TRUE(item.Kamoku.empty());
  individual.SaveAssignments(File());
  EXPECT_EQ(Settings(),
            "[UG_主要科目]\r\nURIAGE_SYUUNYUUDAKA=411,\r\n[UG_データ移行]\r\nIKOUZUMI=0\r\n");
}

// On disk a list is comma-separated codes. In memory each code is followed by "\r", so "122,123,"
// loads as "122\r123\r" and saves back unchanged. An item with no list is saved with an empty
// value, as SIHONNOBU= shows.
TEST_F(BlocksTest, ListsLoadWithLineBreaksAndSaveWithCommas) {
  WriteSettings("[UG_データ移行]\r\nIKOUZUMI=1\r\n[UG_主要科目]\r\nURIKAKEKIN=122,123,\r\n");
  TSyuyouKamoku block;
  block.LoadLayout(3);
  block.LoadAssignments(File());
  EXPECT_EQ(block.Ikouzumi, 1);
  EXPECT_EQ(block.Items[22].Kamoku, "122\r123\r");
  block.Items[0].Kamoku = "411\r";
  block.SaveAssignments(File());
  const std::string saved = Settings();
  EXPECT_NE(saved.find("URIKAKEKIN=122,123,\r\n"), std::string::npos);
  EXPECT_NE(saved.find("URIAGE_SYUUNYUUDAKA=411,\r\n"), std::string::npos);
  EXPECT_NE(saved.find("SIHONNOBU=\r\n"), std::string::npos);
}

// 500 four-digit codes with commas make 2,500 bytes, and the value read is cut at 2047. The codes
// 1000 to 1408 take 409 × 5 = 2045 bytes, which leaves 2 bytes, "14", of the code 1409.
TEST_F(BlocksTest, ValuesAreReadCutTo2047Bytes) {
  std::string codes;
  for (int i = 0; i < 500; ++i) codes += std::to_string(1000 + i) + ",";  // 2,500 bytes
  WriteSettings("[UG_主要科目]\r\nGENKINYOKIN=" + codes + "\r\n");
  TSyuyouKamoku block;
  block.LoadLayout(1);
  block.LoadAssignments(File());
  const std::string& list = block.Items[20].Kamoku;
  ASSERT_EQ(list.size(), 2047u);
  EXPECT_EQ(list.substr(2040), "1408\r14");  // 409 whole codes (1000 to 1408), then a cut one
}

// With FormKind 0, cells 9 and 10 are the spare cells YOBI1 and YOBI2. With FormKind 1, cell 9 is
// GENSENTYOUSYUUZEIGAKU and YOBI1 moves to cell 10. LoadLayout and then LoadAssignments must be
// run again after FormKind changes.
TEST_F(BlocksTest, FormKindSwitchesTheSpareCells) {
  WriteSettings("[UG_事業概況書の様式]\r\nSYURUI=0\r\n"
                "[UG_月別売上高等の状況]\r\nYOBI1=811,\r\nYOBI2=812,\r\nGENSENTYOUSYUUZEIGAKU=241,\r\n");
  TTukibetuUriage block;
  block.LoadFormKind(File());
  EXPECT_EQ(block.FormKind, 0);
  block.LoadLayout(1);
  block.LoadAssignments(File());
  ASSERT_EQ(block.Cells.size(), 11u);
  EXPECT_EQ(block.Cells[9].Caption, "予備１");
  EXPECT_EQ(block.Cells[9].Kamoku, "811\r");
  EXPECT_EQ(block.Cells[10].Kamoku, "812\r");
  EXPECT_TRUE(block.Cells[1].ElementName.empty());  // a heading

  block.FormKind = 1;
  block.LoadLayout(1);
  block.LoadAssignments(File());
  EXPECT_EQ(block.Cells[9].ElementName, "GENSENTYOUSYUUZEIGAKU");
  EXPECT_EQ(block.Cells[9].Kamoku, "241\r");
  EXPECT_EQ(block.Cells[10].Kamoku, "811\r");  // YOBI1 is the new form's spare cell

  // A missing section or a non-numeric SYURUI gives kind 1, and SYURUI=0 gives kind 0. The preset
  // 7 shows the old value is always overwritten.
  struct Case {
    std::string settings;
    int kind;
  } cases[] = {{"", 1}, {"[UG_事業概況書の様式]\r\nSYURUI=x\r\n", 1},
               {"[UG_事業概況書の様式]\r\nSYURUI=0\r\n", 0}};
  for (const Case& c : cases) {
    WriteSettings(c.settings);
    TTukibetuUriage b;
    b.FormKind = 7;
    b.LoadFormKind(File());
    EXPECT_EQ(b.FormKind, c.kind) << c.settings;
  }
}

// Only entries whose text before "=" is the asked item number are kept, so "020=611" is skipped.
// The value is split at a tab into kcode and hcode, and no tab gives hcode " ". "a\tb\tc", with
// two tabs, is left out.
TEST(ItemEntriesTest, SplitsAccountAndAuxiliaryCode) {
  const std::vector<std::string> entries{"010=411", "010=122\t01", "020=611", "010=a\tb\tc",
                                         "010=412\t "};
  const auto found = EntriesOfItem(entries, "010");
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].kcode, "411");
  EXPECT_EQ(found[0].hcode, " ");
  EXPECT_EQ(found[1].kcode, "122");
  EXPECT_EQ(found[1].hcode, "01");
  EXPECT_EQ(found[2].kcode, "412");
  EXPECT_EQ(found[2].hcode, " ");
}

}  // namespace
}  // namespace suirei::link
