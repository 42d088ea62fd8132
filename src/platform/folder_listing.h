#pragma once
// The subfolders of a folder in the order a listing of the folder gives them.

#include <filesystem>
#include <string>
#include <vector>

namespace suirei::platform {

// The names of the subfolders of `folder` (links to folders count), by name with letters
// compared without regard to case, as the Windows file system lists them; the kernel's own
// order follows the file system's hashing and changes from one copy of a folder to the next.
// Throws std::filesystem::filesystem_error when the folder cannot be listed.
std::vector<std::string> ListSubfolders(const std::filesystem::path& folder);

}  // namespace suirei::platform
