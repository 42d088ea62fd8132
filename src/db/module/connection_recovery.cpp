#include "db/module/connection_recovery.h"

#include <string>

#include "db/errors/fatal_db_error.h"
#include "db/module/data_module.h"

namespace suirei::db {
namespace {

// A connection whose peer is gone may take several attempts before it lets go.
constexpr int kMaxForcedCloses = 5;

const std::string kNetworkLostMessage =
    "何らかの原因でネットワークが物理的に切断されている か "
    "Firebirdサービス(RDBMS)との通信が切断されました。" +
    std::string(kRestartNotice);

// True when the connection is closed afterwards.
bool ForceClosed(fb::Attachment& database) {
  for (int attempt = 0; attempt < kMaxForcedCloses && database.IsConnected(); ++attempt)
    database.ForceClose();
  return !database.IsConnected();
}

}  // namespace

void RecoverConnections(TDM& dm) {
  TSysInfo& sys = dm.Sys();
  bool failed = !ForceClosed(dm.IBDatabaseDEF) || !dm.fnAccDefConnected(sys.HostName, true);
  if (failed) EndUnusableRun(dm, kNetworkLostMessage);

  // A failed system database carries over to this step, so the user is told a second time;
  // the message itself announces that it may come more than once.
  const bool datClosed = ForceClosed(dm.IBDatabaseDAT);
  if (dm.HasUserDatabaseParams()) {
    if (!datClosed || !dm.fnAccDatConnected(sys.HostName, sys.DataDir, false)) failed = true;
  }
  if (failed) EndUnusableRun(dm, kNetworkLostMessage);
}

}  // namespace suirei::db
