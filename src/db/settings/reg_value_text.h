#pragma once
// How a typed setting's value is kept as text in ACCREG, SYSREG and MSD_HOUKOKU, and read back
// by the type word. Reading never fails: a text that does not parse reads as 0, false or the
// zero date, because a setting damaged by hand must not stop the program.
//
// Currency texts are plain decimals with at most four decimals and no separators ("1234.5",
// "-0.0001", "0"); reading accepts the same and integers. A fixed form, not the desktop's
// locale, so that a setting written on one machine reads the same on every other.

#include <optional>
#include <string>
#include <string_view>

#include "db/settings/settings_registry.h"

namespace suirei::db {

inline constexpr std::string_view kRegTypeText = "文字";
inline constexpr std::string_view kRegTypeBool = "論理";
inline constexpr std::string_view kRegTypeDate = "日付";
inline constexpr std::string_view kRegTypeInteger = "整数";
inline constexpr std::string_view kRegTypeCurrency = "金額";

// What an unknown type word reads as.
inline constexpr std::string_view kRegDataTypeError = "Data Type Error";

enum class TrueRule {
  kAnyCase,    // ACCREG: "true", "True" and "TRUE" are true
  kExactCase,  // SYSREG: only "TRUE" is true
};

// The typed value of a stored text. An empty text reads as a single blank first, so "文字"
// gives " " and the other types their zero.
TRegValue RegTextToValue(std::string_view typeWord, std::string text, TrueRule rule);

// The stored text of a value. "文字" takes any value as text; the other type words need the
// value of their own type (std::invalid_argument otherwise: a caller's slip, not user input).
// An unknown type word stores the value as text.
std::string RegValueToText(std::string_view typeWord, const TRegValue& value);

std::string CurrencyText(Money amount);
std::optional<Money> ParseCurrencyText(std::string_view text);

// "yyyy/mm/dd"; "" for the zero date.
std::string RegDateText(const Date& date);
// "yyyy/mm/dd" (one-digit month and day accepted); nullopt when it is not a calendar date.
std::optional<Date> ParseRegDate(std::string_view text);
std::optional<std::int64_t> ParseRegInteger(std::string_view text);

}  // namespace suirei::db
