#pragma once
// What every command of the command line that works on the accounting data starts with, as the
// wizard starts: the instance mutex, AppInfo.ini and the version check, the start-up
// environment; then, on the data module, the operator's logon with the operator's settings and
// the era table, as at the first showing of the window.

#include <memory>
#include <optional>
#include <string>

#include "app/startup/startup.h"
#include "core/user_port.h"
#include "platform/named_mutex.h"

namespace suirei::db {
class TDM;
}

namespace suirei::app {

struct TCliStart {
  std::unique_ptr<platform::NamedMutex> mutex;  // held while the command runs
  std::unique_ptr<MainFormState> state;
};

// Nothing after telling the user why the program cannot start.
std::optional<TCliStart> StartCli(UserPort& user);

// Logs the operator on (client/server with `server`, else standalone), then reads the
// operator's settings and the era table. False after telling the user why not; the logon entry
// is then already removed.
bool LogOnCli(db::TDM& dm, const MainFormState& state, bool server,
              const std::string& operatorCode, const std::string& password);

}  // namespace suirei::app
