/*
 * Keeps the termination flag and the handler slot as function-local statics, so both exist before
 * the first caller uses them.
 */
#include "core/termination.h"

#include <atomic>

namespace suirei {
namespace {

std::atomic<bool>& Requested() {
  static std::atomic<bool> requested{false};
  return requested;
}

}  // namespace

void RequestTermination() {
  Requested() = true;
  // The flag is raised before the handler runs, so the handler already sees TerminationRequested()
  // as true.
  if (const auto& handler = OnTerminationRequest()) handler();
}

bool TerminationRequested() { return Requested(); }

TerminationHandler& OnTerminationRequest() {
  static TerminationHandler handler;
  return handler;
}

void ResetTerminationRequest() { Requested() = false; }

}  // namespace suirei
