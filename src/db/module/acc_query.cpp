/*
 * Chooses the transaction for a database name and turns any std::exception thrown while building a
 * statement into a nullptr result, so callers test the pointer rather than catch; CreateAccSql
 * only forwards to CreateAccQuery.
 */
#include "db/module/acc_query.h"

#include <exception>

#include "db/module/data_module.h"

namespace suirei::db {

fb::Transaction& AccTransaction(TDM& dm, std::string_view databaseName, bool snapshot) {
  // The match is exact and case-sensitive: only "ACCDEF" selects the system database, and any
  // other spelling goes to the user database.
  if (databaseName == kAccDefName) return dm.IBTransactionDEF;
  return snapshot ? dm.IBTransactionDATSS : dm.IBTransactionDAT;
}

std::unique_ptr<fb::Statement> CreateAccQuery(TDM& dm, std::string_view databaseName,
                                              bool snapshot, std::string_view sql) {
  try {
    return std::make_unique<fb::Statement>(AccTransaction(dm, databaseName, snapshot), sql);
  } catch (const std::exception&) {
    return nullptr;
  }
}

std::unique_ptr<fb::Statement> CreateAccSql(TDM& dm, std::string_view databaseName,
                                            bool snapshot, std::string_view sql) {
  return CreateAccQuery(dm, databaseName, snapshot, sql);
}

}  // namespace suirei::db
