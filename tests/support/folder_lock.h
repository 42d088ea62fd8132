#pragma once
// Makes a folder refuse new files for every user, the superuser too: mode bits alone do not stop
// root, so the folder is made immutable as well where the file system allows it.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>

namespace suirei::testkit {

// True when the folder's immutable flag could be set (or cleared).
inline bool SetFolderLocked(const std::filesystem::path& folder, bool locked) {
  namespace fs = std::filesystem;
  std::error_code ignored;
  fs::permissions(folder,
                  locked ? fs::perms::owner_read | fs::perms::owner_exec : fs::perms::owner_all,
                  ignored);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  int flags = 0;
  bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (done) {
    flags = locked ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return done;
}

}  // namespace suirei::testkit
