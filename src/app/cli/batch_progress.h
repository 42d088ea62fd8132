#pragma once
// The progress of a batch on standard error. On a terminal one line, redrawn every second and
// whenever something changes: "[3/12] 翠嶺工業 経過 1:05 残り約 4:20", the rest estimated from
// the mean time of the data sets done so far; messages are printed above it as they come. When
// standard error is a file or a pipe (a log), one plain line per data set as it starts.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <iosfwd>
#include <mutex>
#include <string>
#include <thread>

namespace suirei::app {

// The progress line: `done` data sets finished in `spent`, the `current`th of `total` (named
// `name`) running, `elapsed` since the batch began. Without a finished data set there is no
// estimate yet.
std::string ProgressLine(int current, int total, const std::string& name,
                         std::chrono::seconds elapsed, int done, std::chrono::seconds spent,
                         std::chrono::seconds currentElapsed);

class TBatchProgress {
 public:
  TBatchProgress(std::ostream& err, bool terminal, int total);
  ~TBatchProgress();
  TBatchProgress(const TBatchProgress&) = delete;
  TBatchProgress& operator=(const TBatchProgress&) = delete;

  // The data set `current` (1 to total) starts; `plainLine` is what a log gets.
  void Start(int current, const std::string& name, const std::string& plainLine);
  // The data set that ran has finished.
  void Finish();
  // Runs `write` (which writes to standard error) with the progress line out of its way.
  void WriteAbove(const std::function<void()>& write);
  // Removes the line for good (before the summary).
  void End();

 private:
  using Clock = std::chrono::steady_clock;
  void DrawLocked();
  void ClearLocked();
  void Tick(std::stop_token stop);

  std::ostream& err_;
  const bool terminal_;
  const int total_;
  std::mutex mutex_;
  std::condition_variable_any wake_;
  const Clock::time_point begun_ = Clock::now();
  Clock::time_point currentBegun_ = begun_;
  Clock::duration spent_{};
  int current_ = 0;
  int done_ = 0;
  std::string name_;
  bool shown_ = false;
  bool ended_ = false;
  std::jthread ticker_;
};

}  // namespace suirei::app
