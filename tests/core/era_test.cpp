/*
 * Tests ToWareki, which turns a date into era name, sign, era year, month and day against an era
 * table; BuiltInGengo's table; and GengoOrBuiltIn's choice between a loaded table and the built-in
 * one. The era year counts from 1 on an era's first day, so 2019-05-01 is 令和 1 and 2024-02-29 is
 * 令和 6.
 */
#include "core/era.h"

#include <gtest/gtest.h>

#include "acc/acc_test_dates.h"

namespace suirei {
namespace {
using acc::Iso;
using acc::Ymd;

// The cases pair each era's last day with the next era's first day, so that an off-by-one boundary
// fails.
TEST(Era, BuiltInEraBoundaries) {
  struct Case {
    Date date;
    const char* name;
    const char* sign;
    int year;
  } cases[] = {
      {Ymd(1900, 1, 1), "明治", "M", 33},
      {Ymd(1912, 7, 29), "明治", "M", 45},
      {Ymd(1912, 7, 30), "大正", "T", 1},
      {Ymd(1926, 12, 24), "大正", "T", 15},
      {Ymd(1926, 12, 25), "昭和", "S", 1},
      {Ymd(1989, 1, 7), "昭和", "S", 64},
      {Ymd(1989, 1, 8), "平成", "H", 1},
      {Ymd(2019, 4, 30), "平成", "H", 31},
      {Ymd(2019, 5, 1), "令和", "R", 1},
      {Ymd(2024, 2, 29), "令和", "R", 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Iso(c.date));
    const TWarekiRec w = ToWareki(BuiltInGengo(), c.date);
    EXPECT_EQ(w.Name, c.name);
    EXPECT_EQ(w.Sign, c.sign);
    EXPECT_EQ(w.Year, c.year);
    EXPECT_EQ(w.Month, static_cast<int>(static_cast<unsigned>(c.date.month())));
    EXPECT_EQ(w.Day, static_cast<int>(static_cast<unsigned>(c.date.day())));
  }
}

TEST(Era, ZeroDateAndEmptyTableKeepTheCalendarYear) {
  const TWarekiRec zero = ToWareki(BuiltInGengo(), kZeroDate);
  EXPECT_EQ(zero.Name, "");
  EXPECT_EQ(zero.Year, 1899);
  // Dates up to the zero date stand for "no date", even those that fall within 明治.
  EXPECT_EQ(ToWareki(BuiltInGengo(), Ymd(1868, 9, 8)).Name, "");
  EXPECT_EQ(ToWareki(BuiltInGengo(), Ymd(1899, 12, 31)).Name, "明治");

  // An empty table gives no name or sign and keeps the plain calendar year.
  const TWarekiRec none = ToWareki({}, Ymd(2020, 4, 1));
  EXPECT_EQ(none.Name, "");
  EXPECT_EQ(none.Sign, "");
  EXPECT_EQ(none.Year, 2020);
}

TEST(Era, LoadedTableIsUsedAndEmptyLoadFallsBack) {
  // A table as the system database would hand it in, with an era the built-in one lacks.
  TGengoArray loaded = BuiltInGengo();
  // The new era is put at the front, and the built-in fallback also starts with its newest era,
  // 令和. The day before its start falls back to 令和 22, since 2040 − 2019 + 1 = 22.
  loaded.insert(loaded.begin(), TGengoRec{"新元", "N", Ymd(2040, 4, 1), 2040});
  EXPECT_EQ(ToWareki(GengoOrBuiltIn(loaded), Ymd(2040, 4, 1)).Name, "新元");
  EXPECT_EQ(ToWareki(GengoOrBuiltIn(loaded), Ymd(2040, 3, 31)).Year, 22);  // 令和22

  const TGengoArray fallback = GengoOrBuiltIn({});
  ASSERT_FALSE(fallback.empty());
  EXPECT_EQ(fallback.front().Name, "令和");
}

}  // namespace
}  // namespace suirei
