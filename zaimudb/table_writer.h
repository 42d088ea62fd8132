#pragma once
// Inserts rows into a table of a database by column name, converting each value by the column's
// declared type, so that a description can give any column of a table and every refusal names
// the place of the row: an unknown column, a value of the wrong kind, a text the database's
// character set cannot hold, a text too long, a duplicate key.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/dates.h"
#include "core/money.h"
#include "zaimudb/json_place.h"

namespace suirei::db::fb {
class Statement;
class Transaction;
}  // namespace suirei::db::fb

namespace suirei::zaimudb {

enum class ColumnKind { kInteger, kMoney, kText, kDate, kTimestamp, kBlob };

struct NullValue {};
// Bytes stored unchanged in a BLOB column.
struct BlobBytes {
  std::string bytes;
};
using Value = std::variant<NullValue, std::int64_t, Money, std::string, Date, BlobBytes>;

class TableWriter {
 public:
  // Reads the table's columns from the catalogue; the transaction must be active.
  TableWriter(db::fb::Transaction& transaction, std::string table);
  ~TableWriter();
  TableWriter(const TableWriter&) = delete;
  TableWriter& operator=(const TableWriter&) = delete;

  bool HasColumn(const std::string& column) const;
  // The value of a description cell for `column`, checked against its type.
  Value FromJson(const std::string& column, const JsonPlace& cell) const;

  // Inserts one row; `place` names it in errors.
  void Insert(const std::vector<std::pair<std::string, Value>>& row, const std::string& place);
  // Inserts the cells of a description table row (column names as in the table), adding or
  // replacing the `extra` values.
  void InsertRow(const TableRow& row, const std::vector<std::pair<std::string, Value>>& extra = {});

 private:
  ColumnKind Kind(const std::string& column, const std::string& place) const;

  db::fb::Transaction& transaction_;
  std::string table_;
  std::map<std::string, ColumnKind> columns_;                             // by upper-case name
  std::map<std::string, std::unique_ptr<db::fb::Statement>> statements_;  // by column list
};

// Upper case, as unquoted names are stored.
std::string UpperName(const std::string& name);

}  // namespace suirei::zaimudb
