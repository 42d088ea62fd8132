#pragma once
// The date texts the program shows: in era form (令和 2年 4月 1日) when the operator's era display
// switch is on, in the Western calendar otherwise.

#include <string>
#include <string_view>

#include "core/era.h"
#include "core/dates.h"

namespace suirei {

// What precedes the era year in era form.
enum class EraPart { None = 0, Name = 1, Sign = 2 };

// The era table and the operator's era display switch, as the data module fills them after
// logon. Starts with the built-in eras and the Western calendar.
struct TDateDisplay {
  TGengoArray Gengo = BuiltInGengo();
  bool EraDisplay = false;
};

// The era display switch is bit 10 (value 512) of the operator's system setting Reserve4.
inline constexpr int kEraDisplayBit = 512;
inline bool EraDisplayOf(int reserve4) { return (reserve4 & kEraDisplayBit) != 0; }

// `key` names the pattern ("yyyy年m月d日", "yy年m月", ...). In era form an unknown key gives an
// empty text and EraPart::None drops the leading blank. In Western form "yy" and "y" keys show
// a two-digit year, and keys without a pattern of their own are read as calendar formats made of
// y, m and d runs and literal text.
std::string FormatEraDate(const TDateDisplay& display, std::string_view key, EraPart part,
                          const Date& date);

// The same with slashes ("yyyy/mm/dd", "yy/m/d", "yy2/mm/dd" ...).
std::string FormatEraSlashDate(const TDateDisplay& display, std::string_view key, EraPart part,
                               const Date& date);

// "H 31/04/01 ～ R 02/03/31" in era form, "2019/04/01 ～ 2020/03/31" otherwise.
std::string FormatPeriodText(const TDateDisplay& display, const Date& start, const Date& end);

}  // namespace suirei
