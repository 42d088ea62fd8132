/*
 * Turns UTF-8 lines into CP932 log text with CR LF endings, and writes it either by appending to a
 * running file or by replacing a whole file's contents. Both write paths run the lines through
 * LogBytes first. AppendLogLines reports an open, write or close failure as std::system_error
 * carrying errno.
 */
#include "db/error_log_files.h"

#include <fcntl.h>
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

// Reads errno at the moment of the throw, so any call made in between can change the reported
// error.
[[noreturn]] void ThrowFileError(const std::filesystem::path& file) {
  throw std::system_error(errno, std::generic_category(), "cannot write " + file.string());
}

}  // namespace

void AppendLogLines(const std::filesystem::path& file, const std::vector<std::string>& lines) {
  const std::string bytes = LogBytes(lines);
  // O_APPEND keeps entries of two processes writing at once whole.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) ThrowFileError(file);
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // close may overwrite errno, so the write's error is saved and put back before throwing.
      const int error = errno;
      ::close(fd);
      errno = error;
      ThrowFileError(file);
    }
    written += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0) ThrowFileError(file);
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
      // A CR LF pair counts as one break: "a\r\nb" gives {"a","b"}, but "a\r\rb" gives
      // {"a","","b"}.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.push_back(std::move(line));
      line.clear();
      open = false;
    } else {
      line += c;
      open = true;
    }
  }
  // Text after the last break is kept, while "a\n" gives only {"a"}.
  if (open) lines.push_back(std::move(line));
  return lines;
}

}  // namespace suirei::db
