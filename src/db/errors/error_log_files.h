#pragma once
// The files of the error logs: Shift_JIS (CP932) lines ending in CR LF, either appended to a
// running log or replacing a file that holds only the latest entry.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace suirei::db {

// A running log that would grow past this many bytes is first renamed to "<name>.1" (replacing
// the one before) and started anew: a log of every failed connection must not fill the disk.
inline constexpr std::uintmax_t kLogRotateBytes = 1024 * 1024;

// Appends the lines (UTF-8) to `file`, creating it when missing and rotating it at `rotateAt`.
// Throws std::system_error when the file cannot be written; the folder must exist.
void AppendLogLines(const std::filesystem::path& file, const std::vector<std::string>& lines,
                    std::uintmax_t rotateAt = kLogRotateBytes);
// Replaces the contents of `file` with the lines. Throws std::system_error.
void ReplaceLogLines(const std::filesystem::path& file, const std::vector<std::string>& lines);

// The current local time as "YYYY/MM/DD hh:nn:ss".
std::string LogTimestamp();

// A text split at its line breaks (CR LF, CR or LF); a break at the end opens no empty line.
std::vector<std::string> SplitLines(const std::string& text);

}  // namespace suirei::db
