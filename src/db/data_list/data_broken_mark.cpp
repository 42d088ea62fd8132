/*
 * Records damage in two places, the data list row in the system database and the folder's
 * information file. Each attempt has its own try block, so a failure in one does not stop the
 * other.
 */
#include "db/data_list/data_broken_mark.h"

#include "db/data_list/data_infomation.h"
#include "db/fb/statement.h"
#include "db/fb/transaction_scope.h"
#include "db/module/data_module.h"

namespace suirei::db {

void MarkDataBroken(TDM& dm, const std::string& folder) {
  try {
    const TDataListKey key = dm.GetDataListKey(folder);
    // Without a positive REC there is no row to update, and only the information file is marked.
    if (key.REC > 0) {
      fb::TransactionScope scope(dm.IBTransactionDEF);
      // The group belongs to the key: row numbers repeat in every office group's list.
      fb::Statement update(dm.IBTransactionDEF,
                           key.ROWNO == 0
                               ? "UPDATE DATALIST SET DATA_STATUS=1 "
                                 "WHERE REC=:REC AND GROUPID=:GROUPID"
                               : "UPDATE CHILD_DATALIST SET DATA_STATUS=1 "
                                 "WHERE REC=:REC AND ROWNO=:ROWNO AND GROUPID=:GROUPID");
      update.Set("REC", key.REC);
      if (key.ROWNO != 0) update.Set("ROWNO", key.ROWNO);
      update.Set("GROUPID", dm.Sys().GroupId);
      update.Execute();
      scope.Commit();
    }
  } catch (const std::exception&) {
  }
  // SetStatus writes nothing outside standalone mode, so the file changes only there.
  try {
    TDataInfomation(dm).SetStatus(folder, kStatusBroken);
  } catch (const std::exception&) {
  }
}

}  // namespace suirei::db
