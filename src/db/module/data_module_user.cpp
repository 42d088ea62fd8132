// Small reads of the user database: total-line names, the catalogue, entry counts, system
// account codes, the operator's rights; and the names of data types and code systems.
#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "db/errors/err_fb_access.h"
#include "db/fb/fb_error.h"
#include "db/fb/statement.h"
#include "db/fb/transaction_scope.h"
#include "db/module/data_module.h"

namespace suirei::db {
namespace {

// A column name that may be put into SQL text: letters, digits, "_" and "$".
bool IsPlainColumnName(const std::string& name) {
  // An empty name is refused as well. Anything with a space, quote or dot fails the check before
  // it is put into the SQL text.
  return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '$';
  });
}

const std::string kDataTypeRefusal =
    "このプログラムでは、該当のデータタイプを処理することが出来ません。";
const std::string kCodeTypeRefusal =
    "このプログラムでは、該当のコードタイプを処理することが出来ません。";

// Marked noreturn so the switch defaults below need no return. The message ends with the field and
// value, e.g. "(DataType=4)".
[[noreturn]] void Refuse(const std::string& text, const char* field, int value) {
  throw std::runtime_error(text + "(" + field + "=" + std::to_string(value) + ")");
}

}  // namespace

std::string TDM::fnGetAccTotalName(const std::string& groupKey, const std::string& column) {
  std::string name;
  try {
    fb::TransactionScope scope(IBTransactionDAT);
    // The check runs after the scope is opened, so a refused name is reported like a database
    // error and gives an empty name.
    if (!IsPlainColumnName(column))
      throw std::invalid_argument("ACCTOTALNAME has no column named \"" + column + "\"");
    fb::Statement select(IBTransactionDAT,
                         "SELECT " + column + " FROM ACCTOTALNAME WHERE KGROUP=:KGROUP");
    select.Set("KGROUP", groupKey);
    select.Execute();
    while (select.Fetch()) name = select.GetString(column);
    scope.Commit();
  } catch (const std::exception& e) {
    Report(e, "TDM.fnGetAccTotalName", "集計名称の取得に失敗しました。", true);
  }
  return name;
}

bool TDM::fnExistence_Table(const std::string& table) {
  try {
    fb::TransactionScope scope(IBTransactionDAT);
    fb::Statement count(IBTransactionDAT,
                        "SELECT Count(*) AS CNT FROM RDB$RELATION_FIELDS "
                        "WHERE RDB$RELATION_NAME=:Table_NAME");
    // Counts the table's rows in the column catalogue, so the name must be spelled as stored
    // there. A table with no columns counts as absent.
    count.Set("Table_NAME", table);
    count.Execute();
    const bool exists = count.Fetch() && count.GetInt64("CNT") > 0;
    count.Close();
    scope.Commit();
    return exists;
  } catch (const std::exception& e) {
    Report(e, "TDM.fnExistence_Table", "テーブルの存在情報の取得に失敗しました。", true);
  }
  return false;
}

bool TDM::fnExistence_Field(const std::string& table, const std::string& column) {
  try {
    fb::TransactionScope scope(IBTransactionDAT);
    fb::Statement count(IBTransactionDAT,
                        "SELECT count(*) AS CNT FROM RDB$RELATION_FIELDS WHERE "
                        "(RDB$RELATION_NAME=:TABLE_NAME) AND (RDB$FIELD_NAME=:FIELD_NAME )");
    count.Set("TABLE_NAME", table);
    count.Set("FIELD_NAME", column);
    count.Execute();
    const bool exists = count.Fetch() && count.GetInt64("CNT") > 0;
    count.Close();
    scope.Commit();
    return exists;
  } catch (const std::exception& e) {
    Report(e, "TDM.fnExistence_Field", "テーブル項目の存在情報の取得に失敗しました。", true);
  }
  return false;
}

std::int64_t TDM::GetYukouSiwakeCount(const std::string& facility) {
  try {
    fb::TransactionScope scope(IBTransactionDAT);
    fb::Statement sum(IBTransactionDAT,
                      facility.empty()
                          ? "SELECT SUM(SIWAKECOUNT) AS CNT FROM SISETUMST"
                          : "SELECT SUM(SIWAKECOUNT) AS CNT FROM SISETUMST WHERE SCODE=:SCODE");
    // An empty facility code sums over every facility.
    if (!facility.empty()) sum.Set("SCODE", facility);
    sum.Execute();
    const std::int64_t count = sum.Fetch() ? sum.GetInt64("CNT") : 0;
    sum.Close();
    scope.Commit();
    return count;
  } catch (const std::exception& e) {
    // Reported and then rethrown, so callers see the failure as an exception rather than as a
    // count of 0.
    Report(e, "TDM.GetYukouSiwakeCount", "", true);
    throw;
  }
}

std::int64_t TDM::GetUpDelSiwakeCount(const std::string& facility) {
  // Served from the per-facility cache once known. The empty key caches the all-facility count,
  // and nothing here ever clears an entry.
  if (const auto known = upDelSiwakeCounts_.find(facility); known != upDelSiwakeCounts_.end())
    return known->second;
  try {
    fb::TransactionScope scope(IBTransactionDAT);
    std::string sql =
        "SELECT COUNT(*) AS CNT FROM SIWAKE WHERE (DELFLG IN (1,2)) AND (TAISHAKU=1)";
    if (!facility.empty()) sql += " AND (SCODE=:SCODE)";
    fb::Statement count(IBTransactionDAT, sql);
    if (!facility.empty()) count.Set("SCODE", facility);
    count.Execute();
    const std::int64_t n = count.Fetch() ? count.GetInt64("CNT") : 0;
    count.Close();
    scope.Commit();
    // Stored only after a successful commit, so a failed query is retried on the next call.
    upDelSiwakeCounts_[facility] = n;
    return n;
  } catch (const std::exception& e) {
    Report(e, "TDM.GetUpDelSiwakeCount", "", true);
    throw;
  }
}

// Either part may throw, and no partial sum is returned.
std::int64_t TDM::GetSiwakeCount(const std::string& facility) {
  return GetYukouSiwakeCount(facility) + GetUpDelSiwakeCount(facility);
}

void TDM::SetSystemCode(const std::string& accountName, std::string& code,
                        std::string& userCode) {
  // Cleared first, so an unknown account name, or an error, leaves both outputs empty.
  code.clear();
  userCode.clear();
  try {
    fb::TransactionScope scope(IBTransactionDAT);
    fb::Statement select(IBTransactionDAT,
                         "SELECT A.KCODE,K.USERCODE FROM ACCDEF2 A "
                         "INNER JOIN KAMOKUMST K ON (A.KCODE=K.KCODE) WHERE A.KNAME=:NAME");
    select.Set("NAME", accountName);
    select.Execute();
    // Only the first matching row is used.
    if (select.Fetch()) {
      code = select.GetString("KCODE");
      userCode = select.GetString("USERCODE");
      select.Close();
    }
    scope.Commit();
  } catch (const std::exception& e) {
    Report(e, "TDM.SetSystemCode", "", true);
    throw;
  }
}

// No handler here: a database error reaches the caller unreported. A missing code gives an empty
// result.
std::string TDM::GetUserCode(const std::string& accountCode) {
  fb::TransactionScope scope(IBTransactionDAT);
  fb::Statement select(IBTransactionDAT, "SELECT USERCODE FROM KAMOKUMST WHERE KCODE=:KCODE");
  select.Set("KCODE", accountCode);
  select.Execute();
  std::string userCode;
  if (select.Fetch()) {
    userCode = select.GetString("USERCODE");
    select.Close();
  }
  scope.Commit();
  return userCode;
}

bool TDM::HasDataPermission() {
  // Operators with all-facility access or job level 9 skip the query altogether.
  if (sys_.AllFacilities == 1 || sys_.JobLevel == 9) return true;
  try {
    fb::TransactionScope scope(IBTransactionDAT);
    fb::Statement select(IBTransactionDAT,
                         "SELECT OD.OPCODE,OD.SCODE FROM OPDEFSISETU OD "
                         "INNER JOIN OPLICENSE OL ON (OD.OPCODE=OL.OPCODE) "
                         "WHERE OD.OPCODE=:OPCODE");
    select.Set("OPCODE", sys_.OpCode);
    select.Execute();
    // One facility row joined to a licence row for this operator is enough to grant access.
    const bool permitted = select.Fetch();
    select.Close();
    scope.Commit();
    return permitted;
  } catch (const std::exception&) {
    // No answer is no permission.
    return false;
  }
}

// True only for data type 3 combined with code type 1.
bool TDM::IsIryouLayout() const { return AccInfo.DATATYPE == 3 && AccInfo.CODETYPE == 1; }

std::string GetDataTypeName(int dataType) {
  switch (dataType) {
    case 1: return "法人";
    case 2: return "個人";
    case 3: return "医療法人";
    default: Refuse(kDataTypeRefusal, "DataType", dataType);
  }
}

// Checks the data/code-type pair, then names it. For example (2, 3, true) gives "個人／クリニック", (1, 1,
// true) gives "法人", and (1, 1, false) gives an empty string. An unsupported pair throws through
// Refuse.
std::string GetCodeTypeName(int dataType, int codeType, bool combine) {
  std::string name;
  switch (dataType) {
    case 1:
      // The corporation's refusal keeps the data-type wording.
      if (codeType != 1) Refuse(kDataTypeRefusal, "CodeType", codeType);
      break;
    case 3:
      if (codeType != 1) Refuse(kCodeTypeRefusal, "CodeType", codeType);
      break;
    case 2: {
      static const char* const kNames[] = {"一般", "不動産", "クリニック", "農業"};
      if (codeType < 1 || codeType > 4) Refuse(kCodeTypeRefusal, "CodeType", codeType);
      // Safe to index only because the range check above has already refused anything outside 1 to
      // 4.
      name = kNames[codeType - 1];
      break;
    }
    default:
      Refuse(kDataTypeRefusal, "DataType", dataType);
  }
  if (!combine) return name;
  const std::string typeName = GetDataTypeName(dataType);
  // Only personal data carries a code-type name, so the other types combine to the data-type name
  // alone.
  return name.empty() ? typeName : typeName + "／" + name;
}

}  // namespace suirei::db
