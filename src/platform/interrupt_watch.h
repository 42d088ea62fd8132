#pragma once
// Interrupts (SIGINT, SIGTERM, SIGHUP) as a request to stop rather than a death. A program that
// holds a data set marked in use, a logon entry and a half-written file must release them all
// before it ends, so it never lets a signal handler run in the middle of its work (nor the
// database client's own handlers, which shut the engine down under the running statements):
// the signals are blocked in every thread and taken by one watcher thread (sigwait), which
// records the first one and calls back, so that a long statement can be cancelled; it calls
// back again every tenth of a second, since a statement may begin just after the signal. The
// work asks at its safe points and unwinds through its normal cleanup. Later signals change
// nothing: the cleanup that the first one started is never cut short.
//
// A closed pipe is an ordinary write error: SIGPIPE is ignored.

#include <atomic>
#include <functional>
#include <thread>

namespace suirei::platform {

// Blocks the interrupt signals in the calling thread (every thread started later inherits the
// mask) and ignores SIGPIPE. Call first thing in main, before any library starts a thread.
void BlockInterruptSignals();

class InterruptWatch {
 public:
  // Starts the watcher; `onInterrupted` runs on the watcher thread at the first signal and
  // every tenth of a second after it, until the watch ends.
  explicit InterruptWatch(std::function<void()> onInterrupted);
  ~InterruptWatch();
  InterruptWatch(const InterruptWatch&) = delete;
  InterruptWatch& operator=(const InterruptWatch&) = delete;

  // The first signal received; 0 before any.
  int Signal() const { return signal_.load(); }
  // The status a shell reports for a death by that signal (128 + its number); 0 before any.
  int ExitStatus() const;

 private:
  void Watch();

  std::function<void()> onInterrupted_;
  std::atomic<int> signal_{0};
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace suirei::platform
