// What a batch takes from its command line: the --rec list, the combinations of options, the
// data sets chosen from a data list and the names their files get.
#include "app/cli/batch_selection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/cli/batch_file_name.h"
#include "app/cli/cli_batch.h"

namespace suirei::app {
namespace {

using ::testing::HasSubstr;
using namespace std::chrono_literals;

// Ranges are rendered as "first..last" joined by spaces, so a whole parse result compares as one
// string.
std::string RangesText(const std::vector<TRecRange>& ranges) {
  std::string text;
  for (const TRecRange& r : ranges)
    text += (text.empty() ? "" : " ") + std::to_string(r.first) + ".." + std::to_string(r.last);
  return text;
}

TEST(BatchSelectionTest, RecListsAreReadAsWrittenOrRefusedWithTheReason) {
  const struct Case {
    const char* list;
    const char* ranges;  // nullptr: refused
    const char* reason = "";
  } cases[] = {
      {"1", "1..1"},
      {"1,4-9", "1..1 4..9"},
      {" 12 , 3 - 5 ", "12..12 3..5"},  // blanks around the items
      {"7-7", "7..7"},
      {"999999999", "999999999..999999999"},
      {"", nullptr, "空の項目があります"},
      {"1,,3", nullptr, "空の項目があります"},
      {"1,", nullptr, "空の項目があります"},
      {"9-4", nullptr, "範囲「9-4」の始めが終わりより大きくなっています"},
      {"0", nullptr, "番号は 1 から始まります"},
      {"-3", nullptr, "「」は番号ではありません"},
      {"4-", nullptr, "「」は番号ではありません"},
      {"1-2-3", nullptr, "「2-3」は番号ではありません"},
      {"a", nullptr, "「a」は番号ではありません"},
      {"１", nullptr, "「１」は番号ではありません"},  // full-width digits
      {"1;2", nullptr, "「1;2」は番号ではありません"},
      {"1234567890", nullptr, "「1234567890」は大きすぎます"},  // beyond int: never wraps
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    std::string error;
    // ParseRecList returns nullopt and fills error on refusal, and every message carries the
    // example format. "-3" and "4-" name an empty item because the dash leaves an empty side, and
    // "1-2-3" splits at its first dash, leaving "2-3".
    const auto ranges = ParseRecList(c.list, error);
    if (c.ranges == nullptr) {
      EXPECT_FALSE(ranges.has_value());
      EXPECT_THAT(error, HasSubstr(c.reason));
      EXPECT_THAT(error, HasSubstr("（例: 1,4-9）"));
    } else {
      ASSERT_TRUE(ranges.has_value()) << error;
      EXPECT_EQ(RangesText(*ranges), c.ranges);
    }
  }
}

TEST(BatchSelectionTest, OptionsThatDoNotGoTogetherAreRefused) {
  struct Case {
    const char* name;
    bool data, rec, all, out, outDir, report;
    const char* list;
    const char* message;  // "": accepted
  } cases[] = {
      {"single by folder", true, false, false, true, false, false, "", ""},
      {"single by number", false, true, false, true, false, false, "12", ""},
      {"batch of one", false, true, false, false, true, false, "12", ""},
      {"batch by list with report", false, true, false, false, true, true, "1,4-9", ""},
      {"all", false, false, true, false, true, true, "", ""},
      {"no data set", false, false, false, true, false, false, "", "--data、--rec か --all"},
      {"no output", false, true, false, false, false, false, "1", "--out か --out-dir"},
      {"all to one file", false, false, true, true, false, false, "", "--all には --out-dir"},
      {"list to one file", false, true, false, true, false, false, "1,2",
       "複数のデータを指定するときは --out-dir"},
      {"range to one file", false, true, false, true, false, false, "1-2",
       "複数のデータを指定するときは --out-dir"},
      {"folder into a batch folder", true, false, false, false, true, false, "",
       "--data には --out"},
      {"report of a single run", false, true, false, true, false, true, "1",
       "--report は --out-dir"},
      {"malformed list", false, true, false, false, true, false, "1,,2", "空の項目があります"},
      {"malformed single number", false, true, false, true, false, false, "x",
       "「x」は番号ではありません"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The six flags say which of --data, --rec, --all, --out, --out-dir and --report are present,
    // and the list is the --rec text. More than one number needs --out-dir, and a malformed list
    // is refused with the parser's own message.
    const std::string refusal =
        RefuseGenerateCombination(c.data, c.rec, c.all, c.out, c.outDir, c.report, c.list);
    if (*c.message == '\0')
      EXPECT_EQ(refusal, "");
    else
      EXPECT_THAT(refusal, HasSubstr(c.message));
  }
}

// A list as `list` shows it: 1, a consolidated 8 with two members, 12; 3 and 5 are not rows.
class BatchEntriesTest : public ::testing::Test {
 protected:
  // rows_ holds pointers into records_, so records_ must not grow after this loop. Rows with ROWNO
  // above 0 are members of a consolidated data set.
  BatchEntriesTest() {
    records_ = {Rec(1, 0), Rec(8, 0), Rec(8, 1), Rec(8, 2), Rec(12, 0)};
    for (const db::TDataListRec& rec : records_) rows_.push_back({&rec, rec.ROWNO > 0});
  }
  static db::TDataListRec Rec(int rec, int rowNo) {
    db::TDataListRec record;
    record.REC = rec;
    record.ROWNO = rowNo;
    return record;
  }
  // "8" for a row, "8-1" for a member, "?x" for an entry that names no row.
  std::string Chosen(const char* list) const {
    // A null list leaves ranges empty, which SelectBatchEntries takes as every row, members
    // included.
    std::optional<std::vector<TRecRange>> ranges;
    if (list != nullptr) {
      std::string error;
      ranges = ParseRecList(list, error);
    }
    std::string chosen;
    // An entry with a null row is a list item that matched no row, and missing holds it as it was
    // written.
    for (const TBatchEntry& e : SelectBatchEntries(rows_, ranges)) {
      if (!chosen.empty()) chosen += " ";
      if (e.row == nullptr)
        chosen += "?" + e.missing;
      else
        chosen += std::to_string(e.row->rec->REC) +
                  (e.row->child ? "-" + std::to_string(e.row->rec->ROWNO) : "");
    }
    return chosen;
  }
  std::vector<db::TDataListRec> records_;
  std::vector<db::TDataSentakuRow> rows_;
};

TEST_F(BatchEntriesTest, RowsComeInListOrderAndNumbersWithoutARowAfterThem) {
  EXPECT_EQ(Chosen(nullptr), "1 8 8-1 8-2 12") << "all: the members too";
  EXPECT_EQ(Chosen("12,1"), "1 12") << "list order, not the order written";
  EXPECT_EQ(Chosen("8"), "8") << "a number names the row, as generate --rec does";
  EXPECT_EQ(Chosen("1-12"), "1 8 12") << "a range takes the rows it spans, gaps are no error";
  EXPECT_EQ(Chosen("1,1-8,8"), "1 8") << "each row once";
  // 5 and 3-4 match no row, so they follow row 1 in the order written, and the second 5 is
  // dropped.
  EXPECT_EQ(Chosen("5,1,3-4,5"), "1 ?5 ?3-4") << "what names no row, once each, as written";
}

TEST(BatchFileNameTest, NamesAreAsciiUniquePerRowAndSafeForAnyFileSystem) {
  // A row number above 0 marks a member, which gets GASSAN kGassanChild.
  const auto rec = [](int no, int rowNo, const char* code, Date kishu) {
    db::TDataListRec record;
    record.REC = no;
    record.ROWNO = rowNo;
    record.GASSAN = rowNo > 0 ? db::kGassanChild : 0;
    record.DATACODE = code;
    record.KISHU = kishu;
    return record;
  };
  using std::chrono::April;
  using std::chrono::January;
  const struct Case {
    db::TDataListRec rec;
    const char* name;
  } cases[] = {
      {rec(12, 0, "AB01", 2024y / April / 21), "012_AB01_2024.xml"},
      {rec(8, 2, "K008", 2025y / January / 1), "008-02_K008_2025.xml"},
      {rec(1234, 0, "A/B:C", 2024y / April / 1), "1234_A_B_C_2024.xml"},
      {rec(3, 0, "\"*?<>|\\\t", 2024y / April / 1), "003__________2024.xml"},
      {rec(4, 0, "", kZeroDate), "004.xml"},  // no code, no dates: the number alone
  };
  // A name is the number padded to at least three digits, then "-" and a two-digit row for a
  // member, then the data code with characters a file name cannot take turned into '_', then
  // KISHU's year. For example, record 8, row 2, code K008 from 2025 gives 008-02_K008_2025.xml.
  for (const Case& c : cases) EXPECT_EQ(BatchFileName(c.rec), c.name);
}

}  // namespace
}  // namespace suirei::app
