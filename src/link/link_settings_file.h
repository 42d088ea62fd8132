#pragma once
// The working copy of the link settings text: "SrRendo.ini" in the user's own working folder
// (platform::UserTempDir), and the assignment lists in it. The file is never read or written
// through a symbolic link: a link there can only be a trap. A list is stored as codes each followed by a comma and held
// in memory as codes each followed by "\r".
#include <filesystem>
#include <string>
#include <string_view>

#include "text/ini_file.h"

namespace suirei::link {

inline constexpr std::string_view kWorkingFileName = "SrRendo.ini";
// The platform reads ini values into a buffer of this many bytes.
inline constexpr std::size_t kIniValueLimit = 2047;

std::filesystem::path WorkingFilePath(const std::filesystem::path& workTempDir);
// The working file as an ini file that refuses a link at its path.
text::IniFile OpenWorkingFile(const std::filesystem::path& workingFile);
// The working file's bytes, and its replacement; both refuse a link and throw
// std::runtime_error naming the file.
std::string ReadWorkingFileBytes(const std::filesystem::path& workingFile);
void WriteWorkingFileBytes(const std::filesystem::path& workingFile, const std::string& bytes);

// The list stored under the key (commas become "\r"); empty when the key is missing.
std::string ReadAssignmentList(const text::IniFile& ini, std::string_view section,
                               std::string_view key);
// Stores the list ("\r" become commas).
void WriteAssignmentList(text::IniFile& ini, std::string_view section, std::string_view key,
                         std::string_view list);

}  // namespace suirei::link
