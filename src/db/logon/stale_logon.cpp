/*
 * Deletes the terminal's logon entries inside a transaction scope and drops any exception, so a
 * failure leaves the logon to go on unchanged. Inside a caller's active transaction, the commit is
 * left to the caller.
 */
#include "db/logon/stale_logon.h"

#include "db/fb/statement.h"
#include "db/fb/transaction_scope.h"
#include "db/module/data_module.h"

namespace suirei::db {

void RemoveStaleLogonEntries(TDM& dm, const std::string& terminalName) {
  try {
    fb::TransactionScope scope(dm.IBTransactionDEF);
    fb::Statement del(dm.IBTransactionDEF, "DELETE FROM LOGONUSERLIST WHERE PCNAME=:PCNAME");
    del.Set("PCNAME", terminalName);
    del.Execute();
    scope.Commit();
  } catch (const std::exception&) {
  }
}

}  // namespace suirei::db
