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

InterruptWatch::InterruptWatch(std::function<void()> onFirst) : onFirst_(std::move(onFirst)) {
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
  while (!stopping_) {
    int number = 0;
    if (sigwait(&set, &number) != 0 || number == kWakeSignal) continue;
    int none = 0;
    if (signal_.compare_exchange_strong(none, number) && onFirst_) onFirst_();
  }
}

}  // namespace suirei::platform
