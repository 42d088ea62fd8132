#pragma once
// The embedded engine's lock folder, shared by every process on this machine that opens a
// database in-process (FIREBIRD_LOCK, else /tmp/firebird).
//
// Every process that opens the same database file must lock through the same folder, so it can
// never be a private one per user. The engine makes the folder mode 0770 and gives it (and every
// lock file in it) to the group "firebird" where the process may: the users of this program are
// members of that group, and a folder that exists before them belongs to it (the package's
// tmpfiles entry makes it so at boot). A user outside the group, or a folder that its first user
// kept for their own group, locks everyone else out with a bare "operating system directive
// access failed"; this tells the user which folder, whose it is and what the administrator does.

#include <filesystem>
#include <optional>
#include <string>

namespace suirei::db::fb {

// The group whose members may use the lock folder.
inline constexpr const char* kEngineLockGroup = "firebird";

// FIREBIRD_LOCK when set and not empty, else the engine's default.
std::filesystem::path EngineLockFolder();

// Makes `folder` when it is not there yet, whole at once: set up as the engine would make it for
// a member of the group (mode 0770, the group's) in a folder of its own and then renamed into
// place, never replacing one. The engine makes its folder step by step (made, then its group
// and mode set), and a second user starting in that instant found it half made ("Can not
// access lock files directory"). Nothing when it exists or this process is not a member.
void PrepareEngineLockFolder(const std::filesystem::path& folder);

// Why this process cannot use `folder` as the lock folder, in Japanese for the user, naming the
// folder, its owner, group and mode, and the fix; nothing when it can (a folder not there yet
// is made by the engine as the first user needs it).
std::optional<std::string> EngineLockFolderProblem(const std::filesystem::path& folder);

}  // namespace suirei::db::fb
