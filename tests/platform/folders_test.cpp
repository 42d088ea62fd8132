/*
 * Checks the platform folder functions on a POSIX system. It covers how each folder is chosen from
 * environment variables and their fallbacks, how the documents folder is read from the desktop's
 * user-dirs.dirs file, and how user folders fall back to the passwd entry when HOME is unset. It
 * also checks the modes the lock folder and the private working folder are created with, and when
 * an existing working folder is refused. Tests that change variables hold ScopedEnv objects, so
 * each variable gets its old value back when the test ends. Tests that change the umask set it
 * back right after the call they test.
 */
#include "platform/folders.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "support/testkit.h"

namespace suirei::platform {
namespace {

namespace fs = std::filesystem;
using suirei::testkit::ScopedEnv;
using suirei::testkit::ScratchDir;
using ::testing::HasSubstr;

// Every variable any folder looks at; each case starts with all of them unset.
constexpr const char* kVariables[] = {
    "SUIREI_COMMON_APPDATA", "SUIREI_DOCUMENTS", "SUIREI_APPDATA", "SUIREI_REGISTRY",
    "XDG_DOCUMENTS_DIR",     "XDG_DATA_HOME",    "HOME",           "TEMP",
    "TMPDIR",                "XDG_CONFIG_HOME"};

// One folder function, the variables to set before calling it, and the path it must return.
struct FolderCase {
  const char* label;
  fs::path (*folder)();
  std::vector<std::pair<const char*, const char*>> env;
  const char* expected;
};

TEST(Folders, EnvironmentOverridesAndDefaults) {
  // An empty value counts as unset, so "common empty" gets the same default as "common default".
  // Each fallback is taken only when every source before it is unset or empty.
  const FolderCase cases[] = {
      {"common default", CommonAppDataDir, {}, "/var/lib"},
      {"common set", CommonAppDataDir, {{"SUIREI_COMMON_APPDATA", "/srv/c"}}, "/srv/c"},
      {"common empty", CommonAppDataDir, {{"SUIREI_COMMON_APPDATA", ""}}, "/var/lib"},
      {"documents own variable first", UserDocumentsDir,
       {{"SUIREI_DOCUMENTS", "/d"}, {"XDG_DOCUMENTS_DIR", "/x"}, {"HOME", "/h"}}, "/d"},
      {"documents empty -> XDG", UserDocumentsDir,
       {{"SUIREI_DOCUMENTS", ""}, {"XDG_DOCUMENTS_DIR", "/x"}, {"HOME", "/h"}}, "/x"},
      {"documents empty XDG -> HOME", UserDocumentsDir,
       {{"XDG_DOCUMENTS_DIR", ""}, {"HOME", "/h"}}, "/h/Documents"},
      {"appdata own variable first", UserAppDataDir,
       {{"SUIREI_APPDATA", "/a"}, {"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/a"},
      {"appdata -> XDG", UserAppDataDir, {{"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/x"},
      {"appdata empty XDG -> HOME", UserAppDataDir,
       {{"XDG_DATA_HOME", ""}, {"HOME", "/h"}}, "/h/.local/share"},
      {"temp TEMP first", TempDir, {{"TEMP", "/t"}, {"TMPDIR", "/u"}}, "/t"},
      {"temp empty TEMP -> TMPDIR", TempDir, {{"TEMP", ""}, {"TMPDIR", "/u"}}, "/u"},
      {"temp nothing -> /tmp", TempDir, {{"TEMP", ""}, {"TMPDIR", ""}}, "/tmp"},
      {"registry default", RegistryStorePath, {}, "/etc/suirei/registry.ini"},
      {"registry set", RegistryStorePath, {{"SUIREI_REGISTRY", "/r/x.ini"}}, "/r/x.ini"},
  };
  // The ScopedEnv objects live for the whole test and bring back the caller's variables at the
  // end. Each case first unsets all of kVariables, so nothing from the case before can change its
  // result.
  std::vector<std::unique_ptr<ScopedEnv>> restore;
  for (const char* name : kVariables) restore.push_back(std::make_unique<ScopedEnv>(name, nullptr));
  for (const auto& c : cases) {
    for (const char* name : kVariables) unsetenv(name);
    for (const auto& [name, value] : c.env) setenv(name, value, 1);
    EXPECT_EQ(c.folder(), fs::path(c.expected)) << c.label;
  }
}

// A Japanese desktop names the documents folder in user-dirs.dirs ("$HOME/ドキュメント"); the
// variable, when a session sets it, still comes first.
TEST(Folders, TheDocumentsFolderIsTheOneTheDesktopNames) {
  const ScratchDir scratch;
  std::vector<std::unique_ptr<ScopedEnv>> restore;
  for (const char* name : kVariables) restore.push_back(std::make_unique<ScopedEnv>(name, nullptr));
  // UserDocumentsDir reads user-dirs.dirs from XDG_CONFIG_HOME, here the scratch folder, and $HOME
  // in a line expands to /h.
  setenv("HOME", "/h", 1);
  setenv("XDG_CONFIG_HOME", scratch.path().c_str(), 1);
  // $HOME expands, escaped quotes are unescaped, and a trailing slash is dropped ("$HOME/" gives
  // /h). A commented-out line, another key, or a relative path leaves the default HOME/Documents.
  const struct {
    const char* line;
    const char* expected;
  } cases[] = {
      {"XDG_DOCUMENTS_DIR=\"$HOME/ドキュメント\"", "/h/ドキュメント"},
      {"XDG_DOCUMENTS_DIR=\"/srv/共有 \\\"文書\\\"\"", "/srv/共有 \"文書\""},
      {"XDG_DOCUMENTS_DIR=\"$HOME/\"", "/h"},
      {"# XDG_DOCUMENTS_DIR=\"/not/this\"\nXDG_DESKTOP_DIR=\"$HOME/デスクトップ\"", "/h/Documents"},
      {"XDG_DOCUMENTS_DIR=\"relative\"", "/h/Documents"},
  };
  for (const auto& c : cases) {
    testkit::WriteFileBytes(scratch.path() / "user-dirs.dirs", std::string(c.line) + "\n");
    EXPECT_EQ(UserDocumentsDir(), fs::path(c.expected)) << c.line;
  }
  // A set XDG_DOCUMENTS_DIR wins over the file.
  setenv("XDG_DOCUMENTS_DIR", "/x", 1);
  EXPECT_EQ(UserDocumentsDir(), fs::path("/x"));
}

TEST(Folders, WithoutHomeTheUserFoldersComeFromThePasswdEntry) {
  const passwd* entry = getpwuid(getuid());
  ASSERT_NE(entry, nullptr);
  // With HOME and every documents and data variable unset, both user folders are built from the
  // home folder in the passwd entry of the real uid.
  ScopedEnv home("HOME", nullptr), xdgDocs("XDG_DOCUMENTS_DIR", nullptr),
      xdgData("XDG_DATA_HOME", nullptr), docs("SUIREI_DOCUMENTS", nullptr),
      data("SUIREI_APPDATA", nullptr);
  EXPECT_EQ(UserDocumentsDir(), fs::path(entry->pw_dir) / "Documents");
  EXPECT_EQ(UserAppDataDir(), fs::path(entry->pw_dir) / ".local/share");
}

TEST(Folders, ExecutableDirIsTheFolderOfTheRunningProgram) {
  // Both sides go through weakly_canonical, so links or a trailing separator cannot make the same
  // folder compare unequal.
  EXPECT_EQ(fs::weakly_canonical(ExecutableDir()), fs::weakly_canonical(SUIREI_BIN_DIR));
}

// Other users must be able to create their lock files in a folder this user made, whatever
// the umask, and must not be able to remove ours (sticky bit).
TEST(Folders, LockDirIsCreatedSharedAndSticky) {
  ScratchDir scratch;
  const fs::path wanted = scratch.path() / "run" / "locks";
  ScopedEnv lock("SUIREI_LOCK_DIR", wanted.c_str());
  // Under umask 077 a plain mkdir would lose the group and other bits. The expected 01777 shows
  // that LockDir sets the full mode, sticky bit included, itself.
  const mode_t oldMask = umask(077);
  const fs::path dir = LockDir();
  umask(oldMask);

  EXPECT_EQ(dir, wanted);
  struct stat st {};
  ASSERT_EQ(stat(dir.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 07777, 01777u);
}

TEST(Folders, LockDirDefaultsToAMachineWideFolder) {
  // An empty SUIREI_LOCK_DIR is treated as unset. Either of the two defaults is accepted, and the
  // folder must exist after the call.
  ScopedEnv lock("SUIREI_LOCK_DIR", "");
  const fs::path dir = LockDir();
  EXPECT_TRUE(dir == "/run/lock/suirei" || dir == "/tmp/suirei-lock") << dir;
  EXPECT_TRUE(fs::is_directory(dir));
}

// The working folder is the user's alone: created closed to everyone else whatever the umask,
// and refused, untouched, when someone could have laid it out or can still reach into it.
TEST(Folders, PrivateDirIsCreatedClosedAndRefusedWhenNotOurs) {
  struct Case {
    const char* label;
    void (*prepare)(const fs::path& dir, const fs::path& elsewhere);
    // The text the error message must contain for this case.
    const char* refusal;  // nullptr: accepted
  } cases[] = {
      {"missing, with its parent", [](const fs::path&, const fs::path&) {}, nullptr},
      {"ours and closed", [](const fs::path& dir, const fs::path&) { mkdir(dir.c_str(), 0700); },
       nullptr},
      {"open to others",
       [](const fs::path& dir, const fs::path&) {
         mkdir(dir.c_str(), 0700);
         chmod(dir.c_str(), 0777);
       },
       "他のユーザーも使えるモードです (0777)"},
      {"open to the group",
       [](const fs::path& dir, const fs::path&) {
         mkdir(dir.c_str(), 0700);
         chmod(dir.c_str(), 0750);
       },
       "他のユーザーも使えるモードです (0750)"},
      {"a link to a closed folder of ours",
       [](const fs::path& dir, const fs::path& elsewhere) {
         mkdir(elsewhere.c_str(), 0700);
         fs::create_symlink(elsewhere, dir);
       },
       "シンボリックリンクです"},
      {"a file", [](const fs::path& dir, const fs::path&) { testkit::WriteFileBytes(dir, ""); },
       "フォルダではありません"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ScratchDir scratch;
    const fs::path dir = scratch.path() / "tmp" / UserTempDirName();
    fs::create_directories(dir.parent_path());
    c.prepare(dir, scratch.path() / "elsewhere");
    struct stat before {};
    // lstat is used before and after so that for the link case the link itself, not its target, is
    // compared. A refused entry must keep exactly the st_mode it had.
    lstat(dir.c_str(), &before);
    // With umask 0 a created folder would be open to all. The 0700 expected below shows
    // EnsurePrivateDir sets the mode itself.
    const mode_t oldMask = umask(0);
    try {
      EnsurePrivateDir(dir);
      EXPECT_EQ(c.refusal, nullptr) << "accepted";
    } catch (const std::runtime_error& e) {
      ASSERT_NE(c.refusal, nullptr) << e.what();
      // Every refusal names the folder first, then gives the reason.
      EXPECT_THAT(e.what(), HasSubstr("作業フォルダ " + dir.string() + " は使えません: "));
      EXPECT_THAT(e.what(), HasSubstr(c.refusal));
    }
    umask(oldMask);
    struct stat after {};
    ASSERT_EQ(lstat(dir.c_str(), &after), 0);
    if (c.refusal != nullptr) {
      EXPECT_EQ(after.st_mode, before.st_mode) << "a refused folder is left as it was";
    } else {
      EXPECT_EQ(after.st_mode & 07777, 0700u);
      EXPECT_TRUE(S_ISDIR(after.st_mode));
    }
  }
}

// Root meets folders of other users in the shared temporary folder too: one it does not own is
// refused even when closed.
TEST(Folders, PrivateDirOfAnotherUserIsRefused) {
  ScratchDir scratch;
  const fs::path dir = scratch.path() / UserTempDirName();
  ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
  // Only root can give the folder to another uid. The folder stays 0700 and is still refused, and
  // the message names the uid.
  if (chown(dir.c_str(), geteuid() + 1, static_cast<gid_t>(-1)) != 0)
    GTEST_SKIP() << "only root can give a folder to another user";
  // The inner catch checks the message and rethrows, so EXPECT_THROW still checks the exception
  // type.
  EXPECT_THROW(
      {
        try {
          EnsurePrivateDir(dir);
        } catch (const std::runtime_error& e) {
          EXPECT_THAT(e.what(), HasSubstr("他のユーザー (uid " + std::to_string(geteuid() + 1)));
          throw;
        }
      },
      std::runtime_error);
}

TEST(Folders, UserTempDirIsNamedAfterTheUserInsideTemp) {
  ScopedEnv temp("TEMP", "/t");
  // The name is "suirei-rendo-" plus the effective uid, placed directly inside TEMP.
  EXPECT_EQ(UserTempDir(), fs::path("/t") / ("suirei-rendo-" + std::to_string(geteuid())));
}

// The safe-path rule compares paths with these entries, so each must be in the form a
// normalised absolute path has, and the root itself must be among them.
TEST(Folders, SystemDirectoriesAreNormalisedAbsolutePathsIncludingTheRoot) {
  const auto& dirs = SystemDirectories();
  EXPECT_NE(std::find(dirs.begin(), dirs.end(), fs::path("/")), dirs.end());
  for (const auto& dir : dirs) {
    EXPECT_TRUE(dir.is_absolute()) << dir;
    EXPECT_EQ(dir, dir.lexically_normal()) << dir;
    // No entry other than "/" may end in a separator: "/usr/" has an empty filename and would fail
    // here.
    EXPECT_TRUE(dir == "/" || dir.has_filename()) << dir;
  }
}

// Root may read every folder: the question is asked as an ordinary user then, in a child.
bool UnreadableForAnOrdinaryUser(const fs::path& folder) {
  // A non-root caller asks directly. As root the question is asked in a forked child that drops to
  // gid and uid 65534, setgid first because after setuid it could no longer change its group. The
  // child reports through its exit status: 1 unreadable, 0 not, 2 could not drop privileges. The
  // parent throws on 2 or on an abnormal exit.
  if (::geteuid() != 0) return UnreadableFolderReason(folder).has_value();
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    ::_exit(UnreadableFolderReason(folder).has_value() ? 1 : 0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 2) throw std::runtime_error("no ordinary user");
  return WEXITSTATUS(status) == 1;
}

TEST(Folders, UnreadableFoldersAreToldApartFromMissingOnes) {
  ScratchDir scratch;
  // The scratch folder is opened to others for reading and entering so the ordinary user in the
  // child can reach each case folder.
  fs::permissions(scratch.path(),
                  fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  const struct Case {
    const char* name;
    fs::perms mode;
    bool unreadable;
  } cases[] = {
      {"readable", fs::perms::all, false},
      {"no permission at all", fs::perms::none, true},
      {"can be entered but not listed", fs::perms::others_exec, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = scratch / c.name;
    fs::create_directory(folder);
    fs::permissions(folder, c.mode);
    EXPECT_EQ(UnreadableForAnOrdinaryUser(folder), c.unreadable);
  }
  // A missing folder is not unreadable. A path below an unreadable folder is reported as
  // unreadable.
  EXPECT_FALSE(UnreadableForAnOrdinaryUser(scratch / "missing"));
  EXPECT_TRUE(UnreadableForAnOrdinaryUser(scratch / "no permission at all" / "below"))
      << "a folder behind an unreadable one";
}

}  // namespace
}  // namespace suirei::platform
