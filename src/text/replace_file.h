#pragma once
// Replaces a file's contents so that a reader sees either the old file or the whole new one:
// the bytes go to a temporary file in the same folder, which is then renamed over the file.

#include <filesystem>
#include <string_view>
#include <system_error>

namespace suirei::text {

// Writes `bytes` as the new contents of `path`, keeping an existing file's permissions; a
// symbolic link stays and the file it points to is replaced. A file without write permission
// is refused, as the platform's ini functions do. Throws std::system_error; leaves no
// temporary file behind.
void ReplaceFileContents(const std::filesystem::path& path, std::string_view bytes);

}  // namespace suirei::text
