#pragma once
// The working copy of the link settings text: "SrRendo.ini" in the working temporary folder,
// and the assignment lists in it. A list is stored as codes each followed by a comma and held
// in memory as codes each followed by "\r".
#include <filesystem>
#include <string>
#include <string_view>

namespace suirei::text {
class IniFile;
}

namespace suirei::link {

inline constexpr std::string_view kWorkingFileName = "SrRendo.ini";
// The platform reads ini values into a buffer of this many bytes.
inline constexpr std::size_t kIniValueLimit = 2047;

std::filesystem::path WorkingFilePath(const std::filesystem::path& workTempDir);

// The list stored under the key (commas become "\r"); empty when the key is missing.
std::string ReadAssignmentList(const text::IniFile& ini, std::string_view section,
                               std::string_view key);
// Stores the list ("\r" become commas).
void WriteAssignmentList(text::IniFile& ini, std::string_view section, std::string_view key,
                         std::string_view list);

}  // namespace suirei::link
