#include "db/errors/error_log_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <system_error>

#include "text/cp932.h"
#include "text/replace_file.h"

namespace suirei::db {
namespace {

// A log must never fail over one character that Shift_JIS lacks (a name in an engine message,
// say): such characters are written as numeric references.
std::string LogBytes(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += text::Utf8ToCp932WithCharRefs(line) + "\r\n";
  return bytes;
}

[[noreturn]] void ThrowFileError(const std::filesystem::path& file) {
  throw std::system_error(errno, std::generic_category(), "cannot write " + file.string());
}

}  // namespace

namespace {

void WriteAll(int fd, const std::string& bytes, const std::filesystem::path& file) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ThrowFileError(file);
    written += static_cast<std::size_t>(n);
  }
}

// The descriptor closes with the scope, also when a write throws.
struct OpenLog {
  int fd;
  ~OpenLog() { ::close(fd); }
};

}  // namespace

void AppendLogLines(const std::filesystem::path& file, const std::vector<std::string>& lines,
                    std::uintmax_t rotateAt) {
  const std::string bytes = LogBytes(lines);
  std::filesystem::path older = file;
  older += ".1";
  // Two passes at most: a log found full is renamed and the entry goes into a fresh one. The
  // lock on the open file orders the processes that write at once: one renames, the others find
  // the name on a new file and reopen; entries stay whole (O_APPEND) and none is lost.
  for (int pass = 0;; ++pass) {
    // Mode 0666 less the umask, as any file a user creates; in a folder shared by a group the
    // group's too.
    const OpenLog log{::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666)};
    if (log.fd < 0) ThrowFileError(file);
    ::flock(log.fd, LOCK_EX);  // without locks (some network file systems) it goes on unordered
    struct stat opened {}, named {};
    if (::fstat(log.fd, &opened) != 0) ThrowFileError(file);
    if (opened.st_size == 0) text::ShareWithFolderGroup(log.fd, file.parent_path());
    const bool stillNamed = ::stat(file.c_str(), &named) == 0 && named.st_ino == opened.st_ino &&
                            named.st_dev == opened.st_dev;
    if (pass < 2 && !stillNamed) continue;  // renamed by another process meanwhile
    const auto size = static_cast<std::uintmax_t>(opened.st_size);
    if (pass < 2 && size > 0 && size + bytes.size() > rotateAt &&
        ::rename(file.c_str(), older.c_str()) == 0)
      continue;
    WriteAll(log.fd, bytes, file);
    return;
  }
}

void ReplaceLogLines(const std::filesystem::path& file, const std::vector<std::string>& lines) {
  text::ReplaceFileContents(file, LogBytes(lines));
}

std::string LogTimestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &local);
  return text;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  bool open = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.push_back(std::move(line));
      line.clear();
      open = false;
    } else {
      line += c;
      open = true;
    }
  }
  if (open) lines.push_back(std::move(line));
  return lines;
}

}  // namespace suirei::db
