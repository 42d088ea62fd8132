#pragma once
// Opening the chosen company data set as the wizard does after its data selection: the checks
// the selection makes before it accepts a folder (the folder holds the user database, the data
// is in a state this mode may open), then the user database opened and marked in use, its
// company record read, the operator's right and the data version checked, and its link settings
// text laid out as the working file. Each refusal tells the user why.

#include <filesystem>
#include <string>

namespace suirei::db {
class TDM;
}

namespace suirei::app {

// The oldest data version this program reads.
inline constexpr const char* kMinimumDataVersion = "8.0.0";

// What the status box tells a user whose data set is left "in use" by an abnormal end: the
// wizard's own way out (the data details dialog of the accounting product).
inline constexpr const char* kInUseAdviceOfTheWizard =
    "前回、異常終了した場合は情報ボタンを押してデータの状態をクリアして下さい。";

// How a user of the wizard clears a mark "in use" that the release could not clear.
inline constexpr const char* kClearAdviceOfTheWizard =
    "原因（ディスクの空き容量など）を取り除いてから、データ選択の情報ボタンを押してデータの状態をクリアして下さい。";

// The selection's checks of a folder; true when it may be selected. `inUseAdvice` follows the
// refusal of a data set in use.
bool AcceptDataFolder(db::TDM& dm, const std::string& folder,
                      const std::string& inUseAdvice = kInUseAdviceOfTheWizard);

struct TOpenedDataSet {
  bool selected = false;      // the data set is open and its company record read
  bool databaseOpen = false;  // the user database is open for the selected data (to release)
  bool chooseAgain = false;   // refused, and the user wants the selection dialog again
  std::string dataVersion;
};

// Opens the folder (already accepted) and loads its link settings into `workingFile`. Errors
// of the link settings load pass on after their message.
TOpenedDataSet OpenDataSet(db::TDM& dm, const std::string& folder,
                           const std::filesystem::path& workingFile);

}  // namespace suirei::app
