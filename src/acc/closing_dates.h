#pragma once
// Date arithmetic around a company's closing day (締日): the monthly period a date belongs to,
// and how many such periods lie between two dates. Nothing here fails; a closing day that is
// not a valid one simply switches the closing-day rule off.

#include "core/dates.h"

namespace suirei::acc {

// Closing day meaning "the last day of the month".
inline constexpr int kMonthEndClosing = 99;

// A closing day on which the rule applies: 1 to 28, or 99 for month end.
bool IsValidClosingDay(int closingDay);

// The Gregorian rule; false outside the years 1 to 9999 that the accounting data can hold.
bool SafeIsLeapYear(int year);

Date AddDays(int n, const Date& date);
int DayOfDate(const Date& date);

// The closing date of the monthly period that contains `date`, moved by n months. A date after
// the closing day belongs to the next month's period. With an invalid closing day the date is
// returned unchanged.
Date ClosingDate(int n, int closingDay, const Date& date);

// Whole months between the closing dates of the two dates; negative when `later` is earlier.
int MonthsBetween(int closingDay, const Date& later, const Date& earlier);

}  // namespace suirei::acc
