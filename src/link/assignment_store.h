#pragma once
// Where the overview statement's assignments live in the data set: the link settings text (blob
// XSTR7 of SISETUMST row " ", worked on as a file during a run) and the table GAIKYOSYO_ITEM,
// which the accounting product maintains and which this program writes only when it moves the
// older assignments of the link settings text into it (Migrate).
//
// In memory the rows of one block are entries "ITEMNO=KCODE\tHCODE".
#include <filesystem>
#include <string>
#include <vector>

namespace suirei::db {
class TDM;
}

namespace suirei::link {

inline constexpr int kFormVer = 1;

// Replaces the working file with the stored text (empty when there is no row or no text).
void LoadLinkSettingsText(db::TDM& dm, const std::filesystem::path& workingFile);
// Stores the working file's bytes unchanged. A missing row is left missing.
void SaveLinkSettingsText(db::TDM& dm, const std::filesystem::path& workingFile);

// The rows of FORMVER 1: block 7 into `mainEntries`, block 17 into `monthlyEntries`.
void ReadItemRows(db::TDM& dm, std::vector<std::string>& mainEntries,
                  std::vector<std::string>& monthlyEntries);

// Replaces the rows of one item by the entries of `entries` named `itemNo`, in one transaction:
// the old rows go only together with the new ones being written. Entries naming an account or
// auxiliary account that the data set does not have are skipped (the table could not hold
// them). 1 when written; 0 for an empty item number, or after a failure when the call owned the
// transaction (rolled back, the old rows kept). Inside a caller's transaction a failure is
// passed on, so that the caller can undo the whole of its work.
int WriteItemRows(db::TDM& dm, int block, const std::string& itemNo,
                  const std::vector<std::string>& entries);

// Moves the assignments of the working file into GAIKYOSYO_ITEM, once per data set (IKOUZUMI).
// Items "010" and "210" take the accounts the product's own rules give them. The replacement
// of the rows is one transaction: a failure leaves the table as it was and IKOUZUMI at 0, and is
// passed on.
void Migrate(db::TDM& dm, const std::filesystem::path& workingFile);

}  // namespace suirei::link
