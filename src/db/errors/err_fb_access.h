#pragma once
// The database error handler and the error reports: every database failure is logged in the
// log folder ("ErrFbAccess.log" appended, "ErrFbAccess.txt" with the latest entry), shown to the
// user with the caller's message, and may end the run (internal consistency check) or lead to
// a reconnection after a network failure.

#include <exception>
#include <string>

#include "core/dates.h"
#include "core/sys_info.h"
#include "core/user_port.h"
#include "db/fb/fb_error.h"

namespace suirei::db {

class TDM;

// context: "TDM.fnAccDatConnected"; message: what the user is told; reconnect: recover the
// connections after 335544721.
void ErrFbAccess(TDM& dm, const fb::FbError& error, const std::string& context,
                 const std::string& message, bool reconnect);

// A failed list operation: a database error goes to ErrFbAccess (reconnecting after a network
// failure); any other error shows `message` with the error's text as detail, nothing when
// `message` is empty.
void ReportFailure(TDM& dm, const std::exception& error, const std::string& context,
                   const std::string& message);

// Message, then "\r\r[詳細情報]\r" and the detail when given; nothing when both are empty.
void ShowErrorDetail(UserPort& user, const std::string& message, const std::string& detail,
                     MessageKind kind);

// The computation's error report: an error box, then FB_ERROR.TXT (latest) and FB_ERROR.LOG
// (appended) in the module's error report folder.
void FbErrorReport(TDM& dm, const fb::FbError& error, const std::string& caption,
                   bool omitMessage);

// Cuts at the first "//", splits at "," and shows the pieces, each followed by "\r".
void ShowSplitMessage(UserPort& user, const std::string& text, MessageKind kind);

// The computer name for logs: in terminal-server mode the client's name ("ANONYMOUS" when
// empty), else this computer's name.
std::string GetPcName(const TSysInfo& sys, const std::string& terminalClientName = {});

// kind 2 "yy/mm/dd", 4 "yyyy/mm/dd", other "yyyy/mm/dd hh:nn"; the zero date gives "".
std::string FormatDateText(int kind, const Date& date, int hour = 0, int minute = 0);

}  // namespace suirei::db
