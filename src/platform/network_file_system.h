#pragma once
// Whether a folder lies on a mounted network file system, by the kernel's own word (statfs):
// what lies there may be used by other machines at the same time.

#include <string>

namespace suirei::platform {

// False when the folder cannot be examined.
bool OnNetworkFileSystem(const std::string& folder);

}  // namespace suirei::platform
