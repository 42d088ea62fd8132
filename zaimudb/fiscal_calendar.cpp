/*
 * Maps the dates of one fiscal year to fiscal months and period slots, and raises DescriptionError
 * at the description's place for anything outside them. The constructor fixes the month count from
 * the closing day. MonthOf walks the closing dates from the start, and SlotOf turns that month
 * into its own slot or accepts one of the extra slots the month allows.
 */
#include "zaimudb/fiscal_calendar.h"

#include <cstdio>

#include "acc/closing_dates.h"
#include "acc/period_slots.h"
#include "zaimudb/description_error.h"

namespace suirei::zaimudb {

namespace {
std::string Iso(const Date& d) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(d.year()),
                static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
  return buf;
}
}  // namespace

FiscalCalendar::FiscalCalendar(Date start, Date end, int closingDay, const std::string& place)
    : start_(start), end_(end), closingDay_(closingDay) {
  // The +1 counts the start's own month. The check below refuses an end before the start and any
  // count outside 1..12.
  months_ = acc::MonthsBetween(closingDay, end, start) + 1;
  if (!(std::chrono::sys_days(start) <= std::chrono::sys_days(end)) || months_ < 1 || months_ > 12)
    throw DescriptionError(place, "the fiscal year " + Iso(start) + " to " + Iso(end) +
                                      " does not span one to twelve months");
}

Date FiscalCalendar::MonthStart(int month) const {
  // Month 1, and any lower number, starts on the year's first day. Month m starts the day after
  // closing date m - 2, which is the last day of month m - 1 in MonthOf.
  if (month <= 1) return start_;
  return acc::AddDays(1, acc::ClosingDate(month - 2, closingDay_, start_));
}

int FiscalCalendar::MonthOf(const Date& date) const {
  using std::chrono::sys_days;
  if (sys_days(date) < sys_days(start_) || sys_days(date) > sys_days(end_)) return 0;
  for (int m = 1; m <= months_; ++m)
    if (sys_days(date) <= sys_days(acc::ClosingDate(m - 1, closingDay_, start_))) return m;
  return months_;  // the year may end before its last closing date
}

int FiscalCalendar::SlotOf(const Date& date, int slot, const std::string& place) const {
  const int month = MonthOf(date);
  if (month == 0)
    throw DescriptionError(place, "date " + Iso(date) + " lies outside the fiscal year " +
                                      Iso(start_) + " to " + Iso(end_));
  // MonthIndexToSlot takes the zero-based month.
  const int own = acc::MonthIndexToSlot(month - 1);
  if (slot == 0 || slot == own) return own;
  // Only after months 3, 6, 9 and 12 is the slot right after the month's own one accepted.
  if (month % 3 == 0 && slot == own + 1) return slot;
  // Slot 16 is accepted only in the year's last month, whatever its number.
  if (month == months_ && slot == 16) return slot;
  throw DescriptionError(place, "slot " + std::to_string(slot) +
                                    " does not belong to fiscal month " + std::to_string(month) +
                                    " of " + Iso(date));
}

int FiscalCalendar::CheckSlot(int slot, const std::string& place) {
  if (slot < 1 || slot > acc::kSlotCount)
    throw DescriptionError(place, "slot " + std::to_string(slot) + " is not between 1 and 16");
  return slot;
}

}  // namespace suirei::zaimudb
