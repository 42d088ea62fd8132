#pragma once
// The interrupts of a run, on the command line and in the wizard: Ctrl-C, SIGTERM or a closed
// terminal stop a run at its next safe point, and the run unwinds through its normal cleanup
// (the file complete or absent, the data set released, the logon entry removed). From the
// signal until the cleanup begins, every statement that runs is cancelled, so a long
// computation does not hold the run up. The wizard starts the same watch; there an interrupt
// closes every window as a cancel would.

#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>

namespace suirei::app {

// Thrown at a safe point after an interrupt; its text is the message the user sees.
class ERunInterrupted : public std::runtime_error {
 public:
  ERunInterrupted();
};

// For the whole process, first thing in main (before any thread starts).
void StartInterruptWatch();

bool InterruptRequested();
// A safe point: throws ERunInterrupted after an interrupt.
void ThrowIfInterrupted();
// Before any cleanup (the release, the removal of the logon entry): nothing started from now
// on is cancelled.
void BeginCleanupAfterInterrupt();
// Between an interrupt and the cleanup: the work's statements fail because they were cancelled,
// and their failures are no news to the user, who asked for the stop.
bool CancellingAfterInterrupt();
// A line typed on the terminal `fd` (without its end; a last line may lack it), or nothing at
// the end of input or after an interrupt: a question waits for the user, yet Ctrl-C ends it.
std::optional<std::string> ReadLineUnlessInterrupted(int fd);

// The exit status a shell gives a death by the signal (130 for SIGINT, 143 for SIGTERM, 129
// for SIGHUP); 0 without an interrupt.
int InterruptExitStatus();

// A command's exit status as it ends: a failure (2) after an interrupt becomes the interrupt's
// status, told on `err`; any other status (the work was done) stands.
int ExitStatusAfterInterrupt(int exitCode, std::ostream& err);

}  // namespace suirei::app
