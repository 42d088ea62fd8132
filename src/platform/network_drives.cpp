/*
 * Keeps a table file that gives each network folder a lasting drive letter from kFirstDriveLetter
 * to kLastDriveLetter, so a folder finds the same letter on every run. The folders come from the
 * mount table's network mounts plus SUIREI_NETWORK_DRIVES. NetworkDriveTable::Read only parses the
 * file. Assign reads without a lock, and only when some folder is unrecorded does it take the
 * writers' lock, read again, give the lowest free letters and rewrite the whole file. Folders that
 * are no longer mounted keep their lines and letters. Failures surface as DriveTableError with a
 * message for the user that names the table.
 */
#include "platform/network_drives.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/folders.h"
#include "platform/network_file_system.h"
#include "text/replace_file.h"
#include "text/system_reason.h"

namespace suirei::platform {
namespace fs = std::filesystem;

namespace {

// Written at the top of every rewrite; FormatTable emits only this header and the drive lines, so
// comments a user added to the file are not kept.
constexpr const char* kTableHeader =
    "# Network drives of this machine and their drive letters (suirei-rendo).\n"
    "# One drive a line: the letter (D to Z), a space, the folder; space, tab, newline and\n"
    "# backslash in the folder are written \\040, \\011, \\012 and \\134, as in /etc/fstab.\n"
    "# A letter stays with its folder also while it is not mounted; delete a line to free it.\n";

std::string TableName(const fs::path& file) {
  return "ネットワークドライブの割り当て表 " + file.string();
}

// `line` counts every newline-separated line from 1, comments and blank lines included, so it
// matches the line numbers an editor shows.
[[noreturn]] void ThrowCorrupt(const fs::path& file, int line, const std::string& reason) {
  throw DriveTableError(TableName(file) + " の " + std::to_string(line) +
                        " 行目が読み取れません (" + reason +
                        ")。\r表を直すか、その行を削除して下さい。");
}

[[noreturn]] void ThrowUnwritable(const fs::path& file, const std::string& reason) {
  throw DriveTableError(TableName(file) + " に書き込めません: " + reason +
                        "。\rこのファイルとそのフォルダに書き込めるようにして下さい。");
}

// When fs::absolute fails, the path is returned as given.
fs::path Absolute(const fs::path& path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec);
  return ec ? path : absolute;
}

// Links resolved as far as the folder exists, so that a link to a drive and the drive are one.
fs::path RealOrNormal(const fs::path& path) {
  std::error_code ec;
  fs::path real = fs::weakly_canonical(path, ec);
  return ec ? NormalFolder(path) : NormalFolder(real);
}

// Only ASCII letters are mapped, so a line beginning "e /mnt/x" is read as drive E.
char UpperLetter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsDriveLetter(char c) { return c >= kFirstDriveLetter && c <= kLastDriveLetter; }

// The file's bytes; nothing when it does not exist.
std::optional<std::string> ReadTableFile(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  // A missing table, or a path through something that is not a folder, means no table yet; callers
  // treat it as empty. Any other failure, such as a permission error, throws.
  if (fd < 0 && (errno == ENOENT || errno == ENOTDIR)) return std::nullopt;
  std::string text;
  int error = fd < 0 ? errno : 0;
  struct stat st {};
  // A folder standing where the table should be is reported as EISDIR before any read.
  if (error == 0 && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) error = EISDIR;
  char buffer[4096];
  // Reads until end of file (0 bytes) or an error; EINTR is retried.
  while (error == 0) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) error = errno;
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  if (fd >= 0) ::close(fd);
  // The descriptor is closed before the throw, so it is not leaked.
  if (error != 0)
    throw DriveTableError(TableName(file) + " を読み込めません: " + text::SystemReason(error) + "。");
  return text;
}

void SortByLetter(std::vector<NetworkDrive>& drives) {
  std::sort(drives.begin(), drives.end(),
            [](const NetworkDrive& a, const NetworkDrive& b) { return a.Letter < b.Letter; });
}

std::vector<NetworkDrive> ParseTable(const fs::path& file, std::string_view text) {
  std::vector<NetworkDrive> drives;
  for (int number = 1; !text.empty(); ++number) {
    // A last line without '\n': find gives npos, so end becomes the text's size, and remove_prefix
    // empties the text, which ends the loop.
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    // Blanks at the end can only come from an editor: the table writes a folder's own as \040.
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
      line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    const char letter = UpperLetter(line.front());
    // "D /" is the shortest valid line: a letter, one space, then a folder that must be absolute.
    if (line.size() < 3 || line[1] != ' ' || !IsDriveLetter(letter))
      ThrowCorrupt(file, number, "ドライブ文字 D～Z、空白、フォルダの形ではありません");
    const fs::path folder(UnescapeMountField(line.substr(2)));
    if (!folder.is_absolute()) ThrowCorrupt(file, number, "フォルダが絶対パスではありません");
    // Both the letter and the normalized folder must be unique; a duplicate of either stops the
    // read rather than letting a later line win.
    for (const auto& drive : drives) {
      if (drive.Letter == letter)
        ThrowCorrupt(file, number, std::string("ドライブ文字 ") + letter + " が二度あります");
      if (drive.Folder == NormalFolder(folder))
        ThrowCorrupt(file, number, "フォルダ " + folder.string() + " が二度あります");
    }
    drives.push_back({letter, NormalFolder(folder)});
  }
  // Sorting here keeps the rewritten file in letter order, whatever the order of the lines read.
  SortByLetter(drives);
  return drives;
}

// Escaping the folder keeps a space, tab or newline in it from splitting the line or being trimmed
// as a trailing blank by ParseTable.
std::string FormatTable(const std::vector<NetworkDrive>& drives) {
  std::string text = kTableHeader;
  for (const auto& drive : drives)
    text += std::string(1, drive.Letter) + " " + EscapeMountField(drive.Folder.native()) + "\n";
  return text;
}

bool IsRecorded(const std::vector<NetworkDrive>& drives, const fs::path& folder) {
  return std::any_of(drives.begin(), drives.end(),
                     [&](const NetworkDrive& d) { return d.Folder == folder; });
}

// Normalized folders not yet in the table, each once, in the given order; GiveLetters hands out
// letters in this order.
std::vector<fs::path> Unrecorded(const std::vector<NetworkDrive>& drives,
                                 const std::vector<fs::path>& folders) {
  std::vector<fs::path> missing;
  for (const auto& folder : folders) {
    const fs::path normal = NormalFolder(folder);
    if (!IsRecorded(drives, normal) &&
        std::find(missing.begin(), missing.end(), normal) == missing.end())
      missing.push_back(normal);
  }
  return missing;
}

// Holds the exclusive lock of the table's writers for its lifetime.
class WriterLock {
 public:
  // Writers queue on a flock of "<table>.lock" beside the table; Read takes no lock. The parent
  // folder is created first, since the lock file lives in it.
  explicit WriterLock(const fs::path& table) {
    std::error_code ec;
    fs::create_directories(table.parent_path(), ec);
    if (ec) ThrowUnwritable(table, text::SystemReason(ec));
    const fs::path lock = table.string() + ".lock";
    // O_NOFOLLOW makes the open fail when a symbolic link stands in place of the lock file.
    fd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    // Another user's lock file may be locked through a descriptor that only reads it.
    if (fd_ < 0 && errno == EACCES) fd_ = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd_ < 0) ThrowUnwritable(table, lock.string() + ": " + text::SystemReason(errno));
    int result;
    // Blocks until the other writer closes its lock file; EINTR is retried.
    do result = ::flock(fd_, LOCK_EX);
    while (result != 0 && errno == EINTR);
    // The constructor throws here, so the destructor will not run; the descriptor is closed by
    // hand.
    if (result != 0) {
      const int error = errno;
      ::close(fd_);
      ThrowUnwritable(table, lock.string() + ": " + text::SystemReason(error));
    }
  }
  ~WriterLock() { ::close(fd_); }
  WriterLock(const WriterLock&) = delete;
  WriterLock& operator=(const WriterLock&) = delete;

 private:
  int fd_ = -1;
};

// Among the drives for which LiesInside holds, the one with the longest folder wins: with D at
// /mnt/a and E at /mnt/a/b, the folder /mnt/a/b/c gets E.
std::optional<NetworkDrive> DriveOf(const fs::path& folder,
                                    const std::vector<NetworkDrive>& drives) {
  std::optional<NetworkDrive> found;
  for (const auto& drive : drives)
    if (LiesInside(folder, drive.Folder) &&
        (!found || drive.Folder.native().size() > found->Folder.native().size()))
      found = drive;
  return found;
}

}  // namespace

// With the default CommonAppDataDir this is /var/lib/suirei/network-drives.
fs::path DriveTablePath() { return CommonAppDataDir() / "suirei" / "network-drives"; }

// The variable is a colon-separated list; empty and relative entries are skipped, and each kept
// one is resolved and listed once. "/a::rel:/a" gives just /a.
std::vector<fs::path> OverrideNetworkFolders() {
  std::vector<fs::path> folders;
  const char* value = std::getenv("SUIREI_NETWORK_DRIVES");
  std::string_view rest = value == nullptr ? "" : value;
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find(':'), rest.size());
    const fs::path folder(std::string(rest.substr(0, end)));
    rest.remove_prefix(std::min(end + 1, rest.size()));
    if (!folder.is_absolute()) continue;
    const fs::path real = RealOrNormal(folder);
    if (std::find(folders.begin(), folders.end(), real) == folders.end()) folders.push_back(real);
  }
  return folders;
}

// The mount table's network mount points come first; override folders are appended when not
// already present.
std::vector<fs::path> CurrentNetworkFolders() {
  std::vector<fs::path> folders = NetworkMountPoints(ReadMountTable());
  for (const auto& folder : OverrideNetworkFolders())
    if (std::find(folders.begin(), folders.end(), folder) == folders.end())
      folders.push_back(folder);
  return folders;
}

std::vector<NetworkDrive> NetworkDriveTable::Read() const {
  const auto text = ReadTableFile(file_);
  return text ? ParseTable(file_, *text) : std::vector<NetworkDrive>{};
}

std::vector<NetworkDrive> NetworkDriveTable::Assign(const std::vector<fs::path>& folders) {
  std::vector<NetworkDrive> drives = Read();
  // The common case, every folder already recorded, reads without locking and writes nothing.
  if (Unrecorded(drives, folders).empty()) return drives;
  WriterLock lock(file_);
  // Another process may have written between the first read and taking the lock; recording again
  // from the stale read would give a second letter to its folders.
  drives = Read();  // another writer may have given letters since
  const auto missing = Unrecorded(drives, folders);
  if (missing.empty()) return drives;
  // Recorded entries, also those absent from `folders`, keep their letters; only the missing
  // folders get new ones.
  GiveLetters(drives, missing);
  try {
    text::ReplaceFileContents(file_, FormatTable(drives), text::LinkPolicy::Refuse);
  } catch (const std::system_error& error) {
    // A failure to write becomes a DriveTableError naming the table, like the other table errors.
    ThrowUnwritable(file_, text::SystemReason(error.code()));
  }
  return drives;
}

// Each folder takes the lowest free letter in turn: with D and F taken, two new folders get E and
// G. `next` never moves back, since letters only become taken. When the letters run out this
// throws, and Assign writes nothing because the exception leaves before ReplaceFileContents.
void NetworkDriveTable::GiveLetters(std::vector<NetworkDrive>& drives,
                                    const std::vector<fs::path>& folders) const {
  auto taken = [&](char c) {
    return std::any_of(drives.begin(), drives.end(),
                       [c](const NetworkDrive& d) { return d.Letter == c; });
  };
  char next = kFirstDriveLetter;
  for (const auto& folder : folders) {
    while (next <= kLastDriveLetter && taken(next)) ++next;
    if (next > kLastDriveLetter)
      throw DriveTableError(
          "ネットワークドライブ " + folder.string() +
          " に割り当てるドライブ文字がありません (D～Z はすべて割り当て済みです)。\r" +
          TableName(file_) + " から使わなくなったドライブの行を削除して下さい。");
    drives.push_back({next, folder});
  }
  SortByLetter(drives);
}

// Every current folder is recorded first, then only the table entries whose folder is present now
// are returned; unmounted ones stay in the file.
std::vector<NetworkDrive> NetworkDrives() {
  const auto current = CurrentNetworkFolders();
  NetworkDriveTable table(DriveTablePath());
  std::vector<NetworkDrive> drives;
  for (const auto& drive : table.Assign(current))
    if (std::find(current.begin(), current.end(), drive.Folder) != current.end())
      drives.push_back(drive);
  return drives;
}

// Only the drives that contain the folder need a letter to answer: a new drive elsewhere that
// cannot be recorded does not stop the question.
std::optional<char> DriveLetterOf(const fs::path& folder) {
  // Both the path as given and its link-resolved form are tried, so a folder reached through a
  // link to a drive still finds that drive.
  const fs::path absolute = NormalFolder(Absolute(folder));
  const fs::path real = RealOrNormal(absolute);
  std::vector<fs::path> containing;
  for (const auto& drive : CurrentNetworkFolders())
    if (LiesInside(absolute, drive) || LiesInside(real, drive)) containing.push_back(drive);
  // With no containing drive the list is empty and Assign only reads.
  const auto drives = NetworkDriveTable(DriveTablePath()).Assign(containing);
  auto drive = DriveOf(absolute, drives);
  if (!drive) drive = DriveOf(real, drives);
  return drive ? std::optional<char>(drive->Letter) : std::nullopt;
}

// Reads only and never assigns; the letter is matched in either ASCII case, and a recorded folder
// is returned even when it is not mounted now.
std::optional<fs::path> DriveFolder(char letter) {
  for (const auto& drive : NetworkDriveTable(DriveTablePath()).Read())
    if (drive.Letter == UpperLetter(letter)) return drive.Folder;
  return std::nullopt;
}

// Backslashes become slashes, and leading slashes are dropped so that the share is joined beneath
// driveFolder; an absolute right operand of operator/ would replace driveFolder instead.
// ("/mnt/d", "\\data\\sv0001") gives /mnt/d/data/sv0001. An empty share, or one made only of
// slashes, gives driveFolder itself.
fs::path SharedDataArea(const fs::path& driveFolder, std::string_view shareDir) {
  std::string share(shareDir);
  std::replace(share.begin(), share.end(), '\\', '/');
  share.erase(0, std::min(share.find_first_not_of('/'), share.size()));
  return share.empty() ? driveFolder : NormalFolder(driveFolder / share);
}

// NetworkDrives may record new drives on the way; a folder that cannot be checked counts as
// absent, since is_directory reports false when it fails.
std::vector<NetworkDrive> DrivesWithSharedDataArea(std::string_view shareDir) {
  std::vector<NetworkDrive> drives;
  for (const auto& drive : NetworkDrives()) {
    std::error_code ec;
    if (fs::is_directory(SharedDataArea(drive.Folder, shareDir), ec)) drives.push_back(drive);
  }
  return drives;
}

std::string ServerFolderName(int number) {
  char name[32];
  // The precision gives at least four digits, zero-padded: 7 gives "sv0007", 12345 gives
  // "sv12345".
  std::snprintf(name, sizeof name, "sv%.4d", number);
  return name;
}

bool LiesOnNetworkDrive(const fs::path& folder) {
  // After the OnNetworkFileSystem test, only the SUIREI_NETWORK_DRIVES folders are checked, each
  // against the path as given and with links resolved; the drive table is neither read nor
  // written.
  if (OnNetworkFileSystem(folder.string())) return true;
  const fs::path absolute = NormalFolder(Absolute(folder));
  const fs::path real = RealOrNormal(absolute);
  for (const auto& drive : OverrideNetworkFolders())
    if (LiesInside(absolute, drive) || LiesInside(real, drive)) return true;
  return false;
}

}  // namespace suirei::platform
