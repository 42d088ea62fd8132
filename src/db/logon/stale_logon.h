#pragma once
// Logon entries that a program of this machine left behind when it died (power cut, kill -9):
// they keep the operator "logged on" for ever, so the same operator is refused on every other
// terminal. Only the caller knows that no program of this family runs on this machine, which
// is what makes the entries of this terminal stale.

#include <string>

namespace suirei::db {

class TDM;

// Deletes every logon entry of the terminal from the connected system database. A failure
// changes nothing: the logon that follows works as with the entries left.
void RemoveStaleLogonEntries(TDM& dm, const std::string& terminalName);

}  // namespace suirei::db
