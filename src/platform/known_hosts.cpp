/*
 * Gathers host names from a hosts file's text and from the resolver's hosts database, dropping
 * duplicates without regard to ASCII case and keeping the spelling seen first. KnownHosts reads
 * the file before the resolver, so the file's spelling wins, then sorts the names
 * case-insensitively and puts this computer's name in front.
 */
#include "platform/known_hosts.h"

#include <netdb.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>

#include "core/ascii_case.h"
#include "platform/host.h"

namespace suirei::platform {
namespace {

bool IsServerAddress(std::string_view address) {
  const std::string lower = LowerAscii(address);
  // Multicast groups and the local-net prefix name no computer.
  return !(lower.rfind("ff", 0) == 0 && lower.find(':') != std::string::npos) &&
         lower.rfind("fe00:", 0) != 0;
}

bool Contains(const std::vector<std::string>& names, std::string_view name) {
  const std::string key = LowerAscii(name);
  return std::any_of(names.begin(), names.end(),
                     [&](const std::string& known) { return LowerAscii(known) == key; });
}

void AddOnce(std::vector<std::string>& names, std::string_view name) {
  if (!name.empty() && !Contains(names, name)) names.emplace_back(name);
}

// gethostent() walks the same hosts database as `getent hosts`. Its state is process-wide,
// so two walks must not interleave.
std::vector<std::string> ResolverHostNames() {
  static std::mutex walk;
  const std::lock_guard<std::mutex> lock(walk);
  std::vector<std::string> names;
  // sethostent rewinds the walk and endhostent closes it; the lock spans both so that no other
  // caller moves the shared position mid-walk.
  sethostent(0);
  while (const hostent* entry = gethostent()) {
    AddOnce(names, entry->h_name != nullptr ? entry->h_name : "");
    for (char** alias = entry->h_aliases; alias != nullptr && *alias != nullptr; ++alias)
      AddOnce(names, *alias);
  }
  endhostent();
  return names;
}

// A file that cannot be opened reads as empty text and so adds no names.
std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

std::vector<std::string> HostNamesInHostsText(std::string_view text) {
  std::vector<std::string> names;
  std::istringstream lines{std::string(text)};
  std::string line;
  while (std::getline(lines, line)) {
    // Everything from the first '#' is a comment; a line that holds only an address names nothing.
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string address, name;
    if (!(words >> address) || !IsServerAddress(address)) continue;
    while (words >> name) AddOnce(names, name);
  }
  return names;
}

std::vector<std::string> KnownHosts(const std::filesystem::path& hostsFile) {
  std::vector<std::string> names;
  for (const std::string& name : HostNamesInHostsText(FileText(hostsFile))) AddOnce(names, name);
  for (const std::string& name : ResolverHostNames()) AddOnce(names, name);
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return LowerAscii(a) < LowerAscii(b);
  });
  // The own name goes first even when neither source lists it; an entry for it in another case is
  // removed, so "Server" from the file and "server" from gethostname appear once, as "server".
  const std::string self = ComputerName();
  if (Contains(names, self))
    names.erase(std::find_if(names.begin(), names.end(), [&](const std::string& name) {
      return LowerAscii(name) == LowerAscii(self);
    }));
  names.insert(names.begin(), self);
  return names;
}

}  // namespace suirei::platform
