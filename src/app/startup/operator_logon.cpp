#include "app/startup/operator_logon.h"

#include "app/startup/startup.h"
#include "db/module/data_module.h"

namespace suirei::app {

db::TLogonOutcome LogOnOperator(db::TDM& dm, const db::ConnectionIni& connection,
                                db::TLogonRequest request) {
  // The mode's section is loaded and the mode set before the logon check, which runs on the same
  // module. The mode is saved only after a logon, so a failed attempt keeps the remembered one.
  connection.LoadConnectionIni(request.mode, dm.Sys());
  dm.Sys().NetMode = request.mode;
  request.removeStaleEntries = !OtherProgramsRunning();  // this program holds its own mutex
  const db::TLogonOutcome outcome = db::LogonOperator(dm, request);
  if (outcome == db::TLogonOutcome::LoggedOn) connection.SaveConnectMode(request.mode);
  return outcome;
}

}  // namespace suirei::app
