/*
 * Tests the slot numbering that fits a year's twelve months into 16 slots, with a closing slot
 * after each quarter-end month, and the functions that measure a span of months in slots.
 * MonthToSlotIndex and MonthIndexToSlot convert between months and slots. LastSlotOfMonths and
 * SlotCountOfMonths work from a start date, end dates and a closing day.
 */
#include "acc/period_slots.h"

#include <gtest/gtest.h>

#include "acc/closing_dates.h"
#include "acc_test_dates.h"

namespace suirei::acc {
namespace {

TEST(PeriodSlots, MonthsAndSlotsAgree) {
  for (int month = 1; month <= 12; ++month) {
    SCOPED_TRACE(month);
    // MonthIndexToSlot takes a zero-based month and returns one more than MonthToSlotIndex: April
    // is index 4, and MonthIndexToSlot(3) is 5.
    const int index = MonthToSlotIndex(month);
    EXPECT_EQ(MonthIndexToSlot(month - 1), index + 1);
    EXPECT_EQ(SlotMonth[index], month);
    EXPECT_EQ(SlotIsClosing[index], 0);
    // Every quarter-end month is followed by its closing slot.
    EXPECT_EQ(SlotIsClosing[index + 1], month % 3 == 0 ? 1 : 0);
  }
  EXPECT_EQ(MonthToSlotIndex(4), 4);
  EXPECT_EQ(MonthToSlotIndex(12), 14);
}

TEST(PeriodSlots, MonthsOutsideTheYear) {
  // Months outside 1 to 12 map to slot index 0, while MonthIndexToSlot returns -1 outside 0 to 11.
  EXPECT_EQ(MonthToSlotIndex(0), 0);
  EXPECT_EQ(MonthToSlotIndex(13), 0);
  EXPECT_EQ(MonthToSlotIndex(-3), 0);
  EXPECT_EQ(MonthIndexToSlot(12), -1);
  EXPECT_EQ(MonthIndexToSlot(-1), -1);
}

TEST(PeriodSlots, LastSlotOfMonths) {
  const Date start = Ymd(2020, 4, 1);
  struct Case {
    const char* name;
    bool quarter;
    Date end1;
    Date end2;
    int expected;
  } cases[] = {
      {"twelve months", false, Ymd(2021, 3, 31), Ymd(2021, 3, 31), 15},
      {"six months", false, Ymd(2020, 9, 30), Ymd(2020, 9, 30), 7},
      {"five months", false, Ymd(2020, 8, 31), Ymd(2020, 8, 31), 6},
      {"three months", false, Ymd(2020, 6, 30), Ymd(2020, 6, 30), 3},
      {"one month", false, Ymd(2020, 4, 30), Ymd(2020, 4, 30), 1},
      {"the earlier end counts", false, Ymd(2021, 3, 31), Ymd(2020, 9, 30), 7},
      {"end before start", false, Ymd(2020, 3, 31), Ymd(2020, 3, 31), -1},
      {"thirteen months", false, Ymd(2021, 4, 30), Ymd(2021, 4, 30), -1},
      {"quarter flag, equal ends", true, Ymd(2020, 9, 30), Ymd(2020, 9, 30), 16},
      {"quarter flag, half-year end", true, Ymd(2020, 9, 30), Ymd(2021, 3, 31), 8},
      {"quarter flag, not a quarter end", true, Ymd(2020, 8, 31), Ymd(2021, 3, 31), 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The earlier of the two ends decides, so twelve months ending early at September give 7, the
    // same as six months. An end before the start, or more than twelve months, gives -1. The
    // quarter flag changes the result, to 16, 8 or 6 in the cases listed.
    EXPECT_EQ(LastSlotOfMonths(99, c.quarter, start, c.end1, c.end2), c.expected);
  }
}

TEST(PeriodSlots, SlotCountOfMonthsBands) {
  // Months of a prior year -> first slot number it did not use; three months already count
  // with the band 3 to 6.
  const int expected[] = {1, 2, 3, 5, 6, 7, 8, 10, 11, 12, 14, 15, 16};
  const Date earlier = Ymd(2019, 4, 1);
  for (int months = 0; months <= 12; ++months) {
    SCOPED_TRACE(months);
    // The expected counts skip 4, 9 and 13, so they grow by two after three, six and nine months.
    EXPECT_EQ(SlotCountOfMonths(99, AddMonthsClamped(months, earlier), earlier), expected[months]);
  }
  // Thirteen months, or a date before the prior year's start, fall outside one year and give -1.
  EXPECT_EQ(SlotCountOfMonths(99, AddMonthsClamped(13, earlier), earlier), -1);
  EXPECT_EQ(SlotCountOfMonths(99, AddMonthsClamped(-1, earlier), earlier), -1);
  // With closing day 20 the year 21 March to 21 March of the next year is twelve periods.
  EXPECT_EQ(SlotCountOfMonths(20, Ymd(2021, 3, 21), Ymd(2020, 3, 21)), 16);
}

}  // namespace
}  // namespace suirei::acc
