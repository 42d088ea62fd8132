#include "platform/host.h"

#include <limits.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace suirei::platform {

namespace {

constexpr std::size_t kMaxComputerName = 200;

// Cut on a character boundary: a UTF-8 continuation byte (10xxxxxx) never starts a character.
std::string CutUtf8(std::string text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  std::size_t end = maxBytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  return text;
}

}  // namespace

std::string ComputerName() {
  // gethostname() need not terminate a name that fills the buffer; the extra byte keeps one.
  std::vector<char> buffer(HOST_NAME_MAX + 2, '\0');
  if (gethostname(buffer.data(), buffer.size() - 1) != 0) return "PCNAME-ERROR";
  std::string name = CutUtf8(buffer.data(), kMaxComputerName);
  return name.empty() ? "PCNAME-ERROR" : name;
}

std::string TerminalName() {
  if (const char* name = std::getenv("SUIREI_TERMINAL_NAME"); name != nullptr && *name != '\0')
    return CutUtf8(name, kMaxComputerName);
  return ComputerName();
}

std::string UserName() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
      found != nullptr && found->pw_name != nullptr && *found->pw_name != '\0') {
    return found->pw_name;
  }
  for (const char* variable : {"USER", "LOGNAME"}) {
    if (const char* value = std::getenv(variable); value != nullptr && *value != '\0') {
      return value;
    }
  }
  return {};
}

}  // namespace suirei::platform
