#pragma once
// Which workstation has taken a data set kept on the shared server. The share marks of the
// information files (what the accounting product reads) are read and written without a lock,
// so two workstations that start together could both read "free" and both take the copy, and
// the later give-back would erase the earlier one's work. The claim decides instead: a file in
// the shared folder, created exclusively (a hard link, or O_EXCL where the file system has no
// links: both are atomic on the network file systems a shared area lives on), taken before any
// copy and removed only once the copy given back has landed.
//
// A claim belongs to a workstation, not to a process: a workstation runs one program of this
// family at a time (the instance mutex), so a claim of its own that it finds was left by a run
// that ended (killed, or a give-back that failed) is its own to go on with. A claim of another
// workstation is cleared only by a person, with `suirei-rendo-cli release` on the shared folder.

#include <filesystem>
#include <optional>
#include <string>

namespace suirei::db {

// Who holds a claim, as the claim file records it (key=value lines, UTF-8).
struct TShareClaimHolder {
  std::string workstation;  // the terminal name
  int opCode = 0;           // composite operator code
  std::string opName;
  std::string user;  // the account that ran the program
  long pid = 0;
  std::string since;  // local time of the taking, "yyyy/mm/dd hh:mm:ss"
};

// The claim file's name inside the shared folder: no data set file ("ldacc.*") and no folder,
// so copies and member listings never see it.
inline constexpr const char* kShareClaimFile = ".suirei-share-claim";

// The claim of `sharedFolder`, if there is one; an unreadable file counts as held by nobody
// known (empty workstation).
std::optional<TShareClaimHolder> ReadShareClaim(const std::filesystem::path& sharedFolder);

// Takes the claim of `sharedFolder` for `me`. True when taken (also when it was `me`'s own
// already); false when another workstation holds it, whose claim then goes to `holder`. Throws
// std::system_error when the folder cannot be written (gone, no permission).
bool TakeShareClaim(const std::filesystem::path& sharedFolder, const TShareClaimHolder& me,
                    TShareClaimHolder& holder);

// Removes the claim when it is `workstation`'s; another's is left as it is.
void DropShareClaim(const std::filesystem::path& sharedFolder, const std::string& workstation);

// Removes whatever claim there is (the release command, after the user agreed).
void ClearShareClaim(const std::filesystem::path& sharedFolder);

}  // namespace suirei::db
