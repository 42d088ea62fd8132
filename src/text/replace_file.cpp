#include "text/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <random>
#include <string>

namespace suirei::text {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void ThrowErrno(int error) { throw std::system_error(error, std::generic_category()); }

fs::path ResolveLink(const fs::path& path, LinkPolicy links) {
  struct stat link {};
  if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
  if (links == LinkPolicy::Refuse) ThrowErrno(ELOOP);
  return fs::canonical(path);
}

// Six characters from a 62-letter alphabet, as mkstemp uses; mkstemp itself is not used because
// it creates the file with mode 0600, and a new file must get the umask's mode like any other.
std::string RandomSuffix() {
  static constexpr std::string_view kLetters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  // Seeded once per thread: opening the system's random source costs more than the write of a
  // small file. A child process continues its parent's sequence, hence the process id.
  thread_local std::mt19937_64 engine{(static_cast<std::uint64_t>(std::random_device{}()) << 32) ^
                                      std::random_device{}()};
  std::uint64_t value = engine() ^ (static_cast<std::uint64_t>(::getpid()) << 16);
  std::string suffix;
  for (int i = 0; i < 6; ++i, value /= kLetters.size()) suffix += kLetters[value % kLetters.size()];
  return suffix;
}

void FillAndClose(int fd, const fs::path& target, std::string_view bytes, Durability durability) {
  auto fail = [fd](int error) {
    ::close(fd);
    ThrowErrno(error);
  };
  struct stat old {};
  if (::stat(target.c_str(), &old) == 0) {
    if (::fchmod(fd, old.st_mode & 07777) != 0) fail(errno);
  } else {
    ShareWithFolderGroup(fd, target.parent_path());
  }
  while (!bytes.empty()) {
    ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) fail(errno);
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  if (durability == Durability::Synced && ::fsync(fd) != 0) fail(errno);
  if (::close(fd) != 0) ThrowErrno(errno);
}

}  // namespace

void ShareWithFolderGroup(int fd, const fs::path& folder) {
  struct stat shared {}, file {};
  if (::stat(folder.empty() ? "." : folder.c_str(), &shared) != 0 ||
      (shared.st_mode & (S_ISGID | S_IWGRP)) != (S_ISGID | S_IWGRP))
    return;
  if (::fstat(fd, &file) != 0 || file.st_uid != ::geteuid()) return;
  ::fchmod(fd, (file.st_mode & 07777) | S_IRGRP | S_IWGRP);
}

// No other writer uses the name. It is short and fixed in length: a name built from the
// target's would pass the file system's limit of 255 bytes for a target whose name is close to it.
int CreateTempFileBeside(const fs::path& target, fs::path& temp) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = target;
    temp.replace_filename(".sr" + RandomSuffix());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) break;
  }
  ThrowErrno(errno);
}

void ReplaceFileContents(const fs::path& path, std::string_view bytes, LinkPolicy links,
                         Durability durability) {
  TFileSetReplacement replacement;
  replacement.Stage(path, bytes, links, durability);
  replacement.Commit();
}

TFileSetReplacement::~TFileSetReplacement() {
  for (const Staged& staged : staged_) ::unlink(staged.temp.c_str());
}

void TFileSetReplacement::Stage(const fs::path& path, std::string_view bytes, LinkPolicy links,
                                Durability durability) {
  fs::path target = ResolveLink(path, links);
  // The rename would replace a read-only file as well.
  if (::access(target.c_str(), W_OK) != 0 && errno != ENOENT) ThrowErrno(errno);
  fs::path temp;
  int fd = CreateTempFileBeside(target, temp);
  try {
    FillAndClose(fd, target, bytes, durability);
  } catch (...) {
    ::unlink(temp.c_str());
    throw;
  }
  staged_.push_back({std::move(target), std::move(temp)});
}

void TFileSetReplacement::Commit() {
  while (!staged_.empty()) {
    const Staged& next = staged_.front();
    if (::rename(next.temp.c_str(), next.target.c_str()) != 0) ThrowErrno(errno);
    staged_.erase(staged_.begin());
  }
}

}  // namespace suirei::text
