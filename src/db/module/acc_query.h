#pragma once
// Ad-hoc statements of the settings, the list and the computation, bound to the module's
// connection and transaction by a database name: "ACCDEF" is the system database (on
// IBTransactionDEF), any other name the user database (on IBTransactionDAT, or on the
// snapshot IBTransactionDATSS when `snapshot` is set: one computation, one consistent view).
// The snapshot flag does nothing for the system database.
//
// Queries (with a result set) and plain statements are one statement class here, so
// CreateAccSql is CreateAccQuery under its other name.

#include <memory>
#include <string>
#include <string_view>

#include "db/fb/statement.h"
#include "db/fb/transaction.h"

namespace suirei::db {

class TDM;

inline constexpr std::string_view kAccDefName = "ACCDEF";

// The transaction a statement for `databaseName` runs on.
fb::Transaction& AccTransaction(TDM& dm, std::string_view databaseName, bool snapshot);

// A new statement owned by the caller; nullptr when it cannot be made (e.g. SQL whose
// parameters cannot be taken apart). Nothing is sent to the engine before it runs.
std::unique_ptr<fb::Statement> CreateAccQuery(TDM& dm, std::string_view databaseName,
                                              bool snapshot, std::string_view sql);
std::unique_ptr<fb::Statement> CreateAccSql(TDM& dm, std::string_view databaseName,
                                            bool snapshot, std::string_view sql);

}  // namespace suirei::db
