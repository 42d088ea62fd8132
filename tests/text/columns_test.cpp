#include "text/columns.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace suirei::text {
namespace {

TEST(ColumnsTest, WidthCountsFullWidthCharactersAsTwo) {
  const struct Case {
    const char* text;
    std::size_t width;
  } cases[] = {
      {"", 0},        {"0001", 4},   {"翠嶺工業", 8},    {"ｽｲﾚｲ", 4},
      {"A翠ｱ", 4},    {"①㈱", 4},    {"\xF0\x9F\x98\x80", 2},  // an emoji Shift_JIS cannot hold
  };
  for (const Case& c : cases) EXPECT_EQ(DisplayWidth(c.text), c.width) << c.text;
}

TEST(ColumnsTest, CuttingKeepsWholeCharactersWithinTheColumns) {
  const struct Case {
    const char* text;
    std::size_t columns;
    const char* cut;
  } cases[] = {
      {"翠嶺工業", 8, "翠嶺工業"},  // fits: unchanged
      {"翠嶺工業", 6, "翠嶺…"},     // the ellipsis takes two columns
      {"翠嶺工業", 5, "翠…"},       // a full-width character is never split
      {"ab翠嶺", 5, "ab…"},
      {"ｽｲﾚｲｺｳｷﾞｮｳ", 5, "ｽｲﾚ…"},  // half-width kana take one column each
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CutToWidth(c.text, c.columns), c.cut) << c.text << " " << c.columns;
    EXPECT_LE(DisplayWidth(CutToWidth(c.text, c.columns)), c.columns);
  }
}

TEST(ColumnsTest, CellsLineUpWhateverTheirWidth) {
  const std::vector<std::vector<std::string>> rows = {
      {"No", "コード", "データ名"}, {"1", "0001", "翠嶺工業"}, {"12", "A", "ｽｲﾚｲ"}};
  EXPECT_THAT(AlignColumns(rows, {true, false, false}),
              ::testing::ElementsAre("No  コード  データ名",  //
                                     " 1  0001    翠嶺工業",  //
                                     "12  A       ｽｲﾚｲ"));
}

// Names typed into the books may hold control characters: shown, never acted on, so a name
// cannot colour the terminal, ring it or split the table's line.
TEST(ColumnsTest, ControlCharactersInCellsAreShownNotActedOn) {
  const std::vector<std::vector<std::string>> rows = {
      {"1", "\x1b[31m赤\x07"}, {"2", "二行\n目\x7f"}, {"3", "C1\xc2\x9b"}};
  EXPECT_THAT(AlignColumns(rows, {true, false}),
              ::testing::ElementsAre("1  ^[[31m赤^G", "2  二行^J目^?", "3  C1<U+009B>"));
}

}  // namespace
}  // namespace suirei::text
