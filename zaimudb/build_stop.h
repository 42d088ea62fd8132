#pragma once
// Stopping a build on SIGTERM or SIGINT (Ctrl-C). The signal only raises a flag; the build
// looks at it between rows and steps and throws BuildStopped, so that the ordinary failure
// path removes the half-built staging folder and the program exits with 128 + the signal.
// The database engine handles these signals too (it shuts its connections down), so a stopped
// build may fail with the engine's error first: StopSignal() tells such a failure from others.
// A second signal ends the process at once: the leftover staging folder is then cleaned by
// the next build of the same target.

#include <stdexcept>

namespace suirei::zaimudb {

class BuildStopped : public std::runtime_error {
 public:
  explicit BuildStopped(int signal);
  int Signal() const { return signal_; }

 private:
  int signal_;
};

// Installs the handlers of SIGTERM and SIGINT.
void InstallStopSignals();
// The signal that asked the build to stop, or 0.
int StopSignal();
// Throws BuildStopped once a stop was asked for.
void ThrowIfStopped();

}  // namespace suirei::zaimudb
