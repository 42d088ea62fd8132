/*
 * Maps fiscal months onto the year's 16 period slots by putting a closing slot after every third
 * month, so month index m lands at slot number m + m / 3 + 1; the other functions build on that
 * formula or on its month-count bands.
 */
#include "acc/period_slots.h"

#include <algorithm>

#include "acc/closing_dates.h"

namespace suirei::acc {

int MonthIndexToSlot(int monthIndex) {
  if (monthIndex < 0 || monthIndex > 11) return -1;
  return monthIndex + monthIndex / 3 + 1;
}

int MonthToSlotIndex(int month) {
  if (month < 1 || month > 12) return 0;
  return MonthIndexToSlot(month - 1) - 1;
}

int LastSlotOfMonths(int closingDay, bool quarter, const Date& start, const Date& end1,
                     const Date& end2) {
  const int last = std::min(MonthsBetween(closingDay, end1, start),
                            MonthsBetween(closingDay, end2, start));
  int closing = 0;
  if (quarter) {
    if (end1 == end2) return 16;
    if (last % 3 == 2) closing = 1;
  }
  if (last < 0 || last > 11) return -1;
  // Twelve months seen (last 11) give 0 + 11 + 3 + 1 = 15; with `quarter`, 11 % 3 == 2 adds the
  // closing step and gives 16.
  return closing + last + last / 3 + 1;
}

int SlotCountOfMonths(int closingDay, const Date& later, const Date& earlier) {
  const int months = MonthsBetween(closingDay, later, earlier);
  if (months < 0 || months > 12) return -1;
  if (months <= 2) return months + 1;
  if (months <= 6) return months + 2;
  if (months <= 9) return months + 3;
  return months + 4;
}

}  // namespace suirei::acc
