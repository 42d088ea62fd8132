/*
 * Writes rows into one table by column name. The constructor reads each column's kind from the
 * catalogue. Each Insert checks the names, prepares an INSERT for that column list once, binds
 * each value by its variant alternative and executes it. Engine and conversion errors are rethrown
 * as DescriptionError with the row's place. InsertRow turns description cells into values with
 * FromJson and merges the caller's extra values. The writer keeps a reference to the transaction,
 * and its cached statements are built on it.
 */
#include "zaimudb/table_writer.h"

#include "db/fb/fb_error.h"
#include "db/fb/statement.h"
#include "db/fb/transaction.h"
#include "text/cp932.h"
#include "zaimudb/build_stop.h"

namespace suirei::zaimudb {

namespace {

constexpr long kIscUniqueKeyViolation = 335544665;
constexpr long kIscForeignKey = 335544466;
constexpr long kIscStringTruncation = 335544914;
constexpr long kIscNotNull = 335544347;

// The first matching error code decides the message; unmatched errors keep the engine's text.
std::string Describe(const db::fb::FbError& e) {
  if (e.Has(db::fb::kIscTransliterationFailed))
    return "a text holds a character that the database's character set (JIS X 0208) cannot hold";
  if (e.Has(kIscStringTruncation)) return std::string("a text is too long: ") + e.what();
  if (e.Has(kIscUniqueKeyViolation)) return std::string("described twice: ") + e.what();
  if (e.Has(kIscForeignKey)) return std::string("refers to something not described: ") + e.what();
  if (e.Has(kIscNotNull)) return std::string("a required value is missing: ") + e.what();
  return e.what();
}

}  // namespace

std::string UpperName(const std::string& name) {
  std::string upper = name;
  // The unsigned char cast keeps bytes of multibyte text valid arguments to std::toupper.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

TableWriter::TableWriter(db::fb::Transaction& transaction, std::string table)
    : transaction_(transaction), table_(std::move(table)) {
  // Names are trimmed so they match the keys UpperName produces; the table name is compared as
  // given, so it must be written as stored.
  db::fb::Statement st(transaction_,
                       "SELECT TRIM(RF.RDB$FIELD_NAME) AS NAME, F.RDB$FIELD_TYPE AS FTYPE, "
                       "F.RDB$FIELD_SCALE AS FSCALE FROM RDB$RELATION_FIELDS RF "
                       "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                       "WHERE RF.RDB$RELATION_NAME = :T");
  st.Set("T", table_);
  st.Execute();
  while (st.Fetch()) {
    const int type = st.GetInt("FTYPE");
    const int scale = st.GetInt("FSCALE");
    ColumnKind kind = ColumnKind::kText;
    // Three type codes count as integer columns, and a negative scale turns them into fixed-point
    // money; any code not listed is treated as text.
    switch (type) {
      case 7:
      case 8:
      case 16:
        kind = scale < 0 ? ColumnKind::kMoney : ColumnKind::kInteger;
        break;
      case 12:
        kind = ColumnKind::kDate;
        break;
      case 35:
        kind = ColumnKind::kTimestamp;
        break;
      case 261:
        kind = ColumnKind::kBlob;
        break;
      default:
        kind = ColumnKind::kText;
        break;
    }
    columns_[st.GetString("NAME")] = kind;
  }
  // An empty result means the table name found nothing in the catalogue.
  if (columns_.empty()) throw std::logic_error("no table " + table_);
}

TableWriter::~TableWriter() = default;

bool TableWriter::HasColumn(const std::string& column) const {
  return columns_.count(UpperName(column)) != 0;
}

ColumnKind TableWriter::Kind(const std::string& column, const std::string& place) const {
  auto it = columns_.find(UpperName(column));
  if (it == columns_.end())
    throw DescriptionError(place, "table " + table_ + " has no column " + column);
  return it->second;
}

Value TableWriter::FromJson(const std::string& column, const JsonPlace& cell) const {
  // The column is checked before the null test, so even a null for an unknown column fails.
  const ColumnKind kind = Kind(column, cell.Place());
  if (cell.IsNull()) return NullValue{};
  switch (kind) {
    case ColumnKind::kInteger:
      return cell.Integer();
    case ColumnKind::kMoney:
      return cell.Amount();
    case ColumnKind::kDate: {
      // An empty string in a date column is stored as NULL.
      if (cell.Value().is_string() && cell.Text().empty()) return NullValue{};
      return cell.DateValue();
    }
    case ColumnKind::kTimestamp:
    case ColumnKind::kText:
    case ColumnKind::kBlob:
      // Timestamps and blobs take the cell's text unchanged.
      return cell.Text();
  }
  return NullValue{};
}

void TableWriter::Insert(const std::vector<std::pair<std::string, Value>>& row,
                         const std::string& place) {
  // Checked before each row, so a requested stop takes effect between rows.
  ThrowIfStopped();
  std::string names, markers;
  for (const auto& [column, value] : row) {
    // Every column is checked before anything is prepared or bound.
    Kind(column, place);
    if (!names.empty()) {
      names += ", ";
      markers += ", ";
    }
    names += UpperName(column);
    markers += ":" + UpperName(column);
  }
  // Cached by the upper-cased list in order, e.g. "REC, SSTR"; the same columns in a different
  // order prepare a second statement.
  auto& statement = statements_[names];
  if (!statement)
    statement = std::make_unique<db::fb::Statement>(
        transaction_, "INSERT INTO " + table_ + " (" + names + ") VALUES (" + markers + ")");
  try {
    for (const auto& [column, value] : row) {
      const std::string name = UpperName(column);
      // NullValue binds NULL, BlobBytes binds a blob, and every other alternative uses Set's
      // overload for its type.
      std::visit(
          [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, NullValue>)
              statement->SetNull(name);
            else if constexpr (std::is_same_v<V, BlobBytes>)
              statement->SetBlob(name, v.bytes);
            else
              statement->Set(name, v);
          },
          value);
    }
    statement->Execute();
  } catch (const text::ETextConversion& e) {
    throw DescriptionError(place, std::string("a text cannot be held in CP932: ") + e.what());
  } catch (const db::fb::FbError& e) {
    throw DescriptionError(place, Describe(e));
  }
}

// Cells whose value is null are skipped, so the column keeps its default. A cell whose name
// matches an extra value, ignoring case, is dropped, and the extras are then appended. For
// example, a row with OPCODE and GROUPID 3, given an extra GROUPID 5, is inserted with GROUPID 5.
void TableWriter::InsertRow(const TableRow& row,
                            const std::vector<std::pair<std::string, Value>>& extra) {
  std::vector<std::pair<std::string, Value>> values;
  row.ForEachCell([&](const std::string& column, const JsonPlace& cell) {
    if (cell.IsNull()) return;  // the column's default
    for (const auto& e : extra)
      if (UpperName(e.first) == UpperName(column)) return;
    values.emplace_back(column, FromJson(column, cell));
  });
  values.insert(values.end(), extra.begin(), extra.end());
  Insert(values, row.Place());
}

}  // namespace suirei::zaimudb
