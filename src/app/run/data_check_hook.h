#pragma once
// The program's damage check of a user database, installed as the data module's OnDataCheck
// hook for the run: full validation of the file, and when it fails the warning and the marks in
// the data list and the information file.

namespace suirei::db {
class TDM;
}

namespace suirei::app {

// Set when the last check found the data damaged; shared data is then never sent back.
bool& DataBrokenFlag();

// Fills OnDataCheck with the check on `dm`; RemoveDataCheckHook empties it again.
void InstallDataCheckHook(db::TDM& dm);
void RemoveDataCheckHook();

}  // namespace suirei::app
