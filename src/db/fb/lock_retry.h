#pragma once
// Writes of rows that another workstation may be writing at the same moment (the link settings
// of a data set several workstations generate from through one server, the logon entries). The
// program's transactions are "nowait", as the product's are, so a lock conflict fails at once;
// the waiting is done here instead: the operation is tried again after a short pause while the
// conflict lasts, for a bounded time, and a conflict that remains then passes on.

#include <chrono>
#include <functional>

namespace suirei::db::fb {

class FbError;

// A conflict with another transaction's uncommitted write: deadlock (a nowait update
// conflict), lock_conflict or update_conflict. Waiting may end it; nothing else here.
bool IsLockConflict(const FbError& error);

// Runs `attempt` (which must roll back what it started when it throws) until it returns, an
// error other than a lock conflict passes, or `patience` is spent. Pauses grow from 20 ms to
// 320 ms, with a little jitter so that workstations that collided do not collide again.
void RetryOnLockConflict(const std::function<void()>& attempt,
                         std::chrono::milliseconds patience = std::chrono::seconds(10));

}  // namespace suirei::db::fb
