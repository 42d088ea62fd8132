#include "db/fb/cancellation.h"

#include <ibase.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "db/fb/api.h"

namespace suirei::db::fb {
namespace {

// The mutex is held across each cancel call, so a handle is never detached (and released)
// while the watcher thread uses it. Both live until the process ends: a signal may come while
// static objects are being destroyed.
std::mutex& Guard() {
  static auto* guard = new std::mutex;
  return *guard;
}

std::vector<Firebird::IAttachment*>& Tracked() {
  static auto* handles = new std::vector<Firebird::IAttachment*>;
  return *handles;
}

// Both under Guard().
bool requested = false;
bool held = false;

void Cancel(Firebird::IAttachment* handle, int option) noexcept {
  try {
    api::QuietStatus status;
    handle->cancelOperation(&status, option);
  } catch (...) {
  }
}

}  // namespace

void CancelRunningOperations() noexcept {
  const std::lock_guard lock(Guard());
  if (held) return;
  requested = true;
  for (Firebird::IAttachment* handle : Tracked()) Cancel(handle, fb_cancel_raise);
}

void HoldCancellations() noexcept {
  const std::lock_guard lock(Guard());
  held = true;
  if (!requested) return;
  // Disabling drops a pending request; enabling again leaves the attachment as it was.
  for (Firebird::IAttachment* handle : Tracked()) {
    Cancel(handle, fb_cancel_disable);
    Cancel(handle, fb_cancel_enable);
  }
}

namespace detail {

void Track(Firebird::IAttachment* handle) {
  const std::lock_guard lock(Guard());
  Tracked().push_back(handle);
}

void Untrack(Firebird::IAttachment* handle) noexcept {
  const std::lock_guard lock(Guard());
  std::erase(Tracked(), handle);
}

}  // namespace detail
}  // namespace suirei::db::fb
