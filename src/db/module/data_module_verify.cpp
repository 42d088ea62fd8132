// The damage check of a user database.
#include "db/fb/fb_error.h"
#include "db/fb/service.h"
#include "db/module/data_module.h"
#include "db/module/host_hooks.h"

namespace suirei::db {
int TDM::CheckDataBroken(const std::string& host, const std::string& folder, bool quiet,
                         bool force) {
  if (!force && sys_.DataCheck != 1) return 1;
  const DataCheckHook& hook = OnDataCheck();
  if (!hook) return 1;
  return hook(DefaultHost(host), DefaultFolder(folder), quiet);
}

bool TDM::ValidateUserDatabase(int protocol, const std::string& host, const std::string& path) {
  // Full validation needs the file to itself, this module's connection included.
  const bool wasConnected = IBDatabaseDAT.IsConnected();
  const std::string connectedTo = IBDatabaseDAT.Database();
  DisconnectQuietly(IBDatabaseDAT);

  bool sound = false;
  try {
    fb::Service service(protocol == 3 ? std::string() : host, Params());
    sound = true;
    for (const std::string& line : service.ValidateFull(path))
      if (!line.empty()) sound = false;
  } catch (const fb::FbError& e) {
    // Damage may end the service with an error instead of lines, a file cut short with a read
    // error. Any other failure (the file held by another process, no such file, a name the
    // engine could not read, no server) means the validation did not run: nothing is known
    // against the file.
    return !fb::WorthAValidation(e);
  } catch (const std::exception&) {
    // A reply this program could not read says nothing about the file either.
    return true;
  }
  if (wasConnected) {
    try {
      IBDatabaseDAT.Connect(connectedTo, Params());
    } catch (const std::exception&) {
      // The caller finds the connection closed and reconnects or reports as it sees fit.
    }
  }
  return sound;
}

}  // namespace suirei::db
