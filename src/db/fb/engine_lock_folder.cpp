/*
 * Checks and prepares the embedded engine's shared lock folder with POSIX calls. EngineLockFolder
 * picks the path and PrepareEngineLockFolder creates a missing folder already owned by the lock
 * group. EngineLockFolderProblem checks access and builds the message for the user. Its advice
 * comes from Fix, which weighs the folder's group, the process's current groups and the group
 * database to choose between chgrp, chmod, adding the user or logging in again.
 */
#include "db/fb/engine_lock_folder.h"

#include <fcntl.h>
#include <grp.h>
#include <stdio.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace suirei::db::fb {
namespace fs = std::filesystem;

namespace {

std::string UserName(uid_t uid) {
  const passwd* entry = getpwuid(uid);
  return entry != nullptr ? entry->pw_name : std::to_string(uid);
}

std::string GroupName(gid_t gid) {
  const group* entry = getgrgid(gid);
  return entry != nullptr ? entry->gr_name : std::to_string(gid);
}

// Whether this process has the group now (a membership given after the login does not count
// until the next login).
bool HasGroupNow(gid_t gid) {
  // The effective group counts as well as the supplementary list; getgroups with size 0 only
  // returns the count, and a failing second call counts as no membership.
  if (getegid() == gid) return true;
  const int count = getgroups(0, nullptr);
  std::vector<gid_t> groups(count > 0 ? count : 0);
  if (count > 0 && getgroups(count, groups.data()) < 0) return false;
  for (const gid_t g : groups)
    if (g == gid) return true;
  return false;
}

// Whether the group database lists `user` in the group (what the next login will give).
bool ListedInGroup(const group& entry, const std::string& user) {
  const passwd* account = getpwnam(user.c_str());
  // A primary group named in the passwd entry is accepted, as well as membership listed in gr_mem.
  if (account != nullptr && account->pw_gid == entry.gr_gid) return true;
  for (char** member = entry.gr_mem; member != nullptr && *member != nullptr; ++member)
    if (user == *member) return true;
  return false;
}

std::string ModeText(mode_t mode) {
  char text[8];
  // Only the permission bits are kept, e.g. a directory mode 040770 prints as "0770".
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

// The folder as the user would type it in a shell command.
std::string ForShell(const fs::path& folder) {
  const std::string text = folder.string();
  // Paths made only of these characters pass unquoted; any other path is wrapped in single quotes,
  // with each quote inside written as '\''. For example, /tmp/my lock becomes '/tmp/my lock'.
  if (text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789/._-") ==
      std::string::npos)
    return text;
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// What the administrator does so that `user` can use the folder.
std::string Fix(const fs::path& folder, const struct stat& info, const std::string& user) {
  const group* lockGroup = getgrnam(kEngineLockGroup);
  if (lockGroup == nullptr)
    return std::string("グループ ") + kEngineLockGroup +
           " がありません。管理者に依頼して作成し（sudo addgroup --system " + kEngineLockGroup +
           "）、このプログラムを使うユーザーを追加して下さい。";
  std::string fix;
  if (info.st_gid != lockGroup->gr_gid)
    fix += std::string("このフォルダはグループ ") + kEngineLockGroup +
           " のものではありません。管理者に依頼して直して下さい（sudo chgrp -R " +
           kEngineLockGroup + " " + ForShell(folder) + "; sudo chmod 0770 " + ForShell(folder) +
           "）。";
  // Advice accumulates: a folder of the wrong group gets the chgrp advice, and missing membership
  // then adds the relogin or the adduser advice. The chmod advice comes only when group and
  // membership are both in order, since then the mode is all that is left.
  if (!HasGroupNow(lockGroup->gr_gid)) {
    if (ListedInGroup(*lockGroup, user))
      fix += "ユーザー " + user + " はグループ " + kEngineLockGroup +
             " に追加されていますが、ログインし直すまで有効になりません。一度ログアウトして、"
             "もう一度ログインして下さい。";
    else
      fix += "管理者に依頼して、ユーザー " + user + " をグループ " + kEngineLockGroup +
             " に追加して下さい（sudo adduser " + user + " " + kEngineLockGroup +
             "）。追加の後、一度ログアウトして、もう一度ログインして下さい。";
  } else if (info.st_gid == lockGroup->gr_gid) {
    fix += "管理者に依頼して、フォルダの権限を直して下さい（sudo chmod 0770 " + ForShell(folder) +
           "）。";
  }
  return fix;
}

}  // namespace

void PrepareEngineLockFolder(const fs::path& folder) {
  struct stat info {};
  // Only a folder that lstat reports as missing is made; an existing one, or one lstat cannot
  // inspect for another reason, is left alone.
  if (::lstat(folder.c_str(), &info) == 0 || errno != ENOENT) return;
  const group* lockGroup = getgrnam(kEngineLockGroup);
  if (lockGroup == nullptr || !HasGroupNow(lockGroup->gr_gid)) return;
  // mkdtemp makes a uniquely named directory beside the target with mode 0700, so the group and
  // mode are set before the rename shows it under the final name. RENAME_NOREPLACE fails rather
  // than replace a folder another process placed first.
  std::string made = (folder.parent_path() / ".firebird-lock-XXXXXX").string();
  if (::mkdtemp(made.data()) == nullptr) return;
  const bool placed = ::chown(made.c_str(), static_cast<uid_t>(-1), lockGroup->gr_gid) == 0 &&
                      ::chmod(made.c_str(), 0770) == 0 &&
                      ::renameat2(AT_FDCWD, made.c_str(), AT_FDCWD, folder.c_str(),
                                  RENAME_NOREPLACE) == 0;
  if (!placed) ::rmdir(made.c_str());  // another process was first, or this one may not
}

fs::path EngineLockFolder() {
  const char* set = std::getenv("FIREBIRD_LOCK");
  return set != nullptr && *set != '\0' ? fs::path(set) : fs::path("/tmp/firebird");
}

std::optional<std::string> EngineLockFolderProblem(const fs::path& folder) {
  const std::string head = "データベースのロックフォルダ " + folder.string();
  struct stat info {};
  if (stat(folder.c_str(), &info) != 0) {
    // Not there yet: the engine makes it, where the parent folder lets this user.
    if (errno == ENOENT && access(folder.parent_path().c_str(), W_OK | X_OK) == 0)
      return std::nullopt;
    return head + " を作成できません。管理者に依頼して、フォルダを作成して下さい（sudo mkdir -m 0770 " +
           ForShell(folder) + "; sudo chgrp " + kEngineLockGroup + " " + ForShell(folder) + "）。";
  }
  if (!S_ISDIR(info.st_mode))
    return head + " はフォルダではありません。管理者に依頼して、このファイルを移動して下さい。";
  if (access(folder.c_str(), R_OK | W_OK | X_OK) == 0) return std::nullopt;
  const std::string user = UserName(geteuid());
  // The folder's details and Fix's advice are joined by "\r".
  return head + " を使用できません（所有者 " + UserName(info.st_uid) + "、グループ " +
         GroupName(info.st_gid) + "、権限 " + ModeText(info.st_mode) + "、ユーザー " + user +
         " には読み書きの権限がありません）。\r" + Fix(folder, info, user);
}

}  // namespace suirei::db::fb
