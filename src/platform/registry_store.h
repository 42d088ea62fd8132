#pragma once
// The product registry store: where Windows keeps the accounting product's "Product" and
// "Version" values in the registry, this platform keeps them in an ini-format file
// (RegistryStorePath()). Each key is a section named by its full path with "\" separators,
// below the root name, e.g.
//
//   [HKEY_LOCAL_MACHINE\SOFTWARE\ORVANE\LEDORAZAIMU08]
//   Product=レドラ財務
//   Version=8.1.2
//
// Key names compare case-insensitively, as in the registry. Leading, trailing and doubled "\"
// in a key are ignored. A section implies the keys above it. The file is CP932 like every ini;
// it is read afresh by every call, and a file that exists but cannot be read throws
// suirei::text::EIniFileError.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace suirei::platform {

class RegistryStore {
 public:
  // A missing file is an empty store.
  explicit RegistryStore(std::filesystem::path path = {});  // empty: RegistryStorePath()

  // Names of the direct subkeys of `key` (e.g. "HKEY_LOCAL_MACHINE\SOFTWARE\ORVANE"), sorted
  // case-insensitively by name, the order in which the registry enumerates them.
  std::vector<std::string> SubKeys(std::string_view key) const;
  // The string value `name` of `key`, or nothing when the key or the value is missing.
  std::optional<std::string> ReadString(std::string_view key, std::string_view name) const;
  // Creates the key when needed and writes the value to the file at once.
  void WriteString(std::string_view key, std::string_view name, std::string_view value);

 private:
  std::filesystem::path path_;
};

}  // namespace suirei::platform
