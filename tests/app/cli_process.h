#pragma once
// suirei-rendo-cli started in the background, so that a test can do what users and scripts do
// to a running program: press Ctrl-C, send SIGTERM, kill -9 it, or give it a standard output
// that is closed or that nobody reads.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace suirei::testing {

enum class StdoutKind {
  File,        // a file the test reads
  ClosedPipe,  // a pipe whose reading end is closed before the program starts
  FullPipe,    // a pipe that nobody reads and that is already full: the first write waits
};

struct ProcessEnd {
  int exitCode = -1;  // when it exited
  int signal = 0;     // when a signal ended it
};

class CliProcess {
 public:
  // Runs the shell command (which must exec the program, so that the process is the program).
  CliProcess(const std::string& command, StdoutKind kind, const std::filesystem::path& outFile,
             const std::filesystem::path& errFile);
  // Kills what still runs.
  ~CliProcess();
  CliProcess(const CliProcess&) = delete;
  CliProcess& operator=(const CliProcess&) = delete;

  // True once `done` answers true (asked every 20 ms; an exception counts as false).
  bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) const;
  // How many threads the process runs now (0 once it has ended).
  int Threads() const;
  void Signal(int number) const;
  // With StdoutKind::FullPipe: reads what the program writes until it closes its output, so a
  // run that waited for a reader goes on to its end.
  std::string ReadHeldOutput();
  // Nothing when it still runs after `timeout` (it is then killed).
  std::optional<ProcessEnd> Wait(std::chrono::milliseconds timeout);

 private:
  pid_t pid_ = -1;
  int heldPipeEnd_ = -1;
};

}  // namespace suirei::testing
