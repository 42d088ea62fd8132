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

TEST(ColumnsTest, CellsLineUpWhateverTheirWidth) {
  const std::vector<std::vector<std::string>> rows = {
      {"No", "コード", "データ名"}, {"1", "0001", "翠嶺工業"}, {"12", "A", "ｽｲﾚｲ"}};
  EXPECT_THAT(AlignColumns(rows, {true, false, false}),
              ::testing::ElementsAre("No  コード  データ名",  //
                                     " 1  0001    翠嶺工業",  //
                                     "12  A       ｽｲﾚｲ"));
}

}  // namespace
}  // namespace suirei::text
