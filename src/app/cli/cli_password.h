#pragma once
// The operator's password for the command line, never taken from the command line itself:
// the first line of --password-file, else SUIREI_RENDO_PASSWORD, else asked on the terminal
// without echo. Without any of them (standard input not a terminal) the password is empty.

#include <optional>
#include <string>

#include "core/user_port.h"

namespace suirei::app {

// The password, or nothing after telling the user why it could not be read.
std::optional<std::string> ReadCliPassword(const std::string& passwordFile, UserPort& user);

}  // namespace suirei::app
