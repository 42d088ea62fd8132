#include "support/xvfb.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

namespace suirei::testkit {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A loaded machine may take a while to start a server; a wedged one must not hang the tests.
constexpr auto kStartPatience = std::chrono::seconds(30);
constexpr auto kStopPatience = std::chrono::seconds(5);

fs::path NewLogFile() {
  std::string pattern = (fs::temp_directory_path() / "suirei-xvfb-XXXXXX").string();
  const int fd = mkstemp(pattern.data());
  if (fd < 0) throw std::runtime_error("Xvfb: cannot create a log file");
  close(fd);
  return pattern;
}

// Runs in the forked child: only calls that are safe there, everything prepared before the fork.
[[noreturn]] void ExecServer(int displayFd, const char* displayFdText, const char* log,
                             const char* screen) {
  // Should the test program die without its destructors, the server goes with it.
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  const int logFd = open(log, O_WRONLY | O_TRUNC);
  const int nullFd = open("/dev/null", O_RDONLY);
  dup2(nullFd, STDIN_FILENO);
  dup2(logFd, STDOUT_FILENO);
  dup2(logFd, STDERR_FILENO);
  fcntl(displayFd, F_SETFD, 0);
  // -noreset: the server would otherwise reset whenever its last client leaves, refusing the
  // clients that arrive meanwhile.
  execlp("Xvfb", "Xvfb", "-displayfd", displayFdText, "-screen", "0", screen, "-nolisten", "tcp",
         "-noreset", static_cast<char*>(nullptr));
  constexpr char kNoServer[] =
      "cannot run Xvfb: is the package xvfb installed (scripts/bootstrap)?\n";
  [[maybe_unused]] const auto written = write(STDERR_FILENO, kNoServer, sizeof kNoServer - 1);
  _exit(127);
}

// The display number the server writes when it is ready; empty when it never does.
std::string ReadDisplayNumber(int fd) {
  std::string number;
  const auto until = Clock::now() + kStartPatience;
  while (Clock::now() < until) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char c;
    if (read(fd, &c, 1) != 1) return {};
    if (c == '\n') return number;
    number += c;
  }
  return {};
}

bool Answers(const std::string& number) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = "/tmp/.X11-unix/X" + number;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  const bool connected =
      connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return connected;
}

std::string ReadLog(const fs::path& log) {
  std::ifstream in(log);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool WaitForExit(pid_t pid, std::chrono::milliseconds patience) {
  const auto until = Clock::now() + patience;
  do {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (Clock::now() < until);
  return false;
}

}  // namespace

Xvfb::Xvfb(const std::string& screen) : log_(NewLogFile()) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("Xvfb: pipe failed");
  const std::string displayFdText = std::to_string(ends[1]);
  // SUIREI_TEST_SCREEN ("2800x2000x24") gives room to a run at 200 % (QT_SCALE_FACTOR=2).
  const char* wanted = std::getenv("SUIREI_TEST_SCREEN");
  const std::string size = !screen.empty()                       ? screen
                           : wanted != nullptr && *wanted != '\0' ? wanted
                                                                  : "1280x1024x24";
  pid_ = fork();
  if (pid_ == 0) ExecServer(ends[1], displayFdText.c_str(), log_.c_str(), size.c_str());
  close(ends[1]);
  const std::string number = pid_ > 0 ? ReadDisplayNumber(ends[0]) : std::string();
  close(ends[0]);
  bool answers = false;
  for (auto until = Clock::now() + kStartPatience; !number.empty() && Clock::now() < until;) {
    if ((answers = Answers(number))) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!answers) {
    const std::string words = ReadLog(log_);
    Stop();
    throw std::runtime_error("Xvfb did not come up:\n" + words);
  }
  display_ = ":" + number;
}

Xvfb::~Xvfb() { Stop(); }

void Xvfb::Stop() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    if (!WaitForExit(pid_, kStopPatience)) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
  }
  std::error_code ignored;
  fs::remove(log_, ignored);
}

}  // namespace suirei::testkit
