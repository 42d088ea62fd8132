#include "platform/folders.h"
#include "text/system_reason.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

namespace suirei::platform {
namespace fs = std::filesystem;

namespace {

// A variable set to the empty text counts as unset: "VAR= program" must not relocate a
// folder to the working directory.
std::optional<fs::path> EnvPath(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return fs::path(value);
}

fs::path HomeDir() {
  if (auto home = EnvPath("HOME")) return *home;
  // Services and cron jobs may run without HOME; the passwd entry still knows the folder.
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr &&
                                                 *entry->pw_dir != '\0') {
    return fs::path(entry->pw_dir);
  }
  return {};
}

fs::path UnderHome(const char* relative) {
  fs::path home = HomeDir();
  return home.empty() ? fs::path() : home / relative;
}

// A folder of the desktop's user-dirs.dirs (written by xdg-user-dirs-update in the desktop's
// language: "XDG_DOCUMENTS_DIR=\"$HOME/ドキュメント\""), read as the desktop's own programs read it:
// a quoted value that starts with "$HOME" or "/". "$HOME" alone turns the folder off: the
// home folder stands for it then.
std::optional<fs::path> UserDirsEntry(const std::string& key) {
  const fs::path config = EnvPath("XDG_CONFIG_HOME").value_or(UnderHome(".config"));
  if (config.empty()) return std::nullopt;
  std::ifstream file(config / "user-dirs.dirs");
  for (std::string line; std::getline(file, line);) {
    if (line.rfind(key + "=\"", 0) != 0) continue;
    std::string unescaped;
    bool closed = false;
    for (std::size_t i = key.size() + 2; i < line.size() && !closed; ++i) {
      if (line[i] == '\\' && i + 1 < line.size())
        unescaped += line[++i];
      else if (line[i] == '"')
        closed = true;
      else
        unescaped += line[i];
    }
    if (!closed) return std::nullopt;
    if (unescaped.rfind("$HOME", 0) == 0) {
      const std::string rest = unescaped.substr(5);
      const fs::path home = HomeDir();
      if (home.empty() || (!rest.empty() && rest.front() != '/')) return std::nullopt;
      return rest.size() <= 1 ? home : home / rest.substr(1);
    }
    if (!unescaped.empty() && unescaped.front() == '/') return fs::path(unescaped);
    return std::nullopt;
  }
  return std::nullopt;
}

bool IsWritableDir(const fs::path& dir) {
  std::error_code ec;
  return fs::is_directory(dir, ec) && access(dir.c_str(), W_OK | X_OK) == 0;
}

// Every user must be able to create lock files here, but not remove each other's: the same
// sticky, world-writable mode as /tmp. mkdir() is filtered by the umask, hence the chmod, and
// only on a folder this process created: someone else's folder is theirs to set up.
void CreateSharedDir(const fs::path& dir) {
  std::error_code ec;
  if (fs::is_directory(dir, ec)) return;
  if (dir.has_parent_path()) fs::create_directories(dir.parent_path(), ec);
  if (mkdir(dir.c_str(), 01777) == 0) chmod(dir.c_str(), 01777);
  // Failure (also EEXIST from a concurrent creator) is left to whoever opens a file in it:
  // that is where the error can be reported with the file's name.
}

std::string ModeText(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

}  // namespace

fs::path CommonAppDataDir() {
  return EnvPath("SUIREI_COMMON_APPDATA").value_or("/var/lib");
}

fs::path UserDocumentsDir() {
  if (auto dir = EnvPath("SUIREI_DOCUMENTS")) return *dir;
  if (auto dir = EnvPath("XDG_DOCUMENTS_DIR")) return *dir;
  if (auto dir = UserDirsEntry("XDG_DOCUMENTS_DIR")) return *dir;
  return UnderHome("Documents");
}

fs::path UserAppDataDir() {
  if (auto dir = EnvPath("SUIREI_APPDATA")) return *dir;
  if (auto dir = EnvPath("XDG_DATA_HOME")) return *dir;
  return UnderHome(".local/share");
}

fs::path TempDir() {
  if (auto dir = EnvPath("TEMP")) return *dir;
  if (auto dir = EnvPath("TMPDIR")) return *dir;
  return "/tmp";
}

std::string UserTempDirName() { return "suirei-rendo-" + std::to_string(geteuid()); }

fs::path UserTempDir() { return TempDir() / UserTempDirName(); }

void EnsurePrivateDir(const fs::path& dir) {
  std::error_code ec;
  if (dir.has_parent_path() && !fs::exists(dir.parent_path(), ec))
    fs::create_directories(dir.parent_path(), ec);
  const int made = mkdir(dir.c_str(), 0700) == 0 ? 0 : errno;
  struct stat st {};
  std::string reason;
  if (made != 0 && made != EEXIST) reason = "作成できません（" + text::SystemReason(made) + "）";
  else if (lstat(dir.c_str(), &st) != 0) reason = "調べられません（" + text::SystemReason(errno) + "）";
  else if (S_ISLNK(st.st_mode)) reason = "シンボリックリンクです";
  else if (!S_ISDIR(st.st_mode)) reason = "フォルダではありません";
  else if (st.st_uid != geteuid()) reason = "他のユーザー (uid " + std::to_string(st.st_uid) + ") のものです";
  else if ((st.st_mode & 077) != 0) reason = "他のユーザーも使えるモードです (" + ModeText(st.st_mode) + ")";
  if (reason.empty()) return;
  throw std::runtime_error("作業フォルダ " + dir.string() + " は使えません: " + reason +
                           "。\rこのフォルダを削除するか、環境変数 TEMP で別のフォルダを指定してください。");
}

fs::path ExecutableDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

fs::path LockDir() {
  fs::path dir;
  if (auto configured = EnvPath("SUIREI_LOCK_DIR")) {
    dir = *configured;
  } else if (IsWritableDir("/run/lock")) {
    dir = "/run/lock/suirei";
  } else {
    dir = "/tmp/suirei-lock";
  }
  CreateSharedDir(dir);
  return dir;
}

fs::path RegistryStorePath() {
  return EnvPath("SUIREI_REGISTRY").value_or("/etc/suirei/registry.ini");
}

std::optional<std::string> UnreadableFolderReason(const fs::path& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0)
    return errno == EACCES ? std::optional<std::string>(text::SystemReason(errno)) : std::nullopt;
  if (!S_ISDIR(st.st_mode)) return std::nullopt;
  if (::access(folder.c_str(), R_OK | X_OK) != 0) return text::SystemReason(errno);
  return std::nullopt;
}

std::optional<std::string> UnwritableFolderReason(const fs::path& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return text::SystemReason(errno);
  return std::nullopt;
}

const std::vector<fs::path>& SystemDirectories() {
  static const std::vector<fs::path> kDirs = {
      "/",    "/bin",  "/boot", "/dev", "/etc", "/lib", "/lib64",
      "/proc", "/root", "/sbin", "/sys", "/usr", "/var"};
  return kDirs;
}

}  // namespace suirei::platform
