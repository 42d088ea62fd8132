#pragma once
// The operator logon without its dialog: the checks of the OK button, the connection of the
// system database and the product's stored procedure LOGONUSERTEST, and the operator's record
// in the run-time record. The logon dialog of the wizard and the command line both call this.

#include <string>

namespace suirei::db {

class TDM;

struct TLogonRequest {
  int mode = 0;             // 0 standalone, 1 client/server (the section already loaded into Sys)
  std::string opCodeText;   // the operator code as typed
  std::string password;
  std::string terminalName;  // PCNAME of the logon entry
  std::string serverTempDir;  // ServerTempDir of AppInfo.ini
  // No other program of this family runs on this machine: the terminal's logon entries were
  // left by one that died, and are removed before the logon.
  bool removeStaleEntries = false;
};

enum class TLogonOutcome {
  LoggedOn,   // the dialog closes with OK
  Refused,    // a message was shown; the dialog stays open
  WrongCode,  // the code or password is wrong: as Refused, with the code to be typed again
  Failed,     // a message was shown; the dialog closes with Cancel and the program ends
};

// Runs the logon check. Every refusal tells the user why through the module's user port.
TLogonOutcome LogonOperator(TDM& dm, const TLogonRequest& request);

}  // namespace suirei::db
