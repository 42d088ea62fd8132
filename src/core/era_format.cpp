/*
 * Formats dates by a format key found by exact match in one of two tables, one with kanji
 * separators and one with slashes. With era display on, the key's era pattern is filled with the
 * era name, the sign or nothing, then era year, month and day, and a key not in the table gives
 * empty text. With era display off, a key with a Western pattern uses it, and every other key,
 * known or not, is read as a calendar format by CalendarFormat. A date that is not a valid
 * calendar date skips the tables and prints as "yyyy年mm月dd日".
 */
#include "core/era_format.h"

#include <cstdio>
#include <span>

namespace suirei {
namespace {

// One format key: its pattern in era form (arguments: leading text, era year, month, day) and,
// when it has one, in Western form (year, month, day). Keys without a Western pattern are used
// as calendar formats.
struct KeyPattern {
  std::string_view key;
  const char* era;
  const char* western;
  bool twoDigitYear;  // of the Western pattern
};

// For example, 5 March 2024 under "yy年m月d日" in Western form gives "24年 3月 5日", because "%2d" pads
// with a space.
constexpr KeyPattern kJapaneseKeys[] = {
    {"yyyy年mm月dd日", "%s %.2d年%.2d月%.2d日", nullptr, false},
    {"yy年mm月dd日", "%s %.2d年%.2d月%.2d日", nullptr, false},
    {"yyyy年mm月", "%s %.2d年%.2d月", nullptr, false},
    {"yy年mm月", "%s %.2d年%.2d月", nullptr, false},
    {"yyyy年", "%s %.2d年", nullptr, false},
    {"yy年", "%s %.2d年", nullptr, false},
    {"yyyy年m月d日", "%s %2d年%2d月%2d日", "%4d年%2d月%2d日", false},
    {"yy年m月d日", "%s %2d年%2d月%2d日", "%2d年%2d月%2d日", true},
    {"y年m月d日", "%s %2d年%2d月%2d日", "%2d年%2d月%2d日", true},
    {"yyyy年m月", "%s %2d年%2d月", "%4d年%2d月", false},
    {"yy年m月", "%s %2d年%2d月", "%.2d年%2d月", true},
    {"y年m月", "%s %2d年%2d月", "%.2d年%2d月", true},
    {"y", "%s %2d年", nullptr, false},
    {"yyyy年 m月 d日", "%s %2d年 %d月 %d日", "%4d年 %d月 %d日", false},
    {"yy年 m月 d日", "%s %2d年 %d月 %d日", "%.2d年 %d月 %d日", true},
    {"y年 m月 d日", "%s %2d年 %d月 %d日", "%.2d年 %d月 %d日", true},
    {"yyyy年 m月", "%s %2d年 %d月", "%4d年 %d月", false},
    {"yy年 m月", "%s %2d年 %d月", "%.2d年 %d月", true},
    {"y年 m月", "%s %2d年 %d月", "%.2d年 %d月", true},
};

constexpr KeyPattern kSlashKeys[] = {
    {"yyyy/mm/dd", "%s %.2d/%.2d/%.2d", nullptr, false},
    {"yy/mm/dd", "%s %.2d/%.2d/%.2d", nullptr, false},
    {"yyyy/mm", "%s %.2d/%.2d", nullptr, false},
    {"yy/mm", "%s %.2d/%.2d", nullptr, false},
    {"yyyy", "%s %.2d", nullptr, false},
    {"yy", "%s %.2d", nullptr, false},
    {"yyyy/m/d", "%s %2d/%2d/%2d", "%4d/%2d/%2d", false},
    {"yy/m/d", "%s %2d/%2d/%2d", "%2d/%2d/%2d", true},
    {"y/m/d", "%s %2d/%2d/%2d", "%2d/%2d/%2d", true},
    {"yyyy/m", "%s %2d/%2d", "%4d/%2d", false},
    {"yy/m", "%s %2d/%2d", "%2d/%2d", true},
    {"y/m", "%s %2d/%2d", "%2d/%2d", true},
    {"y", "%s %2d", nullptr, false},
    // Read as a calendar format the "2" would be printed as a digit of the year.
    {"yy2/mm/dd", "%s%.2d/%.2d/%.2d", "%.2d/%.2d/%.2d", true},
};

struct Fields {
  int year, month, day;
};

Fields FieldsOf(const Date& date) {
  return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day()))};
}

template <typename... Args>
std::string Printf(const char* pattern, Args... args) {
  char text[160];
  std::snprintf(text, sizeof text, pattern, args...);
  return text;
}

// Trims spaces only; text of nothing but spaces becomes empty.
std::string Trim(std::string text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Runs of y (two digits up to "yy", four beyond), m and d (padded from two letters on); every
// other character is copied.
std::string CalendarFormat(std::string_view format, const Date& date) {
  const Fields f = FieldsOf(date);
  std::string text;
  for (std::size_t i = 0; i < format.size();) {
    // OR with 0x20 folds ASCII capitals, so "YYYY" counts as a year run. Bytes of multi-byte
    // characters are all 0x80 or above and stay there, so they are never read as y, m or d.
    const char c = static_cast<char>(format[i] | 0x20);
    if (c != 'y' && c != 'm' && c != 'd') {
      text += format[i++];
      continue;
    }
    std::size_t run = 1;
    while (i + run < format.size() && (format[i + run] | 0x20) == c) ++run;
    i += run;
    // For example, 5 March 2024 gives "24" for "yy", "2024" for "yyy" and "yyyy", and "3" for "m"
    // but "03" for "mm".
    if (c == 'y')
      text += run <= 2 ? Printf("%.2d", f.year % 100) : Printf("%.4d", f.year);
    else
      text += Printf(run == 1 ? "%d" : "%.2d", c == 'm' ? f.month : f.day);
  }
  return text;
}

// Linear search; the first entry with an equal key wins.
const KeyPattern* Find(std::span<const KeyPattern> table, std::string_view key) {
  for (const KeyPattern& entry : table)
    if (entry.key == key) return &entry;
  return nullptr;
}

std::string EraText(const TDateDisplay& display, const KeyPattern& pattern, EraPart part,
                    const Date& date) {
  const TWarekiRec wareki = ToWareki(display.Gengo, date);
  // The leading text is the era name, the sign, or nothing.
  const std::string& lead = part == EraPart::Name   ? wareki.Name
                            : part == EraPart::Sign ? wareki.Sign
                                                    : std::string();
  const std::string text = Printf(pattern.era, lead.c_str(), int{wareki.Year},
                                  int{wareki.Month}, int{wareki.Day});
  // Without a leading text the pattern's "%s " leaves a leading space, so it is trimmed. 5 March
  // 2024 under "yyyy年mm月dd日" gives "R 06年03月05日" with the sign and "06年03月05日" with no leading
  // text.
  return part == EraPart::Name || part == EraPart::Sign ? text : Trim(text);
}

std::string Format(std::span<const KeyPattern> table, const TDateDisplay& display,
                   std::string_view key, EraPart part, const Date& date) {
  // An impossible date cannot be converted; show what it holds in the plain calendar form.
  if (!date.ok()) return CalendarFormat("yyyy年mm月dd日", date);
  const KeyPattern* pattern = Find(table, key);
  // Era display with an unknown key gives empty text instead of a calendar format.
  if (display.EraDisplay) return pattern ? EraText(display, *pattern, part, date) : std::string();
  if (!pattern || !pattern->western) return CalendarFormat(key, date);
  const Fields f = FieldsOf(date);
  // Two-digit patterns get year % 100, so 2024 prints as 24.
  return Printf(pattern->western, pattern->twoDigitYear ? f.year % 100 : f.year, f.month, f.day);
}

}  // namespace

std::string FormatEraDate(const TDateDisplay& display, std::string_view key, EraPart part,
                          const Date& date) {
  return Format(kJapaneseKeys, display, key, part, date);
}

std::string FormatEraSlashDate(const TDateDisplay& display, std::string_view key, EraPart part,
                               const Date& date) {
  return Format(kSlashKeys, display, key, part, date);
}

std::string FormatPeriodText(const TDateDisplay& display, const Date& start, const Date& end) {
  // Both ends in slash form with the era sign, joined by " ～ ".
  return FormatEraSlashDate(display, "yyyy/mm/dd", EraPart::Sign, start) + " ～ " +
         FormatEraSlashDate(display, "yyyy/mm/dd", EraPart::Sign, end);
}

}  // namespace suirei
