/*
 * Tests the closing-date helpers: adding months with the day clamped, finding the closing date of
 * a period, counting the periods between two dates, leap years and adding days. Each test walks a
 * table of cases under SCOPED_TRACE, so a failure names its input. Dates are compared through Iso
 * strings so that mismatches print as readable dates.
 */
#include "acc/closing_dates.h"

#include <gtest/gtest.h>

#include "acc_test_dates.h"

namespace suirei::acc {
namespace {

// Months are added in one step, not one month at a time: 31 January plus 3 months gives 30 April,
// not a date pulled down by February.
TEST(ClosingDates, AddMonthsClampedKeepsTheDayWithinTheTargetMonth) {
  struct Case {
    int n;
    Date date;
    Date expected;
  } cases[] = {
      {1, Ymd(2021, 1, 31), Ymd(2021, 2, 28)},
      {1, Ymd(2020, 1, 31), Ymd(2020, 2, 29)},    // leap year
      {1, Ymd(2000, 1, 30), Ymd(2000, 2, 29)},    // divisible by 400
      {1, Ymd(2100, 1, 29), Ymd(2100, 2, 28)},    // divisible by 100 only
      {13, Ymd(2023, 1, 29), Ymd(2024, 2, 29)},
      {-12, Ymd(2024, 2, 29), Ymd(2023, 2, 28)},
      {3, Ymd(2021, 1, 31), Ymd(2021, 4, 30)},
      {-1, Ymd(2021, 1, 15), Ymd(2020, 12, 15)},  // across the year backwards
      {11, Ymd(2020, 1, 31), Ymd(2020, 12, 31)},  // December is month 12, not 0
      {-11, Ymd(2021, 12, 31), Ymd(2021, 1, 31)},
      {-14, Ymd(2021, 2, 15), Ymd(2019, 12, 15)},
      {0, Ymd(2021, 6, 30), Ymd(2021, 6, 30)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Iso(c.date) + " + " + std::to_string(c.n));
    EXPECT_EQ(Iso(AddMonthsClamped(c.n, c.date)), Iso(c.expected));
  }
}

// The date goes to the period whose closing day is on or after it, and n then moves that many
// periods. Closing day 99 means month end: 10 February 2024 gives 29 February. Closing days 31, 29
// and 0 leave the date unchanged.
TEST(ClosingDates, ClosingDateOfThePeriodContainingTheDate) {
  struct Case {
    int n;
    int closingDay;
    Date date;
    Date expected;
  } cases[] = {
      {0, 20, Ymd(2020, 3, 25), Ymd(2020, 4, 20)},  // after the closing day: next period
      {0, 20, Ymd(2020, 3, 10), Ymd(2020, 3, 20)},
      {0, 20, Ymd(2020, 3, 20), Ymd(2020, 3, 20)},  // on the closing day: this period
      {1, 20, Ymd(2020, 1, 31), Ymd(2020, 3, 20)},  // via 29 February
      {-1, 20, Ymd(2020, 1, 25), Ymd(2020, 1, 20)},
      {1, 25, Ymd(2021, 1, 31), Ymd(2021, 3, 25)},
      {0, 1, Ymd(2021, 1, 2), Ymd(2021, 2, 1)},
      {0, 28, Ymd(2021, 2, 28), Ymd(2021, 2, 28)},
      {0, 99, Ymd(2024, 2, 10), Ymd(2024, 2, 29)},
      {0, 99, Ymd(2023, 2, 10), Ymd(2023, 2, 28)},
      {11, 99, Ymd(2020, 4, 1), Ymd(2021, 3, 31)},
      {1, 99, Ymd(2021, 1, 31), Ymd(2021, 2, 28)},
      {0, 31, Ymd(2021, 5, 10), Ymd(2021, 5, 10)},  // not a closing day: unchanged
      {3, 29, Ymd(2021, 5, 10), Ymd(2021, 5, 10)},
      {3, 0, Ymd(2021, 5, 10), Ymd(2021, 5, 10)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Iso(c.date) + " n=" + std::to_string(c.n) + " day " +
                 std::to_string(c.closingDay));
    EXPECT_EQ(Iso(ClosingDate(c.n, c.closingDay, c.date)), Iso(c.expected));
  }
}

// The count is the number of periods between the two dates' periods, and it is negative when the
// order is reversed. With closing day 20, 21 March 2020 belongs to April, so the count to 20 March
// 2021 is 11.
TEST(ClosingDates, MonthsBetweenCountsClosingPeriods) {
  struct Case {
    int closingDay;
    Date later;
    Date earlier;
    int expected;
  } cases[] = {
      {99, Ymd(2021, 3, 31), Ymd(2020, 4, 1), 11},
      {99, Ymd(2020, 4, 1), Ymd(2021, 3, 31), -11},
      {20, Ymd(2021, 3, 20), Ymd(2020, 3, 21), 11},  // 21 March opens the April period
      {20, Ymd(2020, 3, 25), Ymd(2020, 3, 10), 1},
      {20, Ymd(2020, 3, 20), Ymd(2020, 3, 1), 0},
      {0, Ymd(2020, 5, 31), Ymd(2020, 4, 30), 1},    // no closing day: calendar months
      {99, Ymd(2020, 4, 30), Ymd(2020, 4, 1), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Iso(c.later) + " - " + Iso(c.earlier));
    EXPECT_EQ(MonthsBetween(c.closingDay, c.later, c.earlier), c.expected);
  }
}

TEST(ClosingDates, LeapYearsAndDays) {
  EXPECT_TRUE(SafeIsLeapYear(2024));
  EXPECT_TRUE(SafeIsLeapYear(2000));
  EXPECT_FALSE(SafeIsLeapYear(1900));
  EXPECT_FALSE(SafeIsLeapYear(2023));
  // SafeIsLeapYear returns false for years outside its range instead of applying the leap-year
  // rules.
  EXPECT_FALSE(SafeIsLeapYear(0));      // outside the supported years
  EXPECT_FALSE(SafeIsLeapYear(10000));
  EXPECT_EQ(Iso(AddDays(1, Ymd(2020, 2, 28))), "2020-02-29");
  EXPECT_EQ(Iso(AddDays(-1, Ymd(2021, 3, 1))), "2021-02-28");
  EXPECT_EQ(DayOfDate(Ymd(2021, 3, 31)), 31);
}

}  // namespace
}  // namespace suirei::acc
