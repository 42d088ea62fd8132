/*
 * Records the first SIGTERM or SIGINT in an atomic flag that StopSignal reads and ThrowIfStopped
 * turns into a BuildStopped exception at the build's own check points.
 */
#include "zaimudb/build_stop.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <string>

namespace suirei::zaimudb {
namespace {

std::atomic<int> stopSignal{0};

void OnStopSignal(int signal) {
  // The exchange stores the signal only while the flag is 0, so the first signal is the one kept;
  // _exit is used because it is async-signal-safe, unlike exit.
  int none = 0;
  if (!stopSignal.compare_exchange_strong(none, signal)) _exit(128 + signal);
}

}  // namespace

BuildStopped::BuildStopped(int signal)
    : std::runtime_error("stopped by signal " + std::to_string(signal)), signal_(signal) {}

void InstallStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

int StopSignal() { return stopSignal.load(); }

void ThrowIfStopped() {
  if (const int signal = StopSignal(); signal != 0) throw BuildStopped(signal);
}

}  // namespace suirei::zaimudb
