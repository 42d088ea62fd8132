#pragma once
// Marks a data set found damaged: its data list row (DATA_STATUS 1) and its information file
// (status 10). The program's damage-check hook (OnDataCheck) calls this after a failed
// validation.

#include <string>

namespace suirei::db {

class TDM;

// `folder` is the data folder. Errors are ignored: the damage has been found either way, and
// the user is told by the hook.
void MarkDataBroken(TDM& dm, const std::string& folder);

}  // namespace suirei::db
