#pragma once
// File operations on paths the user or the data list names, guarded by the safe-path rule: the
// root and the system folders are never deleted, moved or overwritten.

#include <string>

#include "core/user_port.h"

namespace suirei::db {

// False for a blank path, the root folder and the system folders; true otherwise.
bool IsSafePath(const std::string& path);

// operation 3 delete, 4 rename (to `newName`). Refuses unsafe paths with the product's message.
bool ShellDelete(UserPort& user, const std::string& path, int operation, bool allowUndo,
                 bool showErrors, const std::string& newName = {});
// operation 1 move, 2 copy; files or folders (recursively).
bool ShellCopyMove(UserPort& user, const std::string& source, const std::string& target,
                   int operation);
// Copies one file, replacing the target.
bool CopyFileOver(const std::string& source, const std::string& target);

}  // namespace suirei::db
