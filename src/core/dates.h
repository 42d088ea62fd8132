#pragma once
// Calendar dates of the accounting data. A date that was never set is the zero date of the
// accounting product (its day zero, 30 December 1899), kept as an explicit value so that it
// prints exactly as the product prints it.

#include <chrono>
#include <string>

namespace suirei {

using Date = std::chrono::year_month_day;

inline constexpr Date kZeroDate{std::chrono::year{1899}, std::chrono::month{12},
                                std::chrono::day{30}};

inline bool IsZeroDate(const Date& date) { return date == kZeroDate; }

// `date` moved by n months (n may be negative); the day is kept but limited to the target
// month's last day, so 31 January + 1 gives the end of February.
Date AddMonthsClamped(int n, const Date& date);

// "yyyymmdd": eight digits, no separators.
std::string FormatYyyymmdd(const Date& date);

}  // namespace suirei
