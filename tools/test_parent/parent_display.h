#pragma once
// The test parent's side of the display: its own window, and what the launched program did to
// it, as the X server reports it: the result messages, whether a window of the program was
// transient for it, whether it was asked to the front.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace suirei::tools {

struct ResultMessage {
  int messageNo = 0;
  int messageParam = 0;
  int returnCode = 0;
};

class ParentDisplay {
 public:
  // Connects to $DISPLAY and shows the parent's window; std::runtime_error without a display.
  ParentDisplay();
  ~ParentDisplay();
  ParentDisplay(const ParentDisplay&) = delete;
  ParentDisplay& operator=(const ParentDisplay&) = delete;

  std::uint32_t Window() const;
  // Handles the events that arrived, waiting at most `wait` for one.
  void Pump(std::chrono::milliseconds wait);
  // Handles every event the server sent up to now.
  void Drain();

  const std::vector<ResultMessage>& Results() const { return results_; }
  // Whether a window of the program was transient for the parent's and stayed so up to the
  // result message (or to its end).
  bool KeptTransientChild() const { return hadTransientChild_ && !lostTransientChild_; }
  // The title of the last window that was transient for the parent's, as the window manager
  // shows it; "" without one.
  const std::string& ChildTitle() const { return childTitle_; }
  bool AskedToFront() const { return askedToFront_; }

 private:
  struct Connection;
  void Handle(const void* event);
  void CheckTransient(std::uint32_t window);

  std::unique_ptr<Connection> x_;
  std::vector<ResultMessage> results_;
  bool hadTransientChild_ = false;
  bool lostTransientChild_ = false;
  std::uint32_t childWindow_ = 0;
  std::string childTitle_;
  bool askedToFront_ = false;
};

}  // namespace suirei::tools
