/*
 * Moves dates by whole months with the day clamped to the month's end, and prints dates as eight
 * digits.
 */
#include "core/dates.h"

#include <algorithm>
#include <cstdio>

namespace suirei {

Date AddMonthsClamped(int n, const Date& date) {
  namespace chr = std::chrono;
  // Months counted from January of year 0, so that floor division also works before year 1.
  const int months = static_cast<int>(date.year()) * 12 +
                     (static_cast<int>(static_cast<unsigned>(date.month())) - 1) + n;
  // Floor division: months = -1 gives year -1 and, on the next line, month 12.
  const int year = months >= 0 ? months / 12 : -((-months + 11) / 12);
  const chr::year targetYear{year};
  const chr::month targetMonth{static_cast<unsigned>(months - year * 12 + 1)};
  const Date last{chr::year_month_day_last{targetYear, chr::month_day_last{targetMonth}}};
  // For example, 31 January 2023 plus 1 gives February 2023, whose last day is 28, so the result
  // is 28 February.
  return Date{targetYear, targetMonth, std::min(date.day(), last.day())};
}

std::string FormatYyyymmdd(const Date& date) {
  char text[16];
  // The year is padded to four digits, and month and day to two each.
  std::snprintf(text, sizeof text, "%04d%02u%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

}  // namespace suirei
