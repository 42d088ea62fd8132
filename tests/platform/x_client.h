#pragma once
// The test's own client of an X display: it plays the parent program, makes windows and
// reads what arrives for them.

#include <xcb/xcb.h>

#include <cstdint>
#include <string>
#include <vector>

namespace suirei::testkit {
class Xvfb;
}

namespace suirei::testing {

// The one private X server of the test program, started on first use.
const testkit::Xvfb& TestDisplay();

class XClient {
 public:
  // Connects to `display` (":N"); std::runtime_error when it cannot.
  explicit XClient(const std::string& display);
  ~XClient();
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;

  xcb_window_t CreateWindow();
  // An id of this client's range that names no window.
  xcb_window_t UnusedId();
  // Reports the window manager requests sent to the root window (as a window manager sees them).
  void WatchRoot();
  xcb_atom_t Atom(const std::string& name);
  // The WM_TRANSIENT_FOR of `window`; XCB_WINDOW_NONE when unset.
  xcb_window_t TransientFor(xcb_window_t window);
  // The client messages the server sent us until now.
  std::vector<xcb_client_message_event_t> ClientMessages();

 private:
  xcb_connection_t* connection_;
  xcb_screen_t* screen_;
};

}  // namespace suirei::testing
