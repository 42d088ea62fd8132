#pragma once
// Japanese eras (元号) and the conversion of a date into an era year (和暦). The era table is a
// value handed in by whoever owns it: the data module loads it from the system database and
// falls back to the built-in table, tests pass their own.

#include <cstdint>
#include <string>
#include <vector>

#include "core/dates.h"

namespace suirei {

struct TGengoRec {
  std::string Name;  // "平成"
  std::string Sign;  // "H"
  Date StartDate;
  int StartYear = 0;  // calendar year of era year 1
};

// Newest era first: the conversion walks it in this order.
using TGengoArray = std::vector<TGengoRec>;

struct TWarekiRec {
  std::string Name;
  std::string Sign;
  std::int16_t Year = 0;
  std::int16_t Month = 0;
  std::int16_t Day = 0;
};

// The real eras from 明治 to 令和, newest first.
const TGengoArray& BuiltInGengo();

// The table as loaded, or the built-in one when nothing was loaded.
TGengoArray GengoOrBuiltIn(TGengoArray loaded);

// The era of `date` and its year within the era. The zero date and earlier dates, and every date
// with an empty table, keep the calendar year and no era. An entry with an empty name ends the
// walk; a date before every era counts in the oldest one.
TWarekiRec ToWareki(const TGengoArray& gengo, const Date& date);

}  // namespace suirei
