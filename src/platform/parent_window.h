#pragma once
// The window of the parent program that launched the wizard, on an X11 display.
//
// A parent names its window in the launch argument; the wizard owes it two things: while the
// wizard runs, its window is transient for the parent's (WM_TRANSIENT_FOR: window managers keep
// it above the parent and group them), and at exit one client message with the result. X11 has
// no "disabled" window, so nothing stops the user from clicking the parent meanwhile; a parent
// that must not be used ignores its input until the message (or the child's exit) arrives.
//
// The result message is a ClientMessage event of type "SUIREI_RENDO_RESULT", format 32, with
// data.l = {message number, message parameter, return code, 0, 0}, sent to the parent window
// with an empty event mask, so the X server hands it to the client that created the window
// whatever events that client selected. Before it the parent is asked to the front through the
// window manager (_NET_ACTIVE_WINDOW); a manager may refuse.
//
// Nothing here fails: with no parent handle (0), no display ($DISPLAY unset or not answering),
// or a handle that names no window on the display, every call does nothing and answers false.
// The return code reaches the parent as the process's exit status in any case.

#include <cstdint>
#include <memory>

namespace suirei::platform {

class ParentWindow {
 public:
  // Connects to the display of $DISPLAY when `handle` names a window there.
  explicit ParentWindow(std::int64_t handle);
  ~ParentWindow();
  ParentWindow(const ParentWindow&) = delete;
  ParentWindow& operator=(const ParentWindow&) = delete;

  // True when the parent window was found on the display.
  bool Present() const;

  // Makes our top-level window `ourWindow` (an X window id on the same display) transient for
  // the parent. Call it each time the window has been shown: Qt removes WM_TRANSIENT_FOR from a
  // top-level window without a Qt parent whenever it maps it. False when nothing was set.
  bool MarkTransient(std::uint32_t ourWindow);

  // Asks the window manager to bring the parent to the front and sends it the result message.
  // True when the message reached the X server for a window that still exists. Call it once,
  // at exit.
  bool NotifyExit(int messageNo, int messageParam, int returnCode);

 private:
  struct Display;
  std::unique_ptr<Display> display_;
};

}  // namespace suirei::platform
