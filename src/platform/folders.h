#pragma once
// The folders the operating system gives the program. Each can be relocated by an environment
// variable, for tests and for relocated installations:
//
//   SUIREI_COMMON_APPDATA   machine-wide application data   default /var/lib
//   SUIREI_DOCUMENTS        the user's documents folder      default XDG_DOCUMENTS_DIR, the
//                                                            desktop's user-dirs.dirs, ~/Documents
//   SUIREI_APPDATA          the user's application data      default XDG_DATA_HOME, ~/.local/share
//   SUIREI_LOCK_DIR         folder of the named-mutex files  default /run/lock/suirei (or /tmp/suirei-lock)
//   SUIREI_REGISTRY         the product registry store file  default /etc/suirei/registry.ini
//
// An empty result means the folder cannot be had; callers decide what follows.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace suirei::platform {

std::filesystem::path CommonAppDataDir();
std::filesystem::path UserDocumentsDir();
std::filesystem::path UserAppDataDir();
// TEMP when set and non-empty, else TMPDIR, else /tmp. Never empty: a working file in "/"
// would be a fault.
std::filesystem::path TempDir();
// The user's own folder for working files inside TempDir(): "suirei-rendo-<uid>", for example
// /tmp/suirei-rendo-1000. The temporary folder is shared by every user, so a fixed file name
// there could be taken over by another user (a link that makes us overwrite their victim) or
// blocked by another user's leftover; a folder that only its owner can enter rules out both.
std::string UserTempDirName();
std::filesystem::path UserTempDir();
// Creates `dir` with mode 0700 when missing (and the folders above it), then checks that it is
// a folder and not a link, that this process's user owns it, and that group and others have no
// access. Throws std::runtime_error with a message for the user naming the folder and the
// reason; such a folder is never changed, since someone else may have laid it out.
void EnsurePrivateDir(const std::filesystem::path& dir);
// The folder of the running executable (from /proc/self/exe).
std::filesystem::path ExecutableDir();
// Created when missing (sticky and writable by every user, like /tmp, so that any user can
// take a mutex). /tmp/suirei-lock is the default when /run/lock is missing or not writable.
std::filesystem::path LockDir();
std::filesystem::path RegistryStorePath();
// Why this user cannot list or enter the folder, in the system's words; nothing when it can or
// when there is no such folder. A folder that cannot be read looks empty to every later test.
std::optional<std::string> UnreadableFolderReason(const std::filesystem::path& folder);
// Why this user cannot create files in the folder (permissions, a read-only file system), in the
// system's words; nothing when it can or when there is no such folder.
std::optional<std::string> UnwritableFolderReason(const std::filesystem::path& folder);
// The system folders that must never be deleted, moved or overwritten: "/", "/bin", "/boot",
// "/dev", "/etc", "/lib", "/lib64", "/proc", "/root", "/sbin", "/sys", "/usr", "/var". They stand
// in for the Windows system directory of the safe-path rule.
const std::vector<std::filesystem::path>& SystemDirectories();

}  // namespace suirei::platform
