/*
 * Works on std::chrono calendar types. ClosingDate moves a date by whole months and pins the day
 * to the closing day, and MonthsBetween compares the year and month of two such closing dates.
 */
#include "acc/closing_dates.h"

#include <algorithm>

namespace suirei::acc {
namespace {

namespace chr = std::chrono;

int YearOf(const Date& date) { return static_cast<int>(date.year()); }
int MonthOf(const Date& date) { return static_cast<int>(static_cast<unsigned>(date.month())); }

Date MonthEnd(chr::year year, chr::month month) {
  return Date{chr::year_month_day_last{year, chr::month_day_last{month}}};
}

}  // namespace

bool IsValidClosingDay(int closingDay) {
  return (closingDay >= 1 && closingDay <= 28) || closingDay == kMonthEndClosing;
}

bool SafeIsLeapYear(int year) {
  return year >= 1 && year <= 9999 && chr::year{year}.is_leap();
}

Date AddDays(int n, const Date& date) { return Date{chr::sys_days{date} + chr::days{n}}; }

int DayOfDate(const Date& date) { return static_cast<int>(static_cast<unsigned>(date.day())); }

// Example with closing day 20 and n 0: 25 March gives 20 April, and 20 March stays 20 March. With
// 99 the comparison is never true, so 25 March gives 31 March.
Date ClosingDate(int n, int closingDay, const Date& date) {
  if (!IsValidClosingDay(closingDay)) return date;
  // A date after the closing day is already booked into the following month's period.
  const int shift = n + (closingDay < DayOfDate(date) ? 1 : 0);
  const Date moved = AddMonthsClamped(shift, date);
  if (closingDay == kMonthEndClosing) return MonthEnd(moved.year(), moved.month());
  return Date{moved.year(), moved.month(), chr::day{static_cast<unsigned>(closingDay)}};
}

// Example with closing day 20: 25 April becomes 20 May and 10 January becomes 20 January, giving
// 4.
int MonthsBetween(int closingDay, const Date& later, const Date& earlier) {
  const Date a = ClosingDate(0, closingDay, later);
  const Date b = ClosingDate(0, closingDay, earlier);
  return (YearOf(a) - YearOf(b)) * 12 + MonthOf(a) - MonthOf(b);
}

}  // namespace suirei::acc
