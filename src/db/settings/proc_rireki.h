#pragma once
// The process history of the open data set: an OPINF row in the user database for every
// sizeable window open right now, moved to the history by OPINF_DELETE with the closing state
// when the window closes. A row left behind by a window that never closed (a killed run) is
// closed as "エラー終了" when the same window opens again.

#include <string>

namespace suirei::db {

class TDM;

// Clears a stale entry of the window and enters it as opened now from this terminal. Without an
// open user database there is no history to keep: nothing happens. A database error is logged
// ("TBSDI.PutProcRirekiInfo") and answers false.
bool OpenProcRireki(TDM& dm, const std::string& jobName);
// Closes the window's entry as "正常終了"; errors as above.
bool CloseProcRireki(TDM& dm, const std::string& jobName);

}  // namespace suirei::db
