#pragma once
// Recovery of the module's connections after a network failure (335544721): each connection is
// closed by force (the failed operation may still hold it on the call stack) and opened again.
// When that fails the run ends (fatal_db_error.h).

namespace suirei::db {

class TDM;

// The user database is reconnected only when a data set is open (it has connection
// parameters), even if its connection is already gone.
void RecoverConnections(TDM& dm);

}  // namespace suirei::db
