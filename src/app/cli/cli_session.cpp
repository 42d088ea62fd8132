/*
 * StartCli takes the instance mutex, builds the main form state from the executable's folder and
 * runs the start-up initialisation, stopping at the first step that fails. The mutex and the state
 * come back together in TCliStart, so the mutex lasts as long as the caller keeps the result.
 * LogOnCli then logs the operator on through the data module.
 */
#include "app/cli/cli_session.h"

#include "app/run/run_interrupt.h"
#include "app/startup/operator_logon.h"
#include "db/module/data_module.h"
#include "db/settings/connection_ini.h"
#include "platform/folders.h"

namespace suirei::app {

std::optional<TCliStart> StartCli(UserPort& user) {
  TCliStart start;
  start.mutex = TakeInstanceMutex(user);
  if (!start.mutex) return std::nullopt;
  start.state = CreateMainFormState({}, platform::ExecutableDir(), user);
  if (!start.state) return std::nullopt;
  if (!RunStartupInitialisation(start.state->appInfo, platform::ExecutableDir(),
                                start.state->environment, SysInfo(), user))
    return std::nullopt;
  return start;
}

bool LogOnCli(db::TDM& dm, const MainFormState& state, bool server,
              const std::string& operatorCode, const std::string& password) {
  db::TLogonRequest request;
  // 1 asks for the client/server logon, 0 for standalone.
  request.mode = server ? 1 : 0;
  request.opCodeText = operatorCode;
  request.password = password;
  request.terminalName = state.environment.terminalName;
  const db::ConnectionIni connection(state.environment.connectionIniPath);
  if (LogOnOperator(dm, connection, request) != db::TLogonOutcome::LoggedOn) return false;
  // When the system definitions cannot be read after a successful logon, cleanup mode begins and
  // the logon entry is removed, so a failed start leaves no operator logged on.
  if (!dm.fnGetSysDef()) {
    BeginCleanupAfterInterrupt();
    dm.DeleteLogonInfo();
    return false;
  }
  dm.LoadGengo();
  return true;
}

}  // namespace suirei::app
