#include "link/link_settings_file.h"

#include <algorithm>

#include "text/ini_file.h"

namespace suirei::link {

std::filesystem::path WorkingFilePath(const std::filesystem::path& workTempDir) {
  return workTempDir / kWorkingFileName;
}

std::string ReadAssignmentList(const text::IniFile& ini, std::string_view section,
                               std::string_view key) {
  std::string list = ini.ReadString(section, key, "", kIniValueLimit);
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
