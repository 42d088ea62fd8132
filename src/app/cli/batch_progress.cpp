/*
 * Formats the batch progress line and keeps it drawn. Start, Finish, WriteAbove and the ticker
 * thread share the counters, times and drawn state under one mutex. On a terminal a background
 * thread wakes each second to redraw, and the line is erased before any other output goes to
 * standard error. End clears the line and stops the thread, and the destructor calls End, so the
 * line and the thread do not outlive the object.
 */
#include "app/cli/batch_progress.h"

#include <cstdio>
#include <ostream>

#include "text/columns.h"

namespace suirei::app {
namespace {

// A name longer than this would wrap on a narrow terminal, and a wrapped line cannot be
// redrawn in place.
constexpr std::size_t kNameColumns = 40;

// A negative time shows as 0:00, and minutes are not split into hours, so 3725 s gives "62:05".
std::string MinutesSeconds(std::chrono::seconds time) {
  const long long total = std::max<long long>(time.count(), 0);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%lld:%02lld", total / 60, total % 60);
  return buffer;
}

}  // namespace

std::string ProgressLine(int current, int total, const std::string& name,
                         std::chrono::seconds elapsed, int done, std::chrono::seconds spent,
                         std::chrono::seconds currentElapsed) {
  std::string line = "[" + std::to_string(current) + "/" + std::to_string(total) + "] " +
                     text::CutToWidth(name, kNameColumns) + " 経過 " + MinutesSeconds(elapsed);
  if (done > 0) {
    // Example: 3 done in 90 s gives a mean of 30 s; with 12 in total, 9 remain, 270 s, less 10 s
    // already spent on the current one, 260 s, shown as "4:20" and clamped at zero when the
    // current data set runs over.
    const auto mean = spent / done;
    const auto left = mean * (total - done) - currentElapsed;
    line += " 残り約 " + MinutesSeconds(std::max(left, std::chrono::seconds(0)));
  }
  return line;
}

TBatchProgress::TBatchProgress(std::ostream& err, bool terminal, int total)
    : err_(err), terminal_(terminal), total_(total) {
  // Only a terminal gets the redrawing thread; for a log, Start writes the plain line and nothing
  // is redrawn.
  if (terminal_) ticker_ = std::jthread([this](std::stop_token stop) { Tick(stop); });
}

TBatchProgress::~TBatchProgress() { End(); }

void TBatchProgress::Start(int current, const std::string& name, const std::string& plainLine) {
  std::lock_guard lock(mutex_);
  current_ = current;
  name_ = name;
  currentBegun_ = Clock::now();
  if (!terminal_) {
    err_ << plainLine << std::endl;
    return;
  }
  DrawLocked();
}

void TBatchProgress::Finish() {
  std::lock_guard lock(mutex_);
  ++done_;
  spent_ += Clock::now() - currentBegun_;
}

void TBatchProgress::WriteAbove(const std::function<void()>& write) {
  std::lock_guard lock(mutex_);
  ClearLocked();
  write();
  // Redrawn only once a data set has started and End has not run, so messages written before the
  // first Start or after End leave no line behind.
  if (current_ > 0 && !ended_) DrawLocked();
}

void TBatchProgress::End() {
  {
    std::lock_guard lock(mutex_);
    // This guard makes End run once, so the destructor's call after an explicit End does nothing.
    if (ended_) return;
    ended_ = true;
    ClearLocked();
  }
  // The join is done outside the lock because Tick holds the mutex between waits and must get it
  // back to see the stop request.
  if (ticker_.joinable()) {
    ticker_.request_stop();
    wake_.notify_all();
    ticker_.join();
  }
}

void TBatchProgress::DrawLocked() {
  if (!terminal_ || ended_ || current_ == 0) return;
  using std::chrono::duration_cast;
  using std::chrono::seconds;
  const Clock::time_point now = Clock::now();
  // "\r" returns to the start of the line and "\x1b[K" erases to its end, so a shorter line leaves
  // no characters of a longer one.
  err_ << "\r\x1b[K"
       << ProgressLine(current_, total_, name_, duration_cast<seconds>(now - begun_), done_,
                       duration_cast<seconds>(spent_), duration_cast<seconds>(now - currentBegun_))
       << std::flush;
  shown_ = true;
}

void TBatchProgress::ClearLocked() {
  if (!shown_) return;
  err_ << "\r\x1b[K" << std::flush;
  shown_ = false;
}

void TBatchProgress::Tick(std::stop_token stop) {
  std::unique_lock lock(mutex_);
  while (!stop.stop_requested()) {
    // The wait releases the mutex, letting Start and WriteAbove run. Because the predicate is
    // always false, only the one-second timeout or a stop request ends the wait.
    wake_.wait_for(lock, stop, std::chrono::seconds(1), [] { return false; });
    if (!stop.stop_requested()) DrawLocked();
  }
}

}  // namespace suirei::app
