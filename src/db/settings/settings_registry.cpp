/*
 * Reads and writes typed settings in three tables: ACCREG and MSD_HOUKOKU in the user database
 * under IBTransactionDAT, and SYSREG in the system database under IBTransactionDEF. Every
 * statement comes from CreateAccQuery by database name, and each operation wraps its statements in
 * its own TransactionScope. The getters insert the default row when an item is missing, so a read
 * can write. ACCREG and MSD_HOUKOKU errors propagate to the caller, while SYSREG calls report
 * through RunReported and fall back to the default.
 */
#include "db/settings/settings_registry.h"

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

#include "db/errors/err_fb_access.h"
#include "db/fb/fb_error.h"
#include "db/fb/statement.h"
#include "db/fb/transaction_scope.h"
#include "db/module/acc_query.h"
#include "db/module/data_module.h"
#include "db/settings/reg_value_text.h"

namespace suirei::db {
namespace {

constexpr std::string_view kAccDatName = "ACCDAT";

std::unique_ptr<fb::Statement> MakeStatement(TDM& dm, std::string_view database,
                                              std::string_view sql) {
  // A null statement becomes an exception carrying the SQL, so callers dereference without checks.
  auto statement = CreateAccQuery(dm, database, false, sql);
  if (!statement) throw std::runtime_error("cannot create a statement for " + std::string(sql));
  return statement;
}

// The stored text of ACCREG, inserting the default when the item is missing.
std::string GetOrCreateAccRegText(TDM& dm, const std::string& group, const std::string& item,
                                  const std::string& typeWord, const std::string& defaultText) {
  auto select = MakeStatement(
      dm, kAccDatName, "SELECT ATYPE,ATEXT FROM ACCREG WHERE AGROUP=:AGROUP AND ACODE=:ACODE ");
  select->Set("AGROUP", group);
  select->Set("ACODE", item);
  select->Execute();
  // Only the first row is read, and the select is closed before the text is returned.
  if (select->Fetch()) {
    std::string text = select->GetString("ATEXT");
    select->Close();
    return text;
  }
  // The default text is inserted and returned as given; any blank substitution happens later in
  // RegTextToValue.
  auto insert = MakeStatement(
      dm, kAccDatName,
      "INSERT INTO ACCREG(AGROUP,ACODE,ATYPE,ATEXT) VALUES(:AGROUP,:ACODE,:ATYPE,:ATEXT)");
  insert->Set("AGROUP", group);
  insert->Set("ACODE", item);
  insert->Set("ATYPE", typeWord);
  insert->Set("ATEXT", defaultText);
  insert->Execute();
  return defaultText;
}

std::string GetOrCreateSysRegText(TDM& dm, const std::string& item, const std::string& typeWord,
                                  int opCode, const std::string& defaultText) {
  auto select = MakeStatement(
      dm, kAccDefName, "SELECT STEXT FROM SYSREG WHERE OPCODE=:OPCODE AND SCODE=:SCODE ");
  select->Set("OPCODE", opCode);
  select->Set("SCODE", item);
  select->Execute();
  if (select->Fetch()) {
    std::string text = select->GetString("STEXT");
    select->Close();
    return text;
  }
  auto insert = MakeStatement(
      dm, kAccDefName,
      "INSERT INTO SYSREG(OPCODE,SCODE,STYPE,STEXT) VALUES(:OPCODE,:SCODE,:STYPE,:STEXT )");
  insert->Set("OPCODE", opCode);
  insert->Set("SCODE", item);
  insert->Set("STYPE", typeWord);
  insert->Set("STEXT", defaultText);
  insert->Execute();
  return defaultText;
}

// The SYSREG operations report instead of raising: a database error through the handler
// (which may recover a lost connection), anything else with its text as the detail. The
// transaction is rolled back afterwards when this call started it.
template <typename Work>
bool RunReported(TDM& dm, const std::string& context, const std::string& message, Work work) {
  // Held in an optional so that a failure while opening the scope reaches the catch with no scope
  // to roll back.
  std::optional<fb::TransactionScope> scope;
  try {
    scope.emplace(dm.IBTransactionDEF);
    work();
    scope->Commit();
    return true;
  } catch (const fb::FbError& e) {
    ErrFbAccess(dm, e, context, message, true);
  } catch (const std::exception& e) {
    ShowErrorDetail(dm.User(), message, e.what(), MessageKind::Error);
  }
  // Reached only after a caught failure, once the report has been made.
  if (scope) scope->Rollback();
  return false;
}

}  // namespace

TRegValue GetAccReg(TDM& dm, const std::string& group, const std::string& item,
                    const std::string& typeWord, const std::string& defaultText) {
  // No handler here: a database or conversion error leaves this function and reaches the caller.
  fb::TransactionScope scope(dm.IBTransactionDAT);
  std::string text = GetOrCreateAccRegText(dm, group, item, typeWord, defaultText);
  scope.Commit();
  // The stored ATYPE is never read: the caller's type word alone decides how the text is parsed.
  return RegTextToValue(typeWord, std::move(text), TrueRule::kAnyCase);
}

void PutAccReg(TDM& dm, const std::string& group, const std::string& item,
               const std::string& typeWord, const TRegValue& value) {
  // Converted before the transaction opens, so a type mismatch throws std::invalid_argument before
  // any database work.
  const std::string text = RegValueToText(typeWord, value);
  fb::TransactionScope scope(dm.IBTransactionDAT);
  auto count = MakeStatement(dm, kAccDatName,
                             "SELECT COUNT(AGROUP) AS RECCNT FROM ACCREG "
                             "WHERE (AGROUP=:AGROUP) AND (ACODE=:ACODE)");
  count->Set("AGROUP", group);
  count->Set("ACODE", item);
  count->Execute();
  // The count and the write share one transaction. ATYPE is set only on insert, so an existing row
  // keeps its stored type word.
  const bool exists = count->Fetch() && count->GetInt64("RECCNT") > 0;
  count->Close();
  auto write = MakeStatement(dm, kAccDatName,
                             exists ? "UPDATE ACCREG SET ATEXT=:ATEXT "
                                      "WHERE AGROUP=:AGROUP AND ACODE=:ACODE"
                                    : "INSERT INTO ACCREG(AGROUP,ACODE,ATYPE,ATEXT) "
                                      "VALUES(:AGROUP,:ACODE,:ATYPE,:ATEXT)");
  write->Set("AGROUP", group);
  write->Set("ACODE", item);
  write->Set("ATEXT", text);
  if (!exists) write->Set("ATYPE", typeWord);
  write->Execute();
  scope.Commit();
}

void DeleteAccReg(TDM& dm, const std::string& group, const std::string& item) {
  fb::TransactionScope scope(dm.IBTransactionDAT);
  auto remove = MakeStatement(dm, kAccDatName,
                              "DELETE FROM ACCREG WHERE (AGROUP=:AGROUP) AND (ACODE=:ACODE)");
  remove->Set("AGROUP", group);
  remove->Set("ACODE", item);
  remove->Execute();
  scope.Commit();
}

TRegValue funcGetSysReg(TDM& dm, const std::string& item, const std::string& typeWord,
                        int opCode, const std::string& defaultText) {
  // Starts as the default, so a failed read returns the default parsed as the type. An empty
  // default becomes " " inside RegTextToValue.
  std::string text = defaultText;
  RunReported(dm, "TDM.funcGetSysReg", "システム共通変数の取得に失敗しました。", [&] {
    text = GetOrCreateSysRegText(dm, item, typeWord, opCode, defaultText);
  });
  return RegTextToValue(typeWord, std::move(text), TrueRule::kExactCase);
}

void funcPutSysReg(TDM& dm, const std::string& item, const std::string& typeWord, int opCode,
                   const TRegValue& value) {
  // Update only: a missing SYSREG item stays missing here until funcGetSysReg inserts it.
  RunReported(dm, "TDM.funcPutSysReg", "システム共通変数の保存に失敗しました。", [&] {
    auto update = MakeStatement(
        dm, kAccDefName, "UPDATE SYSREG SET STEXT=:STEXT WHERE OPCODE=:OPCODE AND SCODE=:SCODE ");
    // The conversion runs inside the work, so a type mismatch is reported as a message and returns
    // normally instead of throwing.
    update->Set("STEXT", RegValueToText(typeWord, value));
    update->Set("OPCODE", opCode);
    update->Set("SCODE", item);
    update->Execute();
  });
}

TRegValue funcGetSysReg(TDM& dm, const std::string& item, const std::string& typeWord,
                        const std::string& defaultText) {
  // These overloads use the logged-on operator's code from Sys().
  return funcGetSysReg(dm, item, typeWord, dm.Sys().OpCode, defaultText);
}

void funcPutSysReg(TDM& dm, const std::string& item, const std::string& typeWord,
                   const TRegValue& value) {
  funcPutSysReg(dm, item, typeWord, dm.Sys().OpCode, value);
}

// Ends only the transaction it started, like every other operation, so that a caller's
// unfinished work is never committed or rolled back from here.
std::string GetHoukokuValue(TDM& dm, const std::string& group, const std::string& code,
                            const std::string& typeText, const std::string& defaultText) {
  // Unlike the other getters, the text is returned untyped, and an empty default already becomes "
  // " here.
  std::string result = defaultText.empty() ? " " : defaultText;
  fb::TransactionScope scope(dm.IBTransactionDAT);
  auto select = MakeStatement(
      dm, kAccDatName,
      "SELECT MDTEXT1 FROM MSD_HOUKOKU WHERE MDGROUP=:MDGROUP AND MDCODE=:MDCODE ");
  select->Set("MDGROUP", group);
  select->Set("MDCODE", code);
  select->Execute();
  if (select->Fetch()) {
    // A stored empty MDTEXT1 keeps the default (or " ") as the result rather than returning "".
    if (std::string text = select->GetString("MDTEXT1"); !text.empty()) result = std::move(text);
    select->Close();
  } else {
    auto insert = MakeStatement(dm, kAccDatName,
                                "INSERT INTO MSD_HOUKOKU(MDGROUP,MDCODE,MDTYPE,MDTEXT1) "
                                "VALUES(:MDGROUP,:MDCODE,:MDTYPE,:MDTEXT1)");
    insert->Set("MDGROUP", group);
    insert->Set("MDCODE", code);
    insert->Set("MDTYPE", typeText);
    // The default is inserted as given, even when empty, while the caller receives " " in that
    // case.
    insert->Set("MDTEXT1", defaultText);
    insert->Execute();
  }
  scope.Commit();
  return result;
}

}  // namespace suirei::db
