#pragma once
// Names of this computer and of the logged-on user.

#include <string>

namespace suirei::platform {

// gethostname(), at most 200 characters; "PCNAME-ERROR" when it cannot be read.
std::string ComputerName();
// The name of this workstation among the others of an office (logon entries, share claims):
// SUIREI_TERMINAL_NAME when set (machines cloned with one host name, several installations on
// one machine), else ComputerName().
std::string TerminalName();
// The passwd entry of the real user id (USER / LOGNAME when there is none); empty when unknown.
std::string UserName();

}  // namespace suirei::platform
