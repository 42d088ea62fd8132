#pragma once
// The months and period slots of one fiscal year of a data set: which slot a dated entry falls
// into, and which slots a description may name. Closing days follow the program's rule (a date
// after the closing day belongs to the next month's period).

#include <string>

#include "core/dates.h"

namespace suirei::zaimudb {

class FiscalCalendar {
 public:
  // `start` and `end` are the first and last day of the year; `closingDay` 1..28 or 99. A year
  // of more than twelve months is refused as at `place`.
  FiscalCalendar(Date start, Date end, int closingDay, const std::string& place);

  const Date& Start() const { return start_; }
  const Date& End() const { return end_; }
  int ClosingDay() const { return closingDay_; }
  // Number of fiscal months, 1 to 12.
  int Months() const { return months_; }
  // First day of fiscal month `month` (1-based).
  Date MonthStart(int month) const;

  // Fiscal month (1..Months()) of a date, 0 when the date lies outside the year.
  int MonthOf(const Date& date) const;
  // The slot of a dated entry: the month's slot, or with `slot` given (not 0) that slot when it
  // belongs to the month: its own slot, the closing slot after a quarter-end month, or 16 in the
  // year's last month. Throws DescriptionError at `place` otherwise.
  int SlotOf(const Date& date, int slot, const std::string& place) const;
  // Checks a slot named without a date: 1 to 16.
  static int CheckSlot(int slot, const std::string& place);

 private:
  Date start_, end_;
  int closingDay_;
  int months_;
};

}  // namespace suirei::zaimudb
