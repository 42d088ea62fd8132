#include "text/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

namespace suirei::text {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void ThrowErrno(int error) { throw std::system_error(error, std::generic_category()); }

fs::path ResolveLink(const fs::path& path) {
  struct stat link {};
  if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
  return fs::canonical(path);
}

// A new, empty file beside `target` that no other writer uses.
int CreateTempBeside(const fs::path& target, fs::path& temp) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = target;
    temp.replace_filename("." + target.filename().string() + ".tmp" + std::to_string(::getpid()) +
                          "." + std::to_string(counter++));
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) break;
  }
  ThrowErrno(errno);
}

void FillAndClose(int fd, const fs::path& target, std::string_view bytes) {
  auto fail = [fd](int error) {
    ::close(fd);
    ThrowErrno(error);
  };
  struct stat old {};
  if (::stat(target.c_str(), &old) == 0 && ::fchmod(fd, old.st_mode & 07777) != 0) fail(errno);
  while (!bytes.empty()) {
    ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) fail(errno);
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  if (::fsync(fd) != 0) fail(errno);
  if (::close(fd) != 0) ThrowErrno(errno);
}

}  // namespace

void ReplaceFileContents(const fs::path& path, std::string_view bytes) {
  fs::path target = ResolveLink(path);
  // The rename would replace a read-only file as well.
  if (::access(target.c_str(), W_OK) != 0 && errno != ENOENT) ThrowErrno(errno);
  fs::path temp;
  int fd = CreateTempBeside(target, temp);
  try {
    FillAndClose(fd, target, bytes);
    if (::rename(temp.c_str(), target.c_str()) != 0) ThrowErrno(errno);
  } catch (...) {
    ::unlink(temp.c_str());
    throw;
  }
}

}  // namespace suirei::text
