#pragma once
// One SQL statement on a transaction: prepared once, run as often as needed, with parameters
// bound by name and the columns of the current row read by name.
//
//   Statement st(transaction, "SELECT KCODE, ZAN FROM SP_X(:NENDO) WHERE KCODE >= :KCODE");
//   st.Set("NENDO", 2024);
//   st.Set("KCODE", "1000");
//   st.Execute();
//   while (st.Fetch()) use(st.GetString("KCODE"), st.GetMoney("ZAN"));
//
// Parameter values are kept by name and converted into the engine's message at Execute, so
// they may be set before the first Execute and stay set between runs. Names match
// case-insensitively, as unquoted SQL names do. Text is UTF-8 on this side and the
// connection's character set (SJIS_0208: CP932 bytes) on the engine's side; a text that CP932
// cannot hold throws text::ETextConversion naming the parameter before anything is sent. A
// CHAR column comes back as stored, blank-padded.
//
// Column types and their getters (a NULL reads as the empty or zero value, GetDate and
// GetTimestamp give std::nullopt):
//   CHAR, VARCHAR                     GetString
//   BLOB (text or binary)             GetBlob (bytes as stored), GetString (text, converted)
//   SMALLINT, INTEGER, BIGINT         GetInt, GetInt64, GetMoney (whole yen), GetString
//   NUMERIC/DECIMAL, 1 to 4 decimals  GetMoney, exact: the engine delivers them as 64-bit
//                                     integers in 1/10,000 (scale -4)
//   DATE                              GetDate
//   TIMESTAMP                         GetTimestamp
// A getter that does not fit the column's type throws std::invalid_argument, so no value is
// ever converted silently (e.g. NUMERIC(18,6) into money: round it in the SQL).
//
// How to add a column type:
//   1. statement.cpp, OutputFormat(): say in which form the engine is to deliver the type
//      (the message type, length and scale; the engine converts).
//   2. Add a getter here that refuses other column types (WrongType in statement.cpp) and
//      decodes the bytes at the column's offset in the row buffer.
//   3. For parameters: add a `Set` overload, an alternative of ParameterValue in
//      statement.cpp and its case in EncodeParameter().
//   4. Add a row to the round-trip table of tests/db/fb/statement_test.cpp.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/money.h"

namespace suirei::db::fb {

class Transaction;

// A Firebird TIMESTAMP: local time without zone, 1/10,000 s resolution.
using Timestamp = std::chrono::local_time<std::chrono::microseconds>;

// A statement belongs to one transaction (and through it to one attachment) and must not
// outlive it.
class Statement {
 public:
  // Nothing is sent before the first Execute (or Prepare): the transaction may be inactive.
  Statement(Transaction& transaction, std::string_view sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Parameters. An unknown name throws std::invalid_argument.
  void Set(std::string_view name, std::string_view utf8);
  void Set(std::string_view name, const char* utf8) { Set(name, std::string_view(utf8)); }
  void Set(std::string_view name, const std::string& utf8) { Set(name, std::string_view(utf8)); }
  void Set(std::string_view name, std::int64_t value);
  void Set(std::string_view name, int value) { Set(name, static_cast<std::int64_t>(value)); }
  void Set(std::string_view name, Money value);
  void Set(std::string_view name, std::chrono::year_month_day value);
  void Set(std::string_view name, Timestamp value);
  // Bytes for a BLOB parameter, written unchanged.
  void SetBlob(std::string_view name, std::string bytes);
  void SetNull(std::string_view name);

  // Sends the statement to the engine; done by the first Execute when not called. Prepares
  // again after the attachment has reconnected. The transaction must be active.
  void Prepare();
  // Runs the statement. A SELECT opens its result set: call Fetch() for each row. EXECUTE
  // PROCEDURE with output parameters yields one row, also through Fetch(). Every parameter
  // must have a value (std::logic_error otherwise).
  void Execute();
  // Moves to the next row; false (and the result set closed) after the last.
  bool Fetch();
  // Closes an open result set early. Never throws.
  void Close() noexcept;

  // Rows inserted, updated or deleted by the last Execute.
  std::uint64_t AffectedRows() const;

  // Columns. Names are the column aliases of the SELECT list. Reading needs a current row
  // (std::logic_error otherwise); an unknown name throws std::invalid_argument.
  std::vector<std::string> ColumnNames() const;
  bool HasColumn(std::string_view name) const;
  bool IsNull(std::string_view name) const;
  std::string GetString(std::string_view name) const;
  // A name to be shown (a company's, an account's): as GetString, but a byte that starts no
  // character becomes "〓" instead of failing the whole read.
  std::string GetName(std::string_view name) const;
  std::int64_t GetInt64(std::string_view name) const;
  int GetInt(std::string_view name) const;  // std::out_of_range beyond int
  Money GetMoney(std::string_view name) const;
  std::optional<std::chrono::year_month_day> GetDate(std::string_view name) const;
  std::optional<Timestamp> GetTimestamp(std::string_view name) const;
  std::string GetBlob(std::string_view name) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace suirei::db::fb
