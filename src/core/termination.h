#pragma once
// The request to end the run. A database failure that makes further work unsafe (the engine's
// internal consistency check, a connection that could not be recovered) is found deep inside
// some operation, far from the code that owns the window or the command loop; it raises this
// request and returns, and the owners end the run at their next opportunity:
//
//   - the wizard installs a handler that closes its window (a queued close, so the operation
//     still on the call stack unwinds first) and checks TerminationRequested() before it
//     starts the next step of a generation;
//   - the command line checks TerminationRequested() after each step and exits with the
//     failure code.
//
// The request stays raised for the rest of the process.
// The handler may be called more than once (every request calls it) and must not throw.

#include <functional>

namespace suirei {

using TerminationHandler = std::function<void()>;

// Raises the request and calls the installed handler, if any.
void RequestTermination();
bool TerminationRequested();

// The handler slot: the program fills it at start and clears it at exit.
TerminationHandler& OnTerminationRequest();

// Lowers the request again; for tests, which run many "runs" in one process.
void ResetTerminationRequest();

}  // namespace suirei
