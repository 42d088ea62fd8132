/*
 * Holds the built-in era table and converts a date into its era name, sign and era year. The
 * conversion walks the table, newest first, and stops at the first era that began on or before the
 * date.
 */
#include "core/era.h"

namespace suirei {
namespace {

namespace chr = std::chrono;

TGengoRec Era(const char* name, const char* sign, int year, unsigned month, unsigned day) {
  // StartYear is the start date's own year, so era year = calendar year - StartYear + 1.
  return {name, sign, Date{chr::year{year}, chr::month{month}, chr::day{day}}, year};
}

}  // namespace

const TGengoArray& BuiltInGengo() {
  static const TGengoArray table{
      Era("令和", "R", 2019, 5, 1),
      Era("平成", "H", 1989, 1, 8),
      Era("昭和", "S", 1926, 12, 25),
      Era("大正", "T", 1912, 7, 30),
      Era("明治", "M", 1868, 9, 8),
  };
  return table;
}

TGengoArray GengoOrBuiltIn(TGengoArray loaded) {
  // The built-in table is copied only when the loaded one is empty.
  if (loaded.empty()) return BuiltInGengo();
  return loaded;
}

TWarekiRec ToWareki(const TGengoArray& gengo, const Date& date) {
  TWarekiRec result;
  const int year = static_cast<int>(date.year());
  result.Year = static_cast<std::int16_t>(year);
  result.Month = static_cast<std::int16_t>(static_cast<unsigned>(date.month()));
  result.Day = static_cast<std::int16_t>(static_cast<unsigned>(date.day()));
  // Dates on or before the zero date keep the calendar year with no era.
  if (chr::sys_days{date} <= chr::sys_days{kZeroDate}) return result;
  // Each entry overwrites the result until one starts on or before the date. For example, 7
  // January 1989 passes 令和 and 平成 and ends in 昭和 year 1989 - 1926 + 1 = 64. A date before every
  // era keeps the oldest entry's values.
  for (const TGengoRec& era : gengo) {
    if (era.Name.empty()) break;
    result.Name = era.Name;
    result.Sign = era.Sign;
    result.Year = static_cast<std::int16_t>(year - era.StartYear + 1);
    if (date >= era.StartDate) break;
  }
  return result;
}

}  // namespace suirei
