/*
 * Retries an operation while it fails with a lock conflict, with growing, jittered pauses until a
 * deadline.
 */
#include "db/fb/lock_retry.h"

#include <unistd.h>

#include <algorithm>
#include <random>
#include <thread>

#include "db/fb/fb_error.h"

namespace suirei::db::fb {
namespace {

constexpr long kIscLockConflict = 335544345;  // lock_conflict

}  // namespace

bool IsLockConflict(const FbError& error) {
  for (long code : {kIscDeadlock, kIscLockConflict, kIscUpdateConflict})
    if (error.Has(code)) return true;
  return false;
}

void RetryOnLockConflict(const std::function<void()>& attempt,
                         std::chrono::milliseconds patience) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point giveUp = Clock::now() + patience;
  // Seeding from the process id gives each process its own jitter sequence.
  std::minstd_rand jitter(static_cast<unsigned>(::getpid()));
  std::chrono::milliseconds pause(20);
  for (;;) {
    try {
      attempt();
      return;
    } catch (const FbError& error) {
      // The error is rethrown once the next pause would pass the deadline, so the last conflict
      // reaches the caller.
      if (!IsLockConflict(error) || Clock::now() + pause > giveUp) throw;
    }
    std::this_thread::sleep_for(pause + std::chrono::milliseconds(jitter() % 20));
    // Pauses run 20, 40, 80 and 160 ms, then stay at 320 ms, each plus 0 to 19 ms of jitter.
    pause = std::min(pause * 2, std::chrono::milliseconds(320));
  }
}

}  // namespace suirei::db::fb
