/*
 * Converts between stored setting texts and the typed TRegValue variant. RegTextToValue picks a
 * parser by type word and turns each parse failure into that type's zero. RegValueToText formats
 * by type word after checking the variant's held type. Currency is a signed 64-bit raw count,
 * formatted and parsed through its unsigned magnitude so that no step overflows. Dates use
 * yyyy/mm/dd both ways.
 */
#include "db/settings/reg_value_text.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <stdexcept>

namespace suirei::db {
namespace {

// Only spaces and tabs count as blanks. An all-blank text gives an empty view.
std::string_view TrimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// An empty text counts as not all digits, so "" fails, and a sign or a dot fails as well.
bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(),
                                      [](char c) { return c >= '0' && c <= '9'; });
}

// Answers nullopt for an empty text, any non-digit, or a value too large for unsigned.
std::optional<unsigned> ParseUnsigned(std::string_view digits) {
  unsigned value = 0;
  if (!AllDigits(digits)) return std::nullopt;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

// Changes ASCII a to z only. Bytes of multibyte text, such as the Japanese type words, are left as
// they are.
std::string AsciiUpper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// Returns the value only when the variant holds exactly T. For example, an integer setting given a
// bool throws.
template <typename T>
const T& Require(std::string_view typeWord, const TRegValue& value) {
  if (const T* typed = std::get_if<T>(&value)) return *typed;
  throw std::invalid_argument("setting of type " + std::string(typeWord) +
                              " given a value of another type");
}

std::string AnyValueAsText(const TRegValue& value) {
  struct Visitor {
    std::string operator()(const std::string& text) const { return text; }
    // A value without a type word of its own is formatted as its held type would be: integer 42
    // becomes "42" and true becomes "TRUE".
    std::string operator()(bool flag) const { return flag ? "TRUE" : "FALSE"; }
    std::string operator()(const Date& date) const { return RegDateText(date); }
    std::string operator()(std::int64_t number) const { return std::to_string(number); }
    std::string operator()(Money amount) const { return CurrencyText(amount); }
  };
  return std::visit(Visitor{}, value);
}

}  // namespace

TRegValue RegTextToValue(std::string_view typeWord, std::string text, TrueRule rule) {
  if (text.empty()) text = " ";
  if (typeWord == kRegTypeText) return text;
  if (typeWord == kRegTypeBool)
    return (rule == TrueRule::kAnyCase ? AsciiUpper(text) : text) == "TRUE";
  if (typeWord == kRegTypeDate) return ParseRegDate(text).value_or(kZeroDate);
  if (typeWord == kRegTypeInteger) return ParseRegInteger(text).value_or(0);
  if (typeWord == kRegTypeCurrency) return ParseCurrencyText(text).value_or(Money());
  // The type word is tested before any parsing, so an unknown word yields this error text whatever
  // was stored.
  return std::string(kRegDataTypeError);
}

std::string RegValueToText(std::string_view typeWord, const TRegValue& value) {
  if (typeWord == kRegTypeBool) return Require<bool>(typeWord, value) ? "TRUE" : "FALSE";
  if (typeWord == kRegTypeDate) return RegDateText(Require<Date>(typeWord, value));
  if (typeWord == kRegTypeInteger)
    return std::to_string(Require<std::int64_t>(typeWord, value));
  if (typeWord == kRegTypeCurrency) return CurrencyText(Require<Money>(typeWord, value));
  return AnyValueAsText(value);
}

std::string CurrencyText(Money amount) {
  const std::int64_t raw = amount.Raw();
  // Via the unsigned magnitude: the most negative amount has no positive counterpart.
  const std::uint64_t magnitude =
      raw < 0 ? std::uint64_t(0) - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
  const std::uint64_t units = static_cast<std::uint64_t>(Money::kUnitsPerYen);
  // The sign is added apart from the whole part, so an amount between -1 and 0 yen still prints
  // its minus before "0".
  std::string text = (raw < 0 ? "-" : "") + std::to_string(magnitude / units);
  if (const std::uint64_t fraction = magnitude % units; fraction != 0) {
    char digits[8];
    // %04llu left-pads the fraction to four places, and trailing zeros are then cut: 500 prints as
    // "0500" and leaves "05".
    std::snprintf(digits, sizeof digits, "%04llu", static_cast<unsigned long long>(fraction));
    std::string decimals(digits);
    // The fraction is non-zero here, so a non-zero digit always exists and the search never
    // returns npos.
    decimals.erase(decimals.find_last_not_of('0') + 1);
    text += "." + decimals;
  }
  return text;
}

std::optional<Money> ParseCurrencyText(std::string_view text) {
  text = TrimBlanks(text);
  bool negative = false;
  // At most one sign is taken: "--1" leaves "-1", which then fails the digit check.
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  std::string_view whole = text, decimals;
  if (const auto dot = text.find('.'); dot != std::string_view::npos) {
    whole = text.substr(0, dot);
    decimals = text.substr(dot + 1);
    // More than four decimals is refused rather than rounded: "0.00001" gives nullopt, and so does
    // "12." with its empty decimals.
    if (!AllDigits(decimals) || decimals.size() > 4) return std::nullopt;
  }
  if (!AllDigits(whole)) return std::nullopt;
  std::string digits(whole);
  // Pads the decimals to four places and joins the parts: "1234.5" becomes "12345000", and
  // "-0.0001" becomes "00001" with the sign held apart.
  digits += std::string(decimals) + std::string(4 - decimals.size(), '0');
  std::uint64_t magnitude = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  // The negative limit is one higher, so the magnitude 9223372036854775808 of INT64_MIN still
  // parses.
  const std::uint64_t limit = static_cast<std::uint64_t>(INT64_MAX) + (negative ? 1 : 0);
  if (magnitude > limit) return std::nullopt;
  // Negated in unsigned arithmetic and then cast, which turns the limit magnitude into INT64_MIN
  // without any signed overflow.
  const std::int64_t raw = negative ? static_cast<std::int64_t>(std::uint64_t(0) - magnitude)
                                    : static_cast<std::int64_t>(magnitude);
  return Money::FromRaw(raw);
}

std::string RegDateText(const Date& date) {
  if (IsZeroDate(date)) return "";
  char text[16];
  // %04d pads years below 1000 to four digits, matching the four-digit year that ParseRegDate
  // requires.
  std::snprintf(text, sizeof text, "%04d/%02u/%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

std::optional<Date> ParseRegDate(std::string_view text) {
  text = TrimBlanks(text);
  const auto first = text.find('/');
  // `second` stays npos when there is no first slash, so one test catches a missing slash of
  // either kind.
  const auto second = first == std::string_view::npos ? first : text.find('/', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  const std::string_view yearText = text.substr(0, first);
  const std::string_view monthText = text.substr(first + 1, second - first - 1);
  const std::string_view dayText = text.substr(second + 1);
  // The year needs exactly four characters, and the month and day at most two each; an empty part
  // fails in ParseUnsigned. So "2024/2/5" passes and "24/02/05" fails.
  if (yearText.size() != 4 || monthText.size() > 2 || dayText.size() > 2) return std::nullopt;
  const auto year = ParseUnsigned(yearText);
  const auto month = ParseUnsigned(monthText);
  const auto day = ParseUnsigned(dayText);
  if (!year || !month || !day) return std::nullopt;
  const Date date{std::chrono::year(static_cast<int>(*year)), std::chrono::month(*month),
                  std::chrono::day(*day)};
  // ok() rejects dates that are not on the calendar, such as 2023/02/29 or month 13.
  if (!date.ok()) return std::nullopt;
  return date;
}

std::optional<std::int64_t> ParseRegInteger(std::string_view text) {
  text = TrimBlanks(text);
  // from_chars takes no leading plus, so one is dropped. "+-5" keeps its plus so that it fails
  // instead of reading as -5.
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A text that is empty after trimming gives nullopt. Trailing text such as "12a" fails the end
  // check, and out-of-range digits fail through `error`.
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    return std::nullopt;
  return value;
}

}  // namespace suirei::db
