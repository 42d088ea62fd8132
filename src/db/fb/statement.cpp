/*
 * Binds named parameters, runs one statement through the engine's message interfaces and decodes
 * the current row from a buffer laid out by rewritten output metadata. Impl holds the parameter
 * values by upper-cased name from construction on, and holds the engine state (statement,
 * metadata, cursor, row buffer) from Prepare on. Execute closes any open cursor and prepares when
 * the statement is missing or its attachment has reconnected. It then builds an input message from
 * the values and opens a cursor, fills the row for a singleton, or simply runs. Fetch sets hasRow,
 * which every getter checks before it finds the column by key and reads at its offset.
 */
#include "db/fb/statement.h"

#include <firebird/Interface.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <stdexcept>
#include <utility>
#include <variant>

#include "db/fb/api.h"
#include "db/fb/attachment.h"
#include "db/fb/blob.h"
#include "db/fb/named_parameters.h"
#include "db/fb/transaction.h"
#include "text/cp932.h"

namespace suirei::db::fb {

using namespace std::chrono;

namespace {

// Parameter values as they are held until Execute; text already in the connection's bytes.
struct Unset {};
struct Null {};
struct Text { std::string bytes; };
struct BlobBytes { std::string bytes; };
using ParameterValue =
    std::variant<Unset, Null, Text, std::int64_t, Money, year_month_day, Timestamp, BlobBytes>;

// Firebird counts dates in days since 17 November 1858 and times in 1/10,000 s.
constexpr sys_days kDateEpoch = year{1858} / November / 17;
constexpr std::int64_t kTimeUnitsPerSecond = 10'000;
// The longest VARCHAR value in bytes.
constexpr size_t kMaxVarchar = 32'765;

// Counts days from the epoch, so 2000-01-01 encodes as 51544.
ISC_DATE EncodeDate(year_month_day date) {
  return static_cast<ISC_DATE>((sys_days(date) - kDateEpoch).count());
}

year_month_day DecodeDate(ISC_DATE date) { return year_month_day(kDateEpoch + days(date)); }

// Splits at local midnight, which is taken as sys_days only to build a year_month_day. The
// remaining microseconds are divided by 100 to get 1/10,000 s. 12:00:00.123456 becomes 432,001,234
// units, and its last two digits are dropped.
ISC_TIMESTAMP EncodeTimestamp(Timestamp value) {
  const auto day = floor<days>(value);
  const auto sinceMidnight = duration_cast<microseconds>(value - day);
  return {EncodeDate(year_month_day(sys_days(day.time_since_epoch()))),
          static_cast<ISC_TIME>(sinceMidnight.count() / (1'000'000 / kTimeUnitsPerSecond))};
}

// Multiplies the units by 100. Widening to 64 bits first matters because a day's 864,000,000 units
// times 100 exceeds 32 bits.
Timestamp DecodeTimestamp(const ISC_TIMESTAMP& value) {
  const sys_days day = kDateEpoch + days(value.timestamp_date);
  return Timestamp(day.time_since_epoch()) +
         microseconds(static_cast<std::int64_t>(value.timestamp_time) *
                      (1'000'000 / kTimeUnitsPerSecond));
}

bool IsSelect(unsigned type) {
  return type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;
}

// The form in which the engine is to deliver a column: every exact number as a 64-bit integer,
// with one to four decimals in 1/10,000 so that money arrives exact; floats as doubles.
struct Format {
  unsigned type;
  unsigned length;
  int scale;
};

// SMALLINT, INTEGER and BIGINT all become 64-bit. A scale of -1 to -4 is widened to -4, so
// NUMERIC(9,2) 12.34 arrives as 123400. Scale 0 stays whole, and scales below -4 are left as
// described, which GetMoney refuses.
Format OutputFormat(unsigned type, unsigned length, int scale) {
  switch (type) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
      return {SQL_INT64, sizeof(ISC_INT64), scale < 0 && scale >= -4 ? -4 : scale};
    case SQL_FLOAT:
    case SQL_D_FLOAT:
    case SQL_DOUBLE:
      return {SQL_DOUBLE, sizeof(double), 0};
    default:
      return {type, length, scale};
  }
}

struct Column {
  std::string name;  // alias in UTF-8
  unsigned type;
  unsigned length;
  int scale;
  int subType;
  // Both offsets point into the row buffer and come from the rewritten output metadata, not the
  // engine's own description.
  unsigned offset;
  unsigned nullOffset;
  std::string key = {};  // NameKey(name), made once: rows are read column by column, by name
};

// Whether `name` upper-cased is `key`, without building the upper-cased copy.
bool MatchesKey(std::string_view name, const std::string& key) {
  // Only a to z are folded, matching NameKey's ASCII upper case; a name of a different length
  // never matches.
  if (name.size() != key.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != key[i]) return false;
  }
  return true;
}

// Sees only types left after OutputFormat, so SHORT, LONG and FLOAT appear under their widened
// names.
std::string TypeName(unsigned type) {
  switch (type) {
    case SQL_TEXT: return "CHAR";
    case SQL_VARYING: return "VARCHAR";
    case SQL_INT64: return "integer/numeric";
    case SQL_DOUBLE: return "floating point";
    case SQL_TYPE_DATE: return "DATE";
    case SQL_TYPE_TIME: return "TIME";
    case SQL_TIMESTAMP: return "TIMESTAMP";
    case SQL_BLOB: return "BLOB";
    case SQL_BOOLEAN: return "BOOLEAN";
    default: return "type " + std::to_string(type);
  }
}

// Goes through memcpy, so no alignment or aliasing rule depends on the offset inside the message
// buffer.
template <typename T>
T Load(const unsigned char* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

template <typename T>
void Store(unsigned char* at, const T& value) {
  std::memcpy(at, &value, sizeof value);
}

}  // namespace

struct Statement::Impl {
  // The SQL is converted to the connection's bytes once. Each distinct name gets one Unset slot:
  // emplace keeps the first, so a name repeated in the SQL shares a single value.
  Impl(Transaction& t, std::string_view sql)
      : transaction(t), positional(ToPositional(sql)), text(text::Utf8ToCp932(positional.text)) {
    for (const std::string& name : positional.names) values.emplace(name, Unset{});
  }

  Transaction& transaction;
  PositionalSql positional;
  std::string text;  // in the connection's bytes
  // Every marker's name in positional.names finds its value here, so a name used at two markers is
  // encoded twice from one value.
  std::map<std::string, ParameterValue, std::less<>> values;

  Firebird::IStatement* statement = nullptr;
  unsigned generation = 0;  // of the attachment the statement was prepared on
  unsigned type = 0;
  // inputDescribed is the engine's own parameter description, used as the template BuildInput
  // rewrites. output is the rewritten column layout that row follows.
  Firebird::IMessageMetadata* inputDescribed = nullptr;
  Firebird::IMessageMetadata* output = nullptr;
  std::vector<Column> columns;
  std::vector<unsigned char> row;
  Firebird::IResultSet* cursor = nullptr;
  bool singletonPending = false;  // EXECUTE PROCEDURE: its one row not yet fetched
  // Set only by a successful Fetch; every getter requires it.
  bool hasRow = false;

  Attachment& attachment() const { return transaction.GetAttachment(); }

  void Release() noexcept;
  void DescribeOutput();
  Firebird::IMessageMetadata* BuildInput(std::vector<unsigned char>& buffer);
  void EncodeParameter(Firebird::IMetadataBuilder* builder, unsigned index,
                       const ParameterValue& value);
  const Column& Find(std::string_view name) const;
  const Column& Current(std::string_view name) const;
  bool NullAt(const Column& column) const;
  const unsigned char* DataAt(const Column& column) const { return row.data() + column.offset; }
  std::string RawText(const Column& column) const;
  std::int64_t ScaledInt(const Column& column) const;
  ParameterValue& Slot(std::string_view name);
};

// Frees in dependency order: cursor, then metadata, then statement. It also resets the row flags,
// so nothing reads a buffer whose statement is gone.
void Statement::Impl::Release() noexcept {
  if (cursor) {
    api::QuietStatus status;
    cursor->close(&status);
    if (status.Failed()) cursor->release();
    cursor = nullptr;
  }
  hasRow = singletonPending = false;
  if (inputDescribed) inputDescribed->release();
  if (output) output->release();
  inputDescribed = output = nullptr;
  if (statement) {
    // The attachment keeps it for the next statement of the same text; after a reconnect only
    // the local handle is let go.
    if (attachment().IsConnected() && attachment().Generation() == generation)
      attachment().KeepPrepared(text, statement);
    else
      statement->release();
    statement = nullptr;
  }
}

// Rewrites each described column through OutputFormat into a builder, and keeps the result, so the
// engine converts into that layout on every fetch. The builder and described metadata are released
// on success and on failure. Columns and the row size then come from `output`, so offsets match
// what the engine writes.
void Statement::Impl::DescribeOutput() {
  api::Status status;
  Firebird::IMessageMetadata* described = statement->getOutputMetadata(&status);
  Firebird::IMetadataBuilder* builder = nullptr;
  try {
    builder = described->getBuilder(&status);
    const unsigned count = described->getCount(&status);
    for (unsigned i = 0; i < count; ++i) {
      const Format f = OutputFormat(described->getType(&status, i), described->getLength(&status, i),
                                    described->getScale(&status, i));
      builder->setType(&status, i, f.type);
      builder->setLength(&status, i, f.length);
      builder->setScale(&status, i, f.scale);
    }
    output = builder->getMetadata(&status);
    builder->release();
    builder = nullptr;
    described->release();
    described = nullptr;
  } catch (...) {
    if (builder) builder->release();
    if (described) described->release();
    throw;
  }
  // Cleared because this runs at every prepare, including after a reconnect.
  columns.clear();
  for (unsigned i = 0; i < output->getCount(&status); ++i) {
    columns.push_back({api::EngineTextToUtf8(output->getAlias(&status, i)),
                       output->getType(&status, i), output->getLength(&status, i),
                       output->getScale(&status, i), output->getSubType(&status, i),
                       output->getOffset(&status, i), output->getNullOffset(&status, i)});
    columns.back().key = NameKey(columns.back().name);
  }
  // Sized to the whole message; a singleton execute writes straight into it.
  row.assign(output->getMessageLength(&status), 0);
}

// Sets one parameter's message type from the kind of value held, letting the engine convert to the
// declared type. Money goes as a 64-bit integer at scale -4, matching the raw 1/10,000 units
// GetMoney reads back with FromRaw.
void Statement::Impl::EncodeParameter(Firebird::IMetadataBuilder* builder, unsigned index,
                                      const ParameterValue& value) {
  api::Status status;
  auto set = [&](unsigned type, unsigned length, int scale) {
    builder->setType(&status, index, type);
    builder->setLength(&status, index, length);
    builder->setScale(&status, index, scale);
  };
  // The described type only chooses between BLOB and VARCHAR for text and guards BlobBytes. Other
  // values replace it with their own type.
  const unsigned described = inputDescribed->getType(&status, index);
  std::visit(
      [&](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, Text>) {
          if (described == SQL_BLOB) {
            set(SQL_BLOB, sizeof(ISC_QUAD), 0);
          } else {
            // Text is declared as a VARCHAR of exactly its byte length; an empty text is declared
            // as length 1 and sent with length 0.
            if (v.bytes.size() > kMaxVarchar)
              throw std::invalid_argument("parameter " + positional.names[index] + ": " +
                                          std::to_string(v.bytes.size()) +
                                          " bytes do not fit a VARCHAR; use a BLOB parameter");
            set(SQL_VARYING, static_cast<unsigned>(std::max<size_t>(v.bytes.size(), 1)), 0);
          }
        } else if constexpr (std::is_same_v<V, BlobBytes>) {
          if (described != SQL_BLOB)
            throw std::invalid_argument("parameter " + positional.names[index] +
                                        ": bytes need a BLOB parameter");
          set(SQL_BLOB, sizeof(ISC_QUAD), 0);
        } else if constexpr (std::is_same_v<V, std::int64_t>) {
          set(SQL_INT64, sizeof(ISC_INT64), 0);
        } else if constexpr (std::is_same_v<V, Money>) {
          set(SQL_INT64, sizeof(ISC_INT64), -4);
        } else if constexpr (std::is_same_v<V, year_month_day>) {
          set(SQL_TYPE_DATE, sizeof(ISC_DATE), 0);
        } else if constexpr (std::is_same_v<V, Timestamp>) {
          set(SQL_TIMESTAMP, sizeof(ISC_TIMESTAMP), 0);
        }
        // Null keeps the described type.
      },
      value);
}

// Works in two passes over the markers in order. The first checks that every slot has a value and
// rewrites the types. The second writes the values into a zero-filled buffer at the offsets of the
// finished metadata. Text or bytes for a BLOB parameter are written as a new blob in the
// transaction, and its id is stored. The caller must release the returned metadata.
Firebird::IMessageMetadata* Statement::Impl::BuildInput(std::vector<unsigned char>& buffer) {
  api::Status status;
  Firebird::IMetadataBuilder* builder = inputDescribed->getBuilder(&status);
  Firebird::IMessageMetadata* meta = nullptr;
  try {
    for (unsigned i = 0; i < positional.names.size(); ++i) {
      // Used without a check because the constructor put every marker's name into the map.
      const ParameterValue& value = values.find(positional.names[i])->second;
      if (std::holds_alternative<Unset>(value))
        throw std::logic_error("parameter " + positional.names[i] + " has no value");
      EncodeParameter(builder, i, value);
    }
    meta = builder->getMetadata(&status);
    builder->release();
    builder = nullptr;

    buffer.assign(meta->getMessageLength(&status), 0);
    for (unsigned i = 0; i < positional.names.size(); ++i) {
      const ParameterValue& value = values.find(positional.names[i])->second;
      unsigned char* at = buffer.data() + meta->getOffset(&status, i);
      // -1 in the indicator marks NULL and 0 a value; a Null slot leaves its data bytes zero.
      Store<ISC_SHORT>(buffer.data() + meta->getNullOffset(&status, i),
                       std::holds_alternative<Null>(value) ? -1 : 0);
      const bool toBlob = meta->getType(&status, i) == SQL_BLOB;
      std::visit(
          [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, Text> || std::is_same_v<V, BlobBytes>) {
              if (toBlob) {
                Store(at, blob::Write(attachment().Handle(), transaction.Handle(), v.bytes));
              } else {
                // VARCHAR layout: a 16-bit length followed by the bytes, in a slot EncodeParameter
                // sized to that length.
                Store(at, static_cast<ISC_USHORT>(v.bytes.size()));
                std::memcpy(at + sizeof(ISC_USHORT), v.bytes.data(), v.bytes.size());
              }
            } else if constexpr (std::is_same_v<V, std::int64_t>) {
              Store<ISC_INT64>(at, v);
            } else if constexpr (std::is_same_v<V, Money>) {
              Store<ISC_INT64>(at, v.Raw());
            } else if constexpr (std::is_same_v<V, year_month_day>) {
              Store(at, EncodeDate(v));
            } else if constexpr (std::is_same_v<V, Timestamp>) {
              Store(at, EncodeTimestamp(v));
            }
          },
          value);
    }
  } catch (...) {
    if (builder) builder->release();
    if (meta) meta->release();
    throw;
  }
  return meta;
}

// Linear search by key; when two columns share an alias, the first one wins.
const Column& Statement::Impl::Find(std::string_view name) const {
  for (const Column& column : columns)
    if (MatchesKey(name, column.key)) return column;
  throw std::invalid_argument("no column named " + std::string(name));
}

const Column& Statement::Impl::Current(std::string_view name) const {
  if (!hasRow) throw std::logic_error("no current row to read " + std::string(name) + " from");
  return Find(name);
}

bool Statement::Impl::NullAt(const Column& column) const {
  return Load<ISC_SHORT>(row.data() + column.nullOffset) != 0;
}

std::string Statement::Impl::RawText(const Column& column) const {
  const unsigned char* at = DataAt(column);
  // CHAR has a fixed length and keeps its padding; VARCHAR is read through its length prefix.
  if (column.type == SQL_TEXT) return std::string(reinterpret_cast<const char*>(at), column.length);
  const auto length = Load<ISC_USHORT>(at);
  return std::string(reinterpret_cast<const char*>(at + sizeof(ISC_USHORT)), length);
}

std::int64_t Statement::Impl::ScaledInt(const Column& column) const {
  return Load<ISC_INT64>(DataAt(column));
}

// Upper-cases the given name, so "nendo" and "NENDO" reach the same slot. A name absent from the
// SQL throws.
ParameterValue& Statement::Impl::Slot(std::string_view name) {
  auto it = values.find(NameKey(name));
  if (it == values.end())
    throw std::invalid_argument("the statement has no parameter :" + std::string(name));
  return it->second;
}

Statement::Statement(Transaction& transaction, std::string_view sql)
    : impl_(std::make_unique<Impl>(transaction, sql)) {}

Statement::~Statement() { impl_->Release(); }

void Statement::Set(std::string_view name, std::string_view utf8) {
  ParameterValue& slot = impl_->Slot(name);
  try {
    // The conversion runs before the assignment, so a failing text leaves the slot's previous
    // value and throws with the parameter named.
    slot = Text{text::Utf8ToCp932(utf8)};
  } catch (const text::ETextConversion& e) {
    throw text::ETextConversion("parameter :" + NameKey(name) + ": " + e.what(), e.Offending());
  }
}

void Statement::Set(std::string_view name, std::int64_t value) { impl_->Slot(name) = value; }
void Statement::Set(std::string_view name, Money value) { impl_->Slot(name) = value; }
void Statement::Set(std::string_view name, year_month_day value) {
  // An impossible date such as February 30 is refused here, before it can become a day count.
  if (!value.ok()) throw std::invalid_argument("parameter :" + NameKey(name) + ": invalid date");
  impl_->Slot(name) = value;
}
void Statement::Set(std::string_view name, Timestamp value) { impl_->Slot(name) = value; }
void Statement::SetBlob(std::string_view name, std::string bytes) {
  impl_->Slot(name) = BlobBytes{std::move(bytes)};
}
void Statement::SetNull(std::string_view name) { impl_->Slot(name) = Null{}; }

// Does nothing when a statement is held and was prepared on the current connection. Otherwise it
// releases everything, takes a statement the attachment kept for the same text or prepares one,
// and describes the parameters and columns. A reconnect therefore leads to a fresh prepare without
// the caller noticing.
void Statement::Prepare() {
  Impl& s = *impl_;
  if (s.statement && s.attachment().IsConnected() && s.generation == s.attachment().Generation())
    return;
  s.Release();
  if (!s.transaction.IsActive()) throw std::logic_error("prepare: transaction not active");
  api::Status status;
  s.statement = s.attachment().TakePrepared(s.text);
  if (!s.statement)
    s.statement = s.attachment().Handle()->prepare(
        &status, s.transaction.Handle(), static_cast<unsigned>(s.text.size()), s.text.c_str(),
        api::kDialect, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
  // Recorded for a cached statement as well as a new one; Release compares it to decide between
  // returning and releasing.
  s.generation = s.attachment().Generation();
  try {
    s.type = s.statement->getType(&status);
    s.inputDescribed = s.statement->getInputMetadata(&status);
    s.DescribeOutput();
  } catch (...) {
    // Not kept for the next statement of the text: it may be what failed.
    api::FreeStatement(std::exchange(s.statement, nullptr));
    s.Release();
    throw;
  }
}

void Statement::Execute() {
  Impl& s = *impl_;
  // Closing first discards a cursor or pending singleton row left from the previous run.
  Close();
  Prepare();
  std::vector<unsigned char> input;
  Firebird::IMessageMetadata* inputMeta = s.BuildInput(input);
  api::Status status;
  try {
    // The statement kind picks the path: a cursor for SELECT, an execute into the row buffer when
    // there are output columns, and a plain execute otherwise.
    if (IsSelect(s.type)) {
      s.cursor = s.statement->openCursor(&status, s.transaction.Handle(), inputMeta, input.data(),
                                         s.output, 0);
    } else if (!s.columns.empty()) {
      s.statement->execute(&status, s.transaction.Handle(), inputMeta, input.data(), s.output,
                           s.row.data());
      // The row already holds the output parameters, and Fetch hands it out once.
      s.singletonPending = true;
    } else {
      s.statement->execute(&status, s.transaction.Handle(), inputMeta, input.data(), nullptr,
                           nullptr);
    }
  } catch (...) {
    inputMeta->release();
    throw;
  }
  // Released on both paths; the engine needs the input message only during the call.
  inputMeta->release();
}

// A singleton's row is already in `row`, so the first Fetch only marks it current. The next Fetch
// finds no cursor and returns false. For a cursor, any result other than RESULT_OK closes it.
bool Statement::Fetch() {
  Impl& s = *impl_;
  if (s.singletonPending) {
    s.singletonPending = false;
    return s.hasRow = true;
  }
  s.hasRow = false;
  if (!s.cursor) return false;
  api::Status status;
  if (s.cursor->fetchNext(&status, s.row.data()) == Firebird::IStatus::RESULT_OK)
    return s.hasRow = true;
  Close();
  return false;
}

void Statement::Close() noexcept {
  Impl& s = *impl_;
  // The flags are reset even without a cursor, so a pending singleton row is discarded too.
  s.hasRow = s.singletonPending = false;
  if (!s.cursor) return;
  api::QuietStatus status;
  s.cursor->close(&status);
  // A failed close (transaction already ended, connection lost) leaves the handle to us.
  if (status.Failed()) s.cursor->release();
  s.cursor = nullptr;
}

std::uint64_t Statement::AffectedRows() const {
  // Zero before the first prepare; otherwise the engine reports on the statement's last execution.
  if (!impl_->statement) return 0;
  api::Status status;
  return impl_->statement->getAffectedRecords(&status);
}

std::vector<std::string> Statement::ColumnNames() const {
  std::vector<std::string> names;
  for (const Column& column : impl_->columns) names.push_back(column.name);
  return names;
}

// Needs no current row, unlike the getters: the columns are known from prepare.
bool Statement::HasColumn(std::string_view name) const {
  return std::any_of(impl_->columns.begin(), impl_->columns.end(),
                     [&](const Column& c) { return MatchesKey(name, c.key); });
}

bool Statement::IsNull(std::string_view name) const {
  return impl_->NullAt(impl_->Current(name));
}

namespace {

// The message includes the scale, so NUMERIC(18,6) shows as integer/numeric with scale -6.
[[noreturn]] void WrongType(const Column& column, const char* getter) {
  throw std::invalid_argument(std::string(getter) + ": column " + column.name + " is " +
                              TypeName(column.type) +
                              (column.scale != 0 ? " with scale " + std::to_string(column.scale) : ""));
}

}  // namespace

std::string Statement::GetString(std::string_view name) const {
  const Column& c = impl_->Current(name);
  // NULL returns empty before any type check, so a NULL in a column of any type reads as empty.
  if (impl_->NullAt(c)) return {};
  switch (c.type) {
    case SQL_TEXT:
    case SQL_VARYING:
      return text::Cp932ToUtf8(impl_->RawText(c));
    case SQL_BLOB:
      return text::Cp932ToUtf8(GetBlob(name));
    case SQL_INT64:
      // Only whole integers are rendered, in decimal. Scaled numbers, dates and the rest fall
      // through to WrongType.
      if (c.scale == 0) return std::to_string(impl_->ScaledInt(c));
      break;
  }
  WrongType(c, "GetString");
}

std::string Statement::GetName(std::string_view name) const {
  const Column& c = impl_->Current(name);
  if (impl_->NullAt(c)) return {};
  // Only CHAR and VARCHAR get the replacing conversion. Other types go to GetString, so BLOB text
  // still fails on a byte that cannot be converted.
  if (c.type == SQL_TEXT || c.type == SQL_VARYING)
    return text::Cp932ToUtf8Replacing(impl_->RawText(c));
  return GetString(name);
}

std::int64_t Statement::GetInt64(std::string_view name) const {
  const Column& c = impl_->Current(name);
  // The type is checked before NULL, so a NULL in a column of the wrong type still throws.
  if (c.type != SQL_INT64 || c.scale != 0) WrongType(c, "GetInt64");
  return impl_->NullAt(c) ? 0 : impl_->ScaledInt(c);
}

int Statement::GetInt(std::string_view name) const {
  const std::int64_t value = GetInt64(name);
  // Checked on the 64-bit value: 3,000,000,000 throws instead of wrapping.
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
    throw std::out_of_range("GetInt: " + std::string(name) + " = " + std::to_string(value));
  return static_cast<int>(value);
}

Money Statement::GetMoney(std::string_view name) const {
  const Column& c = impl_->Current(name);
  // Scale 0 reads as whole yen and -4 as raw units. INTEGER 5 gives FromYen(5), and NUMERIC(9,2)
  // 12.34 gives FromRaw(123400).
  if (c.type != SQL_INT64 || (c.scale != 0 && c.scale != -4)) WrongType(c, "GetMoney");
  if (impl_->NullAt(c)) return Money();
  const std::int64_t value = impl_->ScaledInt(c);
  return c.scale == 0 ? Money::FromYen(value) : Money::FromRaw(value);
}

std::optional<year_month_day> Statement::GetDate(std::string_view name) const {
  const Column& c = impl_->Current(name);
  if (c.type != SQL_TYPE_DATE) WrongType(c, "GetDate");
  if (impl_->NullAt(c)) return std::nullopt;
  return DecodeDate(Load<ISC_DATE>(impl_->DataAt(c)));
}

std::optional<Timestamp> Statement::GetTimestamp(std::string_view name) const {
  const Column& c = impl_->Current(name);
  if (c.type != SQL_TIMESTAMP) WrongType(c, "GetTimestamp");
  if (impl_->NullAt(c)) return std::nullopt;
  return DecodeTimestamp(Load<ISC_TIMESTAMP>(impl_->DataAt(c)));
}

std::string Statement::GetBlob(std::string_view name) const {
  const Column& c = impl_->Current(name);
  if (c.type != SQL_BLOB) WrongType(c, "GetBlob");
  if (impl_->NullAt(c)) return {};
  // The column holds only the blob id; the bytes are read with the statement's attachment and
  // transaction.
  return blob::Read(impl_->attachment().Handle(), impl_->transaction.Handle(),
                    Load<ISC_QUAD>(impl_->DataAt(c)));
}

}  // namespace suirei::db::fb
