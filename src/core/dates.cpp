#include "core/dates.h"

#include <cstdio>

namespace suirei {

std::string FormatYyyymmdd(const Date& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02u%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

}  // namespace suirei
