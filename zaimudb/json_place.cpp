/*
 * Reads values out of a parsed description while carrying a place such as "rows[0].kcode", so that
 * every DescriptionError thrown through Fail names where the bad value sits. JsonPlace walks
 * objects and arrays by Find, At and the ForEach methods, and each of these builds the child's
 * place from the parent's. The typed accessors check the kind of value and convert it. ForEachRow
 * checks a columns-and-rows table once and hands each row on as a TableRow, which maps column
 * names to cell positions. ParseDecimal and ParseIsoDate are the text parsers behind Amount and
 * DateValue.
 */
#include "zaimudb/json_place.h"

#include <charconv>
#include <set>

namespace suirei::zaimudb {

// Missing and null members count alike, since Find returns nothing for both.
bool JsonPlace::Has(std::string_view key) const { return Find(key).has_value(); }

std::optional<JsonPlace> JsonPlace::Find(std::string_view key) const {
  // A value that is not an object fails here; it is not reported as a missing member.
  if (!value_->is_object()) Fail("expected an object");
  auto it = value_->find(std::string(key));
  if (it == value_->end() || it->is_null()) return std::nullopt;
  // A top-level place is empty, so its members get no leading dot: "rows", then "rows[0]".
  return JsonPlace(*it, place_.empty() ? std::string(key) : place_ + "." + std::string(key));
}

JsonPlace JsonPlace::At(std::string_view key) const {
  if (auto found = Find(key)) return *found;
  Fail("\"" + std::string(key) + "\" is missing");
}

JsonPlace JsonPlace::At(std::size_t index) const {
  if (!value_->is_array()) Fail("expected a list");
  // For a list of three, At(3) fails with "has no element 3".
  if (index >= value_->size()) Fail("has no element " + std::to_string(index));
  return JsonPlace((*value_)[index], place_ + "[" + std::to_string(index) + "]");
}

std::size_t JsonPlace::Size() const {
  if (!value_->is_array() && !value_->is_object()) Fail("expected a list or an object");
  return value_->size();
}

std::string JsonPlace::Text() const {
  if (!value_->is_string()) Fail("expected a text");
  return value_->get<std::string>();
}

std::int64_t JsonPlace::Integer() const {
  // Accepts integers, unsigned numbers up to INT64_MAX, and texts that are wholly an integer, such
  // as "42" or "-7". The JSON number 4.0 and the texts "4.0", " 42" and "" are refused.
  if (value_->is_number_integer()) return value_->get<std::int64_t>();
  if (value_->is_number_unsigned() && value_->get<std::uint64_t>() <= INT64_MAX)
    return static_cast<std::int64_t>(value_->get<std::uint64_t>());
  if (value_->is_string()) {
    const std::string text = value_->get<std::string>();
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec == std::errc() && end == text.data() + text.size() && !text.empty()) return v;
  }
  Fail("expected an integer");
}

int JsonPlace::Int() const {
  const std::int64_t v = Integer();
  // For example, 3000000000 passes Integer but fails here.
  if (v < INT32_MIN || v > INT32_MAX) Fail("integer out of range");
  return static_cast<int>(v);
}

Money JsonPlace::Amount() const {
  std::optional<Money> money;
  try {
    // Integers are whole yen. A float goes through its JSON text and a string goes through
    // ParseDecimal, so both keep the four-decimal limit. An overflow_error thrown anywhere in this
    // block becomes a refusal that names the place.
    if (value_->is_number_integer() || value_->is_number_unsigned())
      money = Money::FromYen(Integer());
    else if (value_->is_number_float())
      // The shortest text that reads back as the same double, e.g. 1234.5 for 1234.5.
      money = ParseDecimal(value_->dump());
    else if (value_->is_string())
      money = ParseDecimal(value_->get<std::string>());
    else
      Fail("expected an amount");
  } catch (const std::overflow_error&) {
    Fail("amount out of range");
  }
  // ParseDecimal gives nothing for too many decimals, no digits, a stray character or too many
  // digits.
  if (!money) Fail("expected an amount with at most four decimals");
  return *money;
}

Date JsonPlace::DateValue() const {
  if (auto date = ParseIsoDate(Text())) return *date;
  Fail("expected a date \"YYYY-MM-DD\"");
}

void JsonPlace::ForEachMember(
    const std::function<void(const std::string&, const JsonPlace&)>& fn) const {
  if (!value_->is_object()) Fail("expected an object");
  // Members come in the Json object's iteration order. Each child's place is the parent place plus
  // "." and the key.
  for (auto it = value_->begin(); it != value_->end(); ++it)
    fn(it.key(), JsonPlace(it.value(), place_ + "." + it.key()));
}

void JsonPlace::ForEachElement(const std::function<void(const JsonPlace&)>& fn) const {
  if (!value_->is_array()) Fail("expected a list");
  // At(i) checks the index again and gives each element its "[i]" place.
  for (std::size_t i = 0; i < value_->size(); ++i) fn(At(i));
}

std::optional<JsonPlace> TableRow::Find(std::string_view column) const {
  for (std::size_t i = 0; i < columns_->size(); ++i) {
    if ((*columns_)[i] == column) {
      // Position i exists because ForEachRow checked that the row has one cell per column.
      const Json& cell = row_.Value()[i];
      if (cell.is_null()) return std::nullopt;
      return JsonPlace(cell, row_.Place() + "." + std::string(column));
    }
  }
  // An unknown column and a null cell both give nothing, so callers cannot tell them apart.
  return std::nullopt;
}

JsonPlace TableRow::At(std::string_view column) const {
  if (auto cell = Find(column)) return *cell;
  Fail("column \"" + std::string(column) + "\" is missing");
}

void TableRow::ForEachCell(
    const std::function<void(const std::string&, const JsonPlace&)>& fn) const {
  for (std::size_t i = 0; i < columns_->size(); ++i)
    fn((*columns_)[i], JsonPlace(row_.Value()[i], row_.Place() + "." + (*columns_)[i]));
}

void ForEachRow(const JsonPlace& table, const std::function<void(const TableRow&)>& fn) {
  const JsonPlace columnsPlace = table.At("columns");
  std::vector<std::string> columns;
  std::set<std::string> seen;
  columnsPlace.ForEachElement([&](const JsonPlace& name) {
    columns.push_back(name.Text());
    // Find stops at the first match, so a repeated name would leave the later column unreachable.
    // It is refused at the place of the repeated name.
    if (!seen.insert(columns.back()).second) name.Fail("column named twice");
  });
  table.At("rows").ForEachElement([&](const JsonPlace& row) {
    // Each row is checked just before fn runs for it, so the rows ahead of a malformed row have
    // already been handed to fn.
    if (!row.Value().is_array() || row.Value().size() != columns.size())
      row.Fail("expected a list of " + std::to_string(columns.size()) + " cells");
    fn(TableRow(&columns, row));
  });
}

// Accepts an optional sign, digits and at most one point, and returns the value scaled to four
// decimals as a raw count. For example, "-1234.5" collects 12345 with one decimal, three
// multiplications by 10 follow, and the raw value is -123450000.
std::optional<Money> ParseDecimal(std::string_view text) {
  bool negative = false;
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  std::int64_t units = 0;
  int digits = 0, decimals = -1;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    // A second point falls through to the digit test and is refused.
    if (c == '.' && decimals < 0) {
      decimals = 0;
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    // For "1.23450" the fifth decimal is 0, so decimals drops back to 4 and the digit is skipped.
    // "1.23451" is refused.
    if (decimals >= 0 && ++decimals > 4) {
      if (c != '0') return std::nullopt;  // trailing zeros beyond four decimals are harmless
      --decimals;
      continue;
    }
    // An overflow while collecting digits gives nothing, not a wrapped value.
    if (__builtin_mul_overflow(units, 10, &units) || __builtin_add_overflow(units, c - '0', &units))
      return std::nullopt;
    ++digits;
  }
  // "", "-" and "." have no digits and are refused. "5." and ".5" are accepted.
  if (digits == 0) return std::nullopt;
  // Pads the value to four decimals: "5" is multiplied by 10 four times, giving 50000. This
  // padding can overflow as well.
  for (int i = std::max(decimals, 0); i < 4; ++i)
    if (__builtin_mul_overflow(units, 10, &units)) return std::nullopt;
  return Money::FromRaw(negative ? -units : units);
}

std::optional<Date> ParseIsoDate(std::string_view text) {
  // Only the exact shape with dashes at positions 4 and 7 is read, so "2024-4-01" fails on its
  // length.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int y = 0, m = 0, d = 0;
  auto num = [&](std::size_t from, std::size_t len, int& out) {
    auto [end, ec] = std::from_chars(text.data() + from, text.data() + from + len, out);
    return ec == std::errc() && end == text.data() + from + len;
  };
  // from_chars must end exactly at the end of each field for the field to count.
  if (!num(0, 4, y) || !num(5, 2, m) || !num(8, 2, d)) return std::nullopt;
  const Date date{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(m)},
                  std::chrono::day{static_cast<unsigned>(d)}};
  // ok() refuses impossible dates, such as "2024-02-30" or month 13.
  if (!date.ok()) return std::nullopt;
  return date;
}

}  // namespace suirei::zaimudb
