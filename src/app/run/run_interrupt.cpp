#include "app/run/run_interrupt.h"

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <memory>
#include <ostream>

#include "db/fb/cancellation.h"
#include "platform/interrupt_watch.h"

namespace suirei::app {
namespace {

// Signals belong to the process: so does their watch, for the life of main.
std::unique_ptr<platform::InterruptWatch>& Watch() {
  static std::unique_ptr<platform::InterruptWatch> watch;
  return watch;
}

// Set once the cleanup after an interrupt has begun.
std::atomic<bool>& CleanupBegun() {
  static std::atomic<bool> begun{false};
  return begun;
}

}  // namespace

ERunInterrupted::ERunInterrupted() : std::runtime_error("処理が中断されました。") {}

void StartInterruptWatch() {
  if (Watch()) return;
  Watch() = std::make_unique<platform::InterruptWatch>([] { db::fb::CancelRunningOperations(); });
}

bool InterruptRequested() { return Watch() && Watch()->Signal() != 0; }

void ThrowIfInterrupted() {
  if (InterruptRequested()) throw ERunInterrupted();
}

void BeginCleanupAfterInterrupt() {
  if (InterruptRequested()) CleanupBegun() = true;
  db::fb::HoldCancellations();
}

bool CancellingAfterInterrupt() { return InterruptRequested() && !CleanupBegun(); }

std::optional<std::string> ReadLineUnlessInterrupted(int fd) {
  std::string line;
  for (;;) {
    if (InterruptRequested()) return std::nullopt;
    pollfd ready{fd, POLLIN, 0};
    // The signals are taken by the watcher thread, so nothing wakes this one: it looks again
    // at least every tenth of a second.
    const int polled = poll(&ready, 1, 100);
    if (polled < 0 && errno != EINTR) return std::nullopt;
    if (polled <= 0) continue;
    char c = 0;
    const ssize_t got = read(fd, &c, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) return line.empty() ? std::nullopt : std::optional<std::string>(line);
    if (c == '\n') return line;
    line += c;
  }
}

int InterruptExitStatus() { return Watch() ? Watch()->ExitStatus() : 0; }

int ExitStatusAfterInterrupt(int exitCode, std::ostream& err) {
  if (exitCode != 2 || !InterruptRequested()) return exitCode;
  err << ERunInterrupted().what() << std::endl;
  return InterruptExitStatus();
}

}  // namespace suirei::app
