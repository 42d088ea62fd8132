#pragma once
// The test parent's side of the display: its own window, and what the launched program did to
// it, as the X server reports it: the result messages, whether a window of the program was
// transient for it, whether it was asked to the front.

#include <chrono>
#include <cstdint>
#include <memory>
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
  bool HadTransientChild() const { return hadTransientChild_; }
  bool AskedToFront() const { return askedToFront_; }

 private:
  struct Connection;
  void Handle(const void* event);
  void CheckTransient(std::uint32_t window);

  std::unique_ptr<Connection> x_;
  std::vector<ResultMessage> results_;
  bool hadTransientChild_ = false;
  bool askedToFront_ = false;
};

}  // namespace suirei::tools
