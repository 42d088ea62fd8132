#include "platform/folder_listing.h"

#include <algorithm>
#include <system_error>

#include "core/ascii_case.h"

namespace suirei::platform {

std::vector<std::string> ListSubfolders(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::error_code ec;
    if (entry.is_directory(ec)) names.push_back(entry.path().filename().string());
  }
  // Names equal but for case (possible here, not on Windows) keep a fixed order by their bytes.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string upperA = UpperAscii(a), upperB = UpperAscii(b);
    return upperA != upperB ? upperA < upperB : a < b;
  });
  return names;
}

}  // namespace suirei::platform
