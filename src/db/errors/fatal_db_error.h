#pragma once
// The end of a run whose database work can no longer be trusted: the run is marked unusable
// (TSysInfo::FatalDbError, after which the error handler stays silent), the user is told to
// restart, and the program is asked to terminate (core/termination.h).

#include <string>
#include <string_view>

namespace suirei::db {

class TDM;

// Closes every message that ends the run.
inline constexpr std::string_view kRestartNotice =
    "\r\r[OK]ボタンを押すとアプリケーションの終了処理に入ります。"
    "（[OK]後、何回かメッセージが表示される場合があります）\r"
    "アプリケーションが終了しましたら再起動して下さい。\r";

// Marks the run unusable, shows `message` as an error box (with the note on shared data in
// standalone operation) and requests termination.
void EndUnusableRun(TDM& dm, const std::string& message);

}  // namespace suirei::db
