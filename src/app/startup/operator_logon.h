#pragma once
// The logon as both the logon dialog and the command line run it: the connection settings of
// the chosen mode, the logon check, and the mode remembered for the next start.

#include "db/logon/logon.h"
#include "db/settings/connection_ini.h"

namespace suirei::app {

// Reads the section of request.mode into the module's run-time record and sets the mode, runs
// the logon check and, after a logon, stores the mode as the last one chosen. Stale logon
// entries of this terminal are removed when no other program of the family runs. Throws
// text::EIniFileError when the settings file cannot be read or written.
db::TLogonOutcome LogOnOperator(db::TDM& dm, const db::ConnectionIni& connection,
                                db::TLogonRequest request);

}  // namespace suirei::app
