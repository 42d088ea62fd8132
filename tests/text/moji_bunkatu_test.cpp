/*
 * Checks TMojiBunkatu, which breaks text into fields at a Delimiter character. A table of inputs
 * fixes the field rules: quoting, doubled quotes, blanks that are trimmed and also end a field,
 * and NUL ending the text. Two further tests cover Item outside 0..Count()-1, and a second Split
 * or a Clear discarding earlier fields. Each case sets Delimiter before calling Split, then reads
 * every field back through Count and Item.
 */
#include "text/moji_bunkatu.h"

#include <gtest/gtest.h>

#include <vector>

namespace suirei::text {
namespace {

// Reads fields 0 to Count()-1 into a vector, so a whole split can be compared with the expected
// list in one check.
std::vector<std::string> Items(const TMojiBunkatu& splitter) {
  std::vector<std::string> items;
  for (int i = 0; i < splitter.Count(); ++i) items.push_back(splitter.Item(i));
  return items;
}

TEST(MojiBunkatu, SplitsLikeTheStringListDelimitedText) {
  struct Case {
    std::string text;
    char delimiter;
    std::vector<std::string> items;
  } cases[] = {
      {"", ',', {""}},
      {"   ", ',', {""}},
      {"a,b", ',', {"a", "b"}},
      {"a,,b", ',', {"a", "", "b"}},
      {"a,", ',', {"a", ""}},
      {"a, ", ',', {"a"}},                    // the delimiter is not the last character
      {",", ',', {"", ""}},
      {",a", ',', {"", "a"}},
      {" a , b ", ',', {"a", "b"}},
      {"a b", ',', {"a", "b"}},                // a blank ends a field too
      {"\"x, y\",z", ',', {"x, y", "z"}},
      {"\"a\"\"b\"", ',', {"a\"b"}},
      {"\"\",a", ',', {"", "a"}},
      {"\"open, to the end", ',', {"open, to the end"}},
      {"\"q\"rest,z", ',', {"q", "rest", "z"}},  // text after the closing quote is a field
      {"a\"b,c", ',', {"a\"b", "c"}},           // a quote inside a field is kept
      {"4111,4112,", ',', {"4111", "4112", ""}},
      {"売上高,仕入高,ｿﾌﾄ", ',', {"売上高", "仕入高", "ｿﾌﾄ"}},
      {"\"翠嶺 連動\",表", ',', {"翠嶺 連動", "表"}},
      {"1110\t001", '\t', {"1110", "001"}},
      {"1110\t", '\t', {"1110"}},              // a tab delimiter is dropped as a blank
      {"1110\t\t001", '\t', {"1110", "001"}},
      {"a;b,c", ';', {"a", "b,c"}},
      {std::string("a,b\0,c", 6), ',', {"a", "b"}},  // NUL ends the text
  };
  for (const auto& c : cases) {
    // Names the failing input in the test output, since every case in the table runs through this
    // one loop.
    SCOPED_TRACE(testing::PrintToString(c.text));
    TMojiBunkatu splitter;
    splitter.Delimiter = c.delimiter;
    splitter.Split(c.text);
    EXPECT_EQ(Items(splitter), c.items);
  }
}

TEST(MojiBunkatu, ItemOutsideTheRangeIsEmpty) {
  TMojiBunkatu splitter;
  // A fresh splitter has a comma delimiter and no fields. Item gives an empty string for any index
  // outside the fields, both before and after a split.
  EXPECT_EQ(splitter.Delimiter, ',');
  EXPECT_EQ(splitter.Count(), 0);
  EXPECT_EQ(splitter.Item(0), "");
  splitter.Split("a,b");
  EXPECT_EQ(splitter.Item(splitter.Count()), "");
  EXPECT_EQ(splitter.Item(-1), "");
}

TEST(MojiBunkatu, SplitReplacesEarlierItems) {
  TMojiBunkatu splitter;
  splitter.Split("a,b,c");
  splitter.Split("x");
  EXPECT_EQ(Items(splitter), std::vector<std::string>{"x"});
  splitter.Clear();
  EXPECT_EQ(splitter.Count(), 0);
}

}  // namespace
}  // namespace suirei::text
