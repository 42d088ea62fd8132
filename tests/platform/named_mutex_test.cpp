#include "platform/named_mutex.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

#include "support/testkit.h"

extern char** environ;

namespace suirei::platform {
namespace {

namespace fs = std::filesystem;
using suirei::testkit::ScopedEnv;
using suirei::testkit::ScratchDir;

constexpr auto kPatience = std::chrono::seconds(10);

// The mutex_holder helper in a child process, talked to through pipes on its standard input
// and output. Closing its input ends it normally.
class Holder {
 public:
  explicit Holder(const std::string& name) {
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::string program = SUIREI_MUTEX_HOLDER;
    char* argv[] = {program.data(), const_cast<char*>(name.c_str()), nullptr};
    const int error = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    toChild_ = in[1];
    fromChild_ = out[0];
    if (error != 0) throw std::system_error(error, std::generic_category(), "posix_spawn");
  }

  ~Holder() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (toChild_ >= 0) close(toChild_);
    close(fromChild_);
  }

  // The first line the helper prints; empty when it prints nothing in time.
  std::string FirstLine() {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd p{fromChild_, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char c;
      if (read(fromChild_, &c, 1) != 1 || c == '\n') break;
      line += c;
    }
    return line;
  }

  void CloseInput() {
    close(toChild_);
    toChild_ = -1;
  }
  void Kill() { kill(pid_, SIGKILL); }

  // The wait status once the helper has ended; -1 when it does not end in time.
  int Wait() {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return status;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
  }

 private:
  pid_t pid_ = -1;
  int toChild_ = -1;
  int fromChild_ = -1;
};

class NamedMutexTest : public ::testing::Test {
 protected:
  ScratchDir scratch_;
  ScopedEnv lockDir_{"SUIREI_LOCK_DIR", scratch_.path().c_str()};
};

TEST_F(NamedMutexTest, HeldByAnotherProcessUntilItEndsOrIsKilled) {
  for (const bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "killed" : "ended normally");
    Holder holder("SUIREI_RENDO");
    ASSERT_EQ(holder.FirstLine(), "held");

    EXPECT_TRUE(NamedMutex::Exists("SUIREI_RENDO"));
    EXPECT_EQ(NamedMutex::Create("SUIREI_RENDO"), nullptr);
    EXPECT_FALSE(NamedMutex::Exists("MARESOL000")) << "another name is another mutex";

    if (killed) {
      holder.Kill();
      const int status = holder.Wait();
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    } else {
      holder.CloseInput();
      const int status = holder.Wait();
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_FALSE(NamedMutex::Exists("SUIREI_RENDO"));
    EXPECT_NE(NamedMutex::Create("SUIREI_RENDO"), nullptr);
  }
}

TEST_F(NamedMutexTest, HeldHereIsSeenByAnotherProcessAndFreedOnDestruction) {
  auto mutex = NamedMutex::Create("SUIREI_RENDO");
  ASSERT_NE(mutex, nullptr);
  {
    Holder holder("SUIREI_RENDO");
    EXPECT_EQ(holder.FirstLine(), "busy");
  }
  mutex.reset();
  Holder holder("SUIREI_RENDO");
  EXPECT_EQ(holder.FirstLine(), "held");
}

// Exists must give back the lock it took to look: a mutex that merely was tested must stay
// free for this and for every other process.
TEST_F(NamedMutexTest, ExistsOnAFreeMutexLeavesItFree) {
  EXPECT_FALSE(NamedMutex::Exists("MARESOL_TOOLS"));
  EXPECT_FALSE(NamedMutex::Exists("MARESOL_TOOLS"));
  Holder holder("MARESOL_TOOLS");
  EXPECT_EQ(holder.FirstLine(), "held");
}

TEST_F(NamedMutexTest, ASecondCreateInTheSameProcessFails) {
  auto first = NamedMutex::Create("SUIREI_RENDO");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(NamedMutex::Create("SUIREI_RENDO"), nullptr);
  EXPECT_TRUE(NamedMutex::Exists("SUIREI_RENDO"));
  first.reset();
  EXPECT_FALSE(NamedMutex::Exists("SUIREI_RENDO"));
}

// A program started while we hold the mutex (a helper, the tax-form application) must not
// inherit the lock and keep it after we let go.
TEST_F(NamedMutexTest, AChildProcessDoesNotInheritTheLock) {
  auto mutex = NamedMutex::Create("SUIREI_RENDO");
  ASSERT_NE(mutex, nullptr);
  Holder child("OTHER");
  ASSERT_EQ(child.FirstLine(), "held");
  mutex.reset();
  EXPECT_FALSE(NamedMutex::Exists("SUIREI_RENDO"));
}

// Another user must be able to open the file after us, whatever our umask was.
TEST_F(NamedMutexTest, LockFileIsOpenToEveryUser) {
  const mode_t oldMask = umask(077);
  auto mutex = NamedMutex::Create("SUIREI_RENDO");
  umask(oldMask);
  ASSERT_NE(mutex, nullptr);
  struct stat st {};
  ASSERT_EQ(stat((scratch_.path() / "SUIREI_RENDO.lock").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0666u);
}

// The lock folder is writable by everyone: a link planted under a mutex's name must not make
// us create, re-mode or lock a file elsewhere.
TEST_F(NamedMutexTest, APlantedSymbolicLinkIsRefused) {
  const fs::path victim = scratch_.path() / "victim";
  std::ofstream(victim) << "data";
  fs::permissions(victim, fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink(victim, scratch_.path() / "SUIREI_RENDO.lock");
  fs::create_symlink(scratch_.path() / "missing", scratch_.path() / "MARESOL000.lock");

  EXPECT_THROW(NamedMutex::Create("SUIREI_RENDO"), std::system_error);
  EXPECT_THROW(NamedMutex::Exists("SUIREI_RENDO"), std::system_error);
  EXPECT_THROW(NamedMutex::Create("MARESOL000"), std::system_error);
  EXPECT_EQ(fs::status(victim).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_FALSE(fs::exists(scratch_.path() / "missing"));
}

TEST_F(NamedMutexTest, NamesThatAreNotPlainFileNamesAreRefused) {
  const std::string names[] = {"", ".", "..", "a/b", "/etc/passwd", std::string("a\0b", 3)};
  for (const auto& name : names) {
    EXPECT_THROW(NamedMutex::Exists(name), std::invalid_argument) << name;
    EXPECT_THROW(NamedMutex::Create(name), std::invalid_argument) << name;
  }
  EXPECT_TRUE(fs::is_empty(scratch_.path()));
}

TEST_F(NamedMutexTest, AMissingLockFolderIsCreated) {
  const fs::path nested = scratch_.path() / "a" / "b";
  ScopedEnv lockDir("SUIREI_LOCK_DIR", nested.c_str());
  EXPECT_NE(NamedMutex::Create("SUIREI_RENDO"), nullptr);
  EXPECT_TRUE(fs::exists(nested / "SUIREI_RENDO.lock"));
}

}  // namespace
}  // namespace suirei::platform
