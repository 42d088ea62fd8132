#pragma once
// Dates written as in the rules they test, and printed readably when a case fails.

#include <string>

#include "core/dates.h"

namespace suirei::acc {

inline Date Ymd(int year, unsigned month, unsigned day) {
  return Date{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
}

inline std::string Iso(const Date& date) {
  const std::string digits = FormatYyyymmdd(date);
  return digits.substr(0, 4) + "-" + digits.substr(4, 2) + "-" + digits.substr(6, 2);
}

}  // namespace suirei::acc
