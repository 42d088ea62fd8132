/*
 * Tests era date formatting. FormatEraDate and FormatEraSlashDate turn a format key, an era part
 * choice and a date into text, in era or Western mode according to TDateDisplay.EraDisplay, and
 * FormatPeriodText joins two slash dates. Display builds settings with only that flag set. Each
 * case is traced with its key, mode and ISO date, so that a failure names its row.
 */
#include "core/era_format.h"

#include <gtest/gtest.h>

#include "acc/acc_test_dates.h"

namespace suirei {
namespace {
using acc::Iso;
using acc::Ymd;

TDateDisplay Display(bool era) {
  TDateDisplay display;
  display.EraDisplay = era;
  return display;
}

// One table row: the mode, the format key, whether the era's name, its sign or nothing comes
// before the year, the date, and the expected text. An empty expected text marks a key that the
// function does not know.
struct FormatCase {
  bool era;
  const char* key;
  EraPart part;
  Date date;
  const char* expected;
};

TEST(EraFormat, FormatEraDate) {
  // The era year of 2020-04-01 is 2, since 2019-05-01 begins year 1. The day before the Heisei
  // era, 1989-01-07, is still S 64.
  const FormatCase cases[] = {
      {true, "yyyy年m月d日", EraPart::Name, Ymd(2020, 4, 1), "令和  2年 4月 1日"},
      {true, "yyyy年mm月dd日", EraPart::Name, Ymd(2019, 5, 1), "令和 01年05月01日"},
      {true, "yyyy年mm月dd日", EraPart::None, Ymd(2019, 5, 1), "01年05月01日"},
      {true, "yyyy年m月", EraPart::Name, Ymd(1989, 1, 8), "平成  1年 1月"},
      {true, "yy年m月", EraPart::Sign, Ymd(1989, 1, 7), "S 64年 1月"},
      {true, "yyyy年 m月 d日", EraPart::Name, Ymd(2021, 3, 31), "令和  3年 3月 31日"},
      {true, "y", EraPart::None, Ymd(2020, 4, 1), "2年"},
      {true, "no such key", EraPart::Name, Ymd(2020, 4, 1), ""},
      {false, "yyyy年m月d日", EraPart::Name, Ymd(2020, 4, 1), "2020年 4月 1日"},
      {false, "yy年m月d日", EraPart::Name, Ymd(2005, 4, 1), " 5年 4月 1日"},
      {false, "yy年m月", EraPart::Name, Ymd(2005, 4, 1), "05年 4月"},
      {false, "yyyy年 m月 d日", EraPart::Name, Ymd(2020, 11, 5), "2020年 11月 5日"},
      // Keys without a Western pattern are calendar formats.
      {false, "yyyy年mm月dd日", EraPart::Name, Ymd(2020, 4, 1), "2020年04月01日"},
      {false, "yy年mm月dd日", EraPart::Name, Ymd(2020, 4, 1), "20年04月01日"},
      {false, "y", EraPart::None, Ymd(2020, 4, 1), "20"},
      {false, "mm/dd", EraPart::None, Ymd(2020, 4, 1), "04/01"},
      // A date that cannot exist falls back to the plain calendar form in either mode.
      {true, "yy年m月", EraPart::Name, Ymd(2021, 2, 30), "2021年02月30日"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + (c.era ? " era " : " western ") + Iso(c.date));
    EXPECT_EQ(FormatEraDate(Display(c.era), c.key, c.part, c.date), c.expected);
  }
}

// With a sign, "yyyy/" puts a space after the sign ("R 02") and "yy2/" does not ("R02"). "yyyy年"
// is not a slash key, so it gives "".
TEST(EraFormat, FormatEraSlashDate) {
  const FormatCase cases[] = {
      {true, "yyyy/mm/dd", EraPart::Sign, Ymd(2020, 4, 1), "R 02/04/01"},
      {true, "yy2/mm/dd", EraPart::Sign, Ymd(2020, 4, 1), "R02/04/01"},
      {true, "yy2/mm/dd", EraPart::None, Ymd(2020, 4, 1), "02/04/01"},
      {true, "y/m/d", EraPart::None, Ymd(2020, 4, 1), "2/ 4/ 1"},
      {true, "yyyy/m", EraPart::Name, Ymd(2020, 4, 1), "令和  2/ 4"},
      {true, "yy", EraPart::Sign, Ymd(2020, 4, 1), "R 02"},
      {true, "yyyy年", EraPart::Sign, Ymd(2020, 4, 1), ""},
      {false, "yyyy/m/d", EraPart::Sign, Ymd(2020, 4, 1), "2020/ 4/ 1"},
      {false, "y/m/d", EraPart::Sign, Ymd(2005, 4, 1), " 5/ 4/ 1"},
      {false, "yy/m", EraPart::Sign, Ymd(2020, 4, 1), "20/ 4"},
      {false, "yyyy/mm/dd", EraPart::Sign, Ymd(2020, 4, 1), "2020/04/01"},
      {false, "yy2/mm/dd", EraPart::Sign, Ymd(2020, 4, 1), "20/04/01"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + (c.era ? " era " : " western ") + Iso(c.date));
    EXPECT_EQ(FormatEraSlashDate(Display(c.era), c.key, c.part, c.date), c.expected);
  }
}

// Each end of the period takes its own era: 2019-04-01 is H 31, while 2020-03-31 is R 02.
TEST(EraFormat, FormatPeriodText) {
  EXPECT_EQ(FormatPeriodText(Display(true), Ymd(2020, 4, 1), Ymd(2021, 3, 31)),
            "R 02/04/01 ～ R 03/03/31");
  EXPECT_EQ(FormatPeriodText(Display(true), Ymd(2019, 4, 1), Ymd(2020, 3, 31)),
            "H 31/04/01 ～ R 02/03/31");
  EXPECT_EQ(FormatPeriodText(Display(false), Ymd(2020, 4, 1), Ymd(2021, 3, 31)),
            "2020/04/01 ～ 2021/03/31");
}

// 512 is 2 to the 9th, the tenth bit counting from one. Only that bit matters: 511 lacks it and
// 1024 is the bit above.
TEST(EraFormat, EraDisplaySwitchIsBitTenOfReserve4) {
  EXPECT_TRUE(EraDisplayOf(512));
  EXPECT_TRUE(EraDisplayOf(512 | 1));
  EXPECT_FALSE(EraDisplayOf(511));
  EXPECT_FALSE(EraDisplayOf(1024));
}

}  // namespace
}  // namespace suirei
