#include "platform/named_mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/folders.h"

namespace suirei::platform {

namespace {

// The name becomes a file name in a shared folder: anything that could leave the folder or
// be cut short by the C library is refused rather than mapped.
void CheckName(std::string_view name) {
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos) {
    throw std::invalid_argument("invalid mutex name: \"" + std::string(name) + "\"");
  }
}

[[noreturn]] void ThrowErrno(const std::string& what, const std::string& path) {
  throw std::system_error(errno, std::generic_category(), what + " " + path);
}

// The lock folder is world-writable, so the open never follows a symbolic link (another
// user's link would make us create or re-mode a file of our choosing). An existing file is
// opened without O_CREAT because Linux refuses O_CREAT on another user's file in a sticky
// folder (fs.protected_regular); a new one is created exclusively and opened up to every
// user, whatever our umask, so that they can take the mutex after us.
int OpenLockFile(std::string_view name) {
  CheckName(name);
  const std::string path = (LockDir() / std::string(name)).string() + ".lock";
  constexpr int kFlags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW;
  for (int attempt = 0; attempt < 3; ++attempt) {
    int fd = open(path.c_str(), kFlags);
    if (fd >= 0) return fd;
    if (errno != ENOENT) ThrowErrno("cannot open lock file", path);
    fd = open(path.c_str(), kFlags | O_CREAT | O_EXCL, 0666);
    if (fd >= 0) {
      fchmod(fd, 0666);
      return fd;
    }
    if (errno != EEXIST) ThrowErrno("cannot create lock file", path);
    // Another process created it between the two calls: open theirs.
  }
  ThrowErrno("cannot open lock file", path);
}

// True when the lock was taken; false when another open file holds it.
bool TryLock(int fd) {
  int result;
  do {
    result = flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) return true;
  if (errno == EWOULDBLOCK) return false;
  const int error = errno;
  close(fd);
  throw std::system_error(error, std::generic_category(), "cannot lock mutex file");
}

}  // namespace

bool NamedMutex::Exists(std::string_view name) {
  const int fd = OpenLockFile(name);
  const bool held = !TryLock(fd);
  close(fd);  // also gives the lock back when we took it
  return held;
}

std::unique_ptr<NamedMutex> NamedMutex::Create(std::string_view name) {
  const int fd = OpenLockFile(name);
  if (!TryLock(fd)) {
    close(fd);
    return nullptr;
  }
  return std::unique_ptr<NamedMutex>(new NamedMutex(fd));
}

// The file stays: removing it would let a process that opened it before the removal lock a
// file nobody else can find any more, and two processes would both hold "the" mutex.
NamedMutex::~NamedMutex() { close(fd_); }

}  // namespace suirei::platform
