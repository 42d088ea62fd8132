/*
 * Records windows opening and closing in OPINF of the user database through IBTransactionDAT. Each
 * public call returns false at once when the user database is not connected. Otherwise it runs in
 * its own transaction and reports failures under one context. Both paths call OPINF_DELETE with a
 * state word. Opening first closes any leftover entry of the same operator and job as an error
 * end, then inserts a new row stamped with the server's CURRENT_TIMESTAMP and this terminal's
 * name.
 */
#include "db/settings/proc_rireki.h"

#include "db/errors/err_fb_access.h"
#include "db/fb/statement.h"
#include "db/fb/transaction_scope.h"
#include "db/module/data_module.h"

namespace suirei::db {
namespace {

constexpr const char* kContext = "TBSDI.PutProcRirekiInfo";

// Shared by both calls. It works in the caller's open transaction and does not commit, so the
// close and the insert commit together.
void CloseEntry(TDM& dm, const std::string& jobName, const char* state) {
  fb::Statement close(dm.IBTransactionDAT,
                      "EXECUTE PROCEDURE OPINF_DELETE(:OPCODE, :JOBNAME, :STATE)");
  close.Set("OPCODE", dm.Sys().OpCode);
  close.Set("JOBNAME", jobName);
  close.Set("STATE", state);
  close.Execute();
}

}  // namespace

bool OpenProcRireki(TDM& dm, const std::string& jobName) {
  if (!dm.IBDatabaseDAT.IsConnected()) return false;
  try {
    fb::TransactionScope scope(dm.IBTransactionDAT);
    CloseEntry(dm, jobName, "エラー終了");
    fb::Statement insert(dm.IBTransactionDAT,
                         "INSERT INTO OPINF (OPCODE, JOBNAME, PCNAME, OPENTIME) "
                         "VALUES (:OPCODE, :JOBNAME, :PCNAME, CURRENT_TIMESTAMP)");
    insert.Set("OPCODE", dm.Sys().OpCode);
    insert.Set("JOBNAME", jobName);
    insert.Set("PCNAME", GetPcName(dm.Sys()));
    insert.Execute();
    scope.Commit();
    return true;
  } catch (const std::exception& error) {
    ReportFailure(dm, error, kContext, "");
  }
  return false;
}

bool CloseProcRireki(TDM& dm, const std::string& jobName) {
  if (!dm.IBDatabaseDAT.IsConnected()) return false;
  try {
    fb::TransactionScope scope(dm.IBTransactionDAT);
    CloseEntry(dm, jobName, "正常終了");
    scope.Commit();
    return true;
  } catch (const std::exception& error) {
    ReportFailure(dm, error, kContext, "");
  }
  return false;
}

}  // namespace suirei::db
