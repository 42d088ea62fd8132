// The lock folder check, seen by an ordinary user: a child process that gave up root.

#include "db/fb/engine_lock_folder.h"

#include <gmock/gmock.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/testkit.h"

namespace suirei::db::fb {
namespace {
namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::HasSubstr;

// The child switches to these ids. The expected texts name the user nobody, so they must resolve
// to that account.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

// The check's answer as user nobody sees it ("" when there is no problem).
std::string ProblemAsNobody(const fs::path& folder) {
  // The pipe carries the check's answer from the child back to the parent.
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return "pipe failed";
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    // The order is needed: supplementary groups and the gid can only be dropped while still root,
    // so setuid comes last. Exit code 3 marks a failed switch.
    if (setgroups(0, nullptr) != 0 || setgid(kNogroup) != 0 || setuid(kNobody) != 0) _exit(3);
    // An empty optional, meaning no problem, is sent as "".
    const std::string answer = EngineLockFolderProblem(folder).value_or("");
    const bool written = write(pipeEnds[1], answer.data(), answer.size()) ==
                         static_cast<ssize_t>(answer.size());
    // A short write exits with 4, so the parent never takes a partial answer for the whole one.
    _exit(written ? 0 : 4);
  }
  close(pipeEnds[1]);
  std::string answer;
  char buffer[512];
  // Reads until end of file. This comes only once the child's write end is closed, which is why
  // the parent closed its own copy first.
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, n);
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // Any child failure becomes "the child failed", a text that matches none of the expected
  // answers.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? answer : "the child failed";
}

TEST(EngineLockFolderTest, AFolderAnOrdinaryUserCannotUseIsNamedWithTheFix) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a folder to another owner needs root";
  const testkit::ScratchDir scratch;
  // Every permission on the scratch folder lets nobody reach the folders inside it.
  fs::permissions(scratch.path(), fs::perms::all);  // like /tmp, without the sticky bit
  const group* lockGroup = getgrnam(kEngineLockGroup);

  const fs::path open = scratch.path() / "open";
  fs::create_directory(open);
  fs::permissions(open, fs::perms::all);
  EXPECT_EQ(ProblemAsNobody(open), "");
  // A folder that does not exist yet is no problem.
  EXPECT_EQ(ProblemAsNobody(scratch.path() / "not yet"), "") << "the engine makes it";

  const fs::path rootsOwn = scratch.path() / "root's own";
  fs::create_directory(rootsOwn);
  // 0770 with owner and group root leaves nobody outside. The suggested fix depends on whether the
  // lock group exists on this machine.
  fs::permissions(rootsOwn, fs::perms::owner_all | fs::perms::group_all);
  EXPECT_THAT(ProblemAsNobody(rootsOwn),
              AllOf(HasSubstr(rootsOwn.string()), HasSubstr("所有者 root、グループ root、権限 0770"),
                    HasSubstr("ユーザー nobody"),
                    HasSubstr(lockGroup != nullptr ? "sudo chgrp -R firebird '"
                                                   : "sudo addgroup --system firebird")));

  const fs::path file = scratch.path() / "file";
  std::ofstream(file) << "x";
  EXPECT_THAT(ProblemAsNobody(file), HasSubstr("フォルダではありません"));

  // The remaining case needs the lock group to exist.
  if (lockGroup == nullptr) return;
  const fs::path groups = scratch.path() / "groups";
  fs::create_directory(groups);
  fs::permissions(groups, fs::perms::owner_all | fs::perms::group_all);
  // Once the folder belongs to the lock group, only nobody's membership is missing. So the fix is
  // adding the user, with no chgrp.
  ASSERT_EQ(chown(groups.c_str(), 0, lockGroup->gr_gid), 0);
  const std::string problem = ProblemAsNobody(groups);
  EXPECT_THAT(problem, AllOf(HasSubstr("グループ firebird、権限 0770"),
                             HasSubstr("sudo adduser nobody firebird")));
  EXPECT_THAT(problem, ::testing::Not(HasSubstr("chgrp"))) << "the folder itself is right";
}

}  // namespace
}  // namespace suirei::db::fb
