#include "platform/interrupt_watch.h"

#include <pthread.h>
#include <signal.h>

namespace suirei::platform {
namespace {

// SIGUSR2 only wakes the watcher when it is told to stop; it is never sent from outside.
constexpr int kWakeSignal = SIGUSR2;

sigset_t WatchedSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  sigaddset(&set, kWakeSignal);
  return set;
}

}  // namespace

void BlockInterruptSignals() {
  const sigset_t set = WatchedSignals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  signal(SIGPIPE, SIG_IGN);
}

InterruptWatch::InterruptWatch(std::function<void()> onInterrupted)
    : onInterrupted_(std::move(onInterrupted)) {
  // Also here, in case the caller forgot: a signal must never reach a thread that can take it.
  BlockInterruptSignals();
  thread_ = std::thread([this] { Watch(); });
}

InterruptWatch::~InterruptWatch() {
  stopping_ = true;
  pthread_kill(thread_.native_handle(), kWakeSignal);
  thread_.join();
}

int InterruptWatch::ExitStatus() const {
  const int number = signal_.load();
  return number == 0 ? 0 : 128 + number;
}

void InterruptWatch::Watch() {
  const sigset_t set = WatchedSignals();
  // Once interrupted, the callback runs again every tenth of a second: what it stops may only
  // begin after the signal.
  const timespec repeat{0, 100'000'000};
  while (!stopping_) {
    const bool interrupted = signal_.load() != 0;
    const int number = sigtimedwait(&set, nullptr, interrupted ? &repeat : nullptr);
    if (stopping_ || number == kWakeSignal) continue;
    if (number > 0) {
      int none = 0;
      signal_.compare_exchange_strong(none, number);
    }
    if (signal_.load() != 0 && onInterrupted_) onInterrupted_();
  }
}

}  // namespace suirei::platform
