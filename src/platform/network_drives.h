#pragma once
// The network drives of this machine and their drive letters.
//
// A network drive is a mounted network file system (network_file_system.h) or a folder named
// in the override variable SUIREI_NETWORK_DRIVES (absolute folders separated by ':'; others
// are ignored). The override is for shares the mount table does not show as such: a folder
// this machine itself exports to the others, a bind mount, a file system of an unlisted type,
// and tests. A folder named there lies on a network drive whatever the kernel says.
//
// Each drive has a letter from D to Z, the key under which the shared-server lists keep its
// data areas. The drive table file (DriveTablePath()) records them, one drive a line:
//
//   D /mnt/office
//   E /srv/経理\040共有
//
// the letter, one space, the folder with space, tab, newline and backslash written as \040,
// \011, \012 and \134 (as in /etc/fstab); lines starting with '#' and empty lines are
// comments, blanks at the end of a line are left out, a lower-case letter is read as capital. A drive seen for the first time gets the first free letter and the file is
// rewritten then, and only then: under an exclusive lock on the file "<table>.lock" beside it,
// through a temporary file renamed into place, so concurrent programs never lose each other's
// letters and a reader sees the old or the new table whole. A letter stays with its folder
// also while the folder is not mounted, so that a drive that comes back finds its letter and
// two different drives never share one. Deleting a line frees its letter.
//
// A table that cannot be read or is not in this form, one that cannot be written when a letter
// must be added, and a new drive when D to Z are all given throw DriveTableError with a
// message for the user that names the file. Nothing is changed then.

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace suirei::platform {

class DriveTableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct NetworkDrive {
  char Letter = 0;
  std::filesystem::path Folder;
  friend bool operator==(const NetworkDrive&, const NetworkDrive&) = default;
};

inline constexpr char kFirstDriveLetter = 'D';
inline constexpr char kLastDriveLetter = 'Z';

// SUIREI_COMMON_APPDATA's folder (default /var/lib) + "/suirei/network-drives".
std::filesystem::path DriveTablePath();

// The override folders, each once, with symbolic links resolved where the folder exists.
std::vector<std::filesystem::path> OverrideNetworkFolders();
// The network mounts and the override folders, each once: the drives there are now.
std::vector<std::filesystem::path> CurrentNetworkFolders();

// The drive table file.
class NetworkDriveTable {
 public:
  explicit NetworkDriveTable(std::filesystem::path file) : file_(std::move(file)) {}

  // Every recorded drive, ordered by letter; nothing when there is no file yet.
  std::vector<NetworkDrive> Read() const;
  // Gives each of `folders` without a letter the first free one, in the given order, and
  // records them. Answers every recorded drive, ordered by letter.
  std::vector<NetworkDrive> Assign(const std::vector<std::filesystem::path>& folders);

  const std::filesystem::path& File() const { return file_; }

 private:
  void GiveLetters(std::vector<NetworkDrive>& drives,
                   const std::vector<std::filesystem::path>& folders) const;

  std::filesystem::path file_;
};

// The drives there are now with their letters, ordered by letter.
std::vector<NetworkDrive> NetworkDrives();
// The letter of the drive `folder` lies on: the recorded drive with the longest folder that
// contains it, mounted now or not, after recording the drives there are now that contain it
// (and only those); nothing when it lies on none.
std::optional<char> DriveLetterOf(const std::filesystem::path& folder);
// The folder recorded for a letter (either case); nothing when the letter is not given.
std::optional<std::filesystem::path> DriveFolder(char letter);

// The shared data area of a drive: its folder followed by ShareDir of AppInfo.ini ("\" taken
// as the separator).
std::filesystem::path SharedDataArea(const std::filesystem::path& driveFolder,
                                     std::string_view shareDir);
// The drives there are now whose shared data area exists, ordered by letter.
std::vector<NetworkDrive> DrivesWithSharedDataArea(std::string_view shareDir);
// "sv%.4d": the name of a numbered data area in a shared data area.
std::string ServerFolderName(int number);

// Whether `folder` lies on a network drive: on a network file system, or inside an override
// folder.
bool LiesOnNetworkDrive(const std::filesystem::path& folder);

}  // namespace suirei::platform
