#pragma once
// A value of the description together with its place, so that every refusal can name it.
// Accessors check the kind of value and throw DescriptionError otherwise.

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/dates.h"
#include "core/money.h"
#include "zaimudb/description_error.h"

namespace suirei::zaimudb {

using Json = nlohmann::json;

class JsonPlace {
 public:
  JsonPlace(const Json& value, std::string place) : value_(&value), place_(std::move(place)) {}

  const Json& Value() const { return *value_; }
  const std::string& Place() const { return place_; }
  [[noreturn]] void Fail(const std::string& problem) const {
    throw DescriptionError(place_, problem);
  }

  bool IsNull() const { return value_->is_null(); }
  bool Has(std::string_view key) const;
  // A member, or nothing when missing or null.
  std::optional<JsonPlace> Find(std::string_view key) const;
  JsonPlace At(std::string_view key) const;  // a required member
  JsonPlace At(std::size_t index) const;
  std::size_t Size() const;  // of an array or object

  std::string Text() const;
  std::int64_t Integer() const;
  int Int() const;
  // Yen as a JSON number (at most four decimals) or a decimal text, exactly.
  Money Amount() const;
  // "YYYY-MM-DD".
  Date DateValue() const;

  // Members of an object in order, or elements of an array.
  void ForEachMember(const std::function<void(const std::string&, const JsonPlace&)>& fn) const;
  void ForEachElement(const std::function<void(const JsonPlace&)>& fn) const;

 private:
  const Json* value_;
  std::string place_;
};

// One row of a {"columns": [...], "rows": [[...]]} table: its cells by column name.
class TableRow {
 public:
  TableRow(const std::vector<std::string>* columns, JsonPlace row) : columns_(columns), row_(row) {}

  const std::string& Place() const { return row_.Place(); }
  [[noreturn]] void Fail(const std::string& problem) const { row_.Fail(problem); }
  // The cell, or nothing when the column is absent or the cell is null.
  std::optional<JsonPlace> Find(std::string_view column) const;
  JsonPlace At(std::string_view column) const;  // required
  // Columns and cells in order, null cells included.
  void ForEachCell(const std::function<void(const std::string&, const JsonPlace&)>& fn) const;

 private:
  const std::vector<std::string>* columns_;
  JsonPlace row_;
};

// Calls `fn` for each row of a table after checking its shape: "columns" a list of distinct
// names, every row a list of that length.
void ForEachRow(const JsonPlace& table, const std::function<void(const TableRow&)>& fn);

// Parses a decimal amount ("-1234.5") into money; nothing when it is not one.
std::optional<Money> ParseDecimal(std::string_view text);

// "2024-04-01" into a valid date; nothing otherwise.
std::optional<Date> ParseIsoDate(std::string_view text);

}  // namespace suirei::zaimudb
