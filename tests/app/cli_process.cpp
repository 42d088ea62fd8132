/*
 * Runs a shell command as a child process with standard input on /dev/null, standard error in a
 * file and standard output in a file or a pipe, then lets a test poll it, signal it, drain its
 * held pipe and reap it. The constructor forks and execs; Wait polls waitpid with WNOHANG and,
 * once the child is reaped, sets pid_ to -1, so the destructor kills and reaps only a child nobody
 * has waited for. heldPipeEnd_ is set only for StdoutKind::FullPipe and is closed by the
 * destructor.
 */
#include "cli_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <thread>
#include <vector>

namespace suirei::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Asks `done` every 20 ms until the deadline, then once more after it, so a condition met at the
// last moment still counts; with a zero timeout it is asked exactly once.
bool PollUntil(std::chrono::milliseconds timeout, const auto& done) {
  const auto until = Clock::now() + timeout;
  while (Clock::now() < until) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return done();
}

// Fills the pipe to the brim, so that the next write of the other end waits.
void FillPipe(int writeEnd) {
  fcntl(writeEnd, F_SETPIPE_SZ, 4096);
  const int flags = fcntl(writeEnd, F_GETFL);
  // Non-blocking, so a write into the full pipe fails with EAGAIN instead of hanging the test.
  fcntl(writeEnd, F_SETFL, flags | O_NONBLOCK);
  const std::vector<char> block(4096, '.');
  while (write(writeEnd, block.data(), block.size()) > 0) {
  }
  // A pipe write of up to PIPE_BUF bytes is all or nothing, so a whole block can fail while room
  // is left; single bytes fill that remainder.
  while (write(writeEnd, block.data(), 1) > 0) {
  }
  // O_NONBLOCK belongs to the open file description the child gets as its output, so it is cleared
  // again; otherwise the child's first write would fail instead of waiting.
  fcntl(writeEnd, F_SETFL, flags);
}

}  // namespace

CliProcess::CliProcess(const std::string& command, StdoutKind kind,
                       const std::filesystem::path& outFile, const std::filesystem::path& errFile) {
  int stdoutFd = -1;
  if (kind == StdoutKind::File) {
    stdoutFd = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  } else {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    stdoutFd = ends[1];
    // The reading end is closed before the fork, so the child's first write meets a pipe without a
    // reader.
    if (kind == StdoutKind::ClosedPipe) {
      close(ends[0]);
    } else {
      heldPipeEnd_ = ends[0];
      FillPipe(ends[1]);
    }
  }
  const int errFd = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int nullFd = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (stdoutFd < 0 || errFd < 0 || nullFd < 0) throw std::runtime_error("cannot open the streams");
  pid_ = fork();
  if (pid_ == 0) {
    // The test runner's own dispositions and mask are not what a shell gives a program.
    signal(SIGPIPE, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // The copies made by dup2 lack O_CLOEXEC, so only descriptors 0, 1 and 2 survive the exec; the
    // originals close there.
    dup2(nullFd, 0);
    dup2(stdoutFd, 1);
    dup2(errFd, 2);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    // Reached only when exec fails; 127 is the shell's code for a command it cannot run, and _exit
    // skips the parent's exit handlers in the forked copy.
    _exit(127);
  }
  // The parent drops its copies, so the child alone holds the pipe's writing end and
  // ReadHeldOutput sees end of file once the child closes it.
  close(stdoutFd);
  close(errFd);
  close(nullFd);
  if (pid_ < 0) throw std::runtime_error("fork failed");
}

CliProcess::~CliProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (heldPipeEnd_ >= 0) close(heldPipeEnd_);
}

bool CliProcess::WaitUntil(const std::function<bool()>& done,
                           std::chrono::milliseconds timeout) const {
  return PollUntil(timeout, [&] {
    try {
      return done();
    } catch (const std::exception&) {
      return false;  // e.g. a file read while it is being rewritten
    }
  });
}

// Counts the entries of /proc/<pid>/task; an error, such as the process being gone, ends the count
// at what it has reached.
int CliProcess::Threads() const {
  std::error_code error;
  int count = 0;
  for (std::filesystem::directory_iterator it("/proc/" + std::to_string(pid_) + "/task", error), end;
       !error && it != end; it.increment(error))
    ++count;
  return count;
}

void CliProcess::Signal(int number) const { kill(pid_, number); }

std::string CliProcess::ReadHeldOutput() {
  std::string output;
  char buffer[4096];
  ssize_t got = 0;
  // Reads until end of file, so it blocks until every holder of the writing end closes it; EINTR
  // is retried, any other error ends with what was read.
  while (heldPipeEnd_ >= 0 && (got = read(heldPipeEnd_, buffer, sizeof buffer)) != 0) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    output.append(buffer, static_cast<std::size_t>(got));
  }
  return output;
}

std::optional<ProcessEnd> CliProcess::Wait(std::chrono::milliseconds timeout) {
  int status = 0;
  // waitpid with WNOHANG returns 0 while the child runs and its pid once it has ended.
  const bool ended = PollUntil(timeout, [&] { return waitpid(pid_, &status, WNOHANG) == pid_; });
  if (!ended) return std::nullopt;
  pid_ = -1;
  // A run ended by kill -9 gives exitCode -1 and signal 9.
  if (WIFSIGNALED(status)) return ProcessEnd{-1, WTERMSIG(status)};
  return ProcessEnd{WEXITSTATUS(status), 0};
}

}  // namespace suirei::testing
