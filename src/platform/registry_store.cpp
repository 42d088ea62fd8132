#include "platform/registry_store.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/folders.h"
#include "text/ini_file.h"

namespace suirei::platform {

namespace {

using Components = std::vector<std::string>;

// "\SOFTWARE\\ORVANE\" and "SOFTWARE\ORVANE" name the same key: the product's own key word
// carries a leading separator and callers join it to the root with another one.
Components Split(std::string_view key) {
  Components parts;
  std::size_t start = 0;
  while (start <= key.size()) {
    std::size_t end = key.find('\\', start);
    if (end == std::string_view::npos) end = key.size();
    if (end > start) parts.emplace_back(key.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

std::string Join(const Components& parts) {
  std::string joined;
  for (const auto& part : parts) {
    if (!joined.empty()) joined += '\\';
    joined += part;
  }
  return joined;
}

// The registry folds names to upper case when it compares and sorts them, so "AB" comes
// before "A_X" ('B' < '_'), unlike a lower-case fold would have it.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

int CompareNoCase(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(Upper(a[i]));
    const auto y = static_cast<unsigned char>(Upper(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// True when `parts` starts with every component of `prefix`.
bool StartsWith(const Components& parts, const Components& prefix) {
  if (parts.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (CompareNoCase(parts[i], prefix[i]) != 0) return false;
  }
  return true;
}

// The sections of the file that spell `key`, in file order (normally one).
std::vector<std::string> SectionsOf(const text::IniFile& ini, const Components& key) {
  std::vector<std::string> found;
  for (auto& section : ini.Sections()) {
    const Components parts = Split(section);
    if (parts.size() == key.size() && StartsWith(parts, key)) found.push_back(std::move(section));
  }
  return found;
}

}  // namespace

RegistryStore::RegistryStore(std::filesystem::path path)
    : path_(path.empty() ? RegistryStorePath() : std::move(path)) {}

std::vector<std::string> RegistryStore::SubKeys(std::string_view key) const {
  const text::IniFile ini(path_);
  const Components parent = Split(key);
  std::vector<std::string> names;
  // A deeper section implies every key above it, as in the registry, so the child is the
  // component right below `key` of any section under it.
  for (const auto& section : ini.Sections()) {
    const Components parts = Split(section);
    if (parts.size() <= parent.size() || !StartsWith(parts, parent)) continue;
    const std::string& child = parts[parent.size()];
    const bool known = std::any_of(names.begin(), names.end(), [&](const std::string& name) {
      return CompareNoCase(name, child) == 0;
    });
    if (!known) names.push_back(child);
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return CompareNoCase(a, b) < 0;
  });
  return names;
}

std::optional<std::string> RegistryStore::ReadString(std::string_view key,
                                                     std::string_view name) const {
  const text::IniFile ini(path_);
  for (const auto& section : SectionsOf(ini, Split(key))) {
    if (ini.ValueExists(section, name)) return ini.ReadString(section, name, {});
  }
  return std::nullopt;
}

void RegistryStore::WriteString(std::string_view key, std::string_view name,
                                std::string_view value) {
  const Components parts = Split(key);
  if (parts.empty()) throw std::invalid_argument("registry key without a name");
  text::IniFile ini(path_);
  // Write into the key as the file already spells it, so a differently cased or separated
  // name never makes a second section for the same key.
  const auto existing = SectionsOf(ini, parts);
  const std::string section = existing.empty() ? Join(parts) : existing.front();
  ini.WriteString(section, name, value);
  if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path());
  ini.UpdateFile();
}

}  // namespace suirei::platform
