/*
 * Locates, opens, reads and replaces the working settings file without following a symbolic link
 * at its path, and converts assignment lists between the stored comma form and the in-memory "\r"
 * form.
 */
#include "link/link_settings_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "text/replace_file.h"
#include "text/system_reason.h"

namespace suirei::link {

std::filesystem::path WorkingFilePath(const std::filesystem::path& workTempDir) {
  return workTempDir / kWorkingFileName;
}

text::IniFile OpenWorkingFile(const std::filesystem::path& workingFile) {
  return text::IniFile(workingFile, text::LinkPolicy::Refuse, text::Durability::Scratch);
}

std::string ReadWorkingFileBytes(const std::filesystem::path& workingFile) {
  // O_NOFOLLOW makes open fail when the last path component is a symbolic link, and O_CLOEXEC
  // keeps the descriptor out of child processes.
  const int fd = ::open(workingFile.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0)
    throw std::runtime_error(workingFile.string() + " を読み込めません: " + text::SystemReason(errno));
  std::string bytes;
  char buffer[8192];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    // A read interrupted by a signal is retried rather than reported.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      // errno is saved before close, which may overwrite it; a zero-byte read is end of file and
      // returns everything read so far.
      const int error = got < 0 ? errno : 0;
      ::close(fd);
      if (error != 0)
        throw std::runtime_error(workingFile.string() + " を読み込めません: " + text::SystemReason(error));
      return bytes;
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

void WriteWorkingFileBytes(const std::filesystem::path& workingFile, const std::string& bytes) {
  try {
    text::ReplaceFileContents(workingFile, bytes, text::LinkPolicy::Refuse,
                              text::Durability::Scratch);
  } catch (const std::system_error& error) {
    // Only std::system_error is rewrapped with the file name; any other exception passes through
    // unchanged.
    throw std::runtime_error(workingFile.string() + " に書き込めません: " + text::SystemReason(error.code()));
  }
}

std::string ReadAssignmentList(const text::IniFile& ini, std::string_view section,
                               std::string_view key) {
  std::string list = ini.ReadString(section, key, "", kIniValueLimit);
  // Each comma becomes "\r", so a stored "1110,1120," is held as "1110\r1120\r".
  std::replace(list.begin(), list.end(), ',', '\r');
  return list;
}

void WriteAssignmentList(text::IniFile& ini, std::string_view section, std::string_view key,
                         std::string_view list) {
  std::string value(list);
  std::replace(value.begin(), value.end(), '\r', ',');
  ini.WriteString(section, key, value);
}

}  // namespace suirei::link
