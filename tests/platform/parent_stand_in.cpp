// Stands in for the wizard where a parent program launches it: takes the launch argument as the
// wizard does, shows a window and makes it transient for the parent, writes the output file
// when the return code is 0, and at exit answers the parent. The return code comes from
// SUIREI_TEST_RETURN_CODE (default 2, the code a run starts with) and is also the exit status.
// Without a display it shows nothing and still ends with the return code.

#include <poll.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/startup/launch_parameters.h"
#include "platform/parent_window.h"

namespace {

using Clock = std::chrono::steady_clock;

// A plain top-level window on $DISPLAY, as the wizard's main window would be.
class OwnWindow {
 public:
  OwnWindow() {
    int screenNumber = 0;
    connection_ = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection_)) return;
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
    window_ = xcb_generate_id(connection_);
    // Watching our own properties from the start: the test parent's mark may come at once.
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screens.data->root, 40, 40, 320,
                      200, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screens.data->root_visual,
                      XCB_CW_EVENT_MASK, &events);
    xcb_map_window(connection_, window_);
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
  }
  ~OwnWindow() { xcb_disconnect(connection_); }
  OwnWindow(const OwnWindow&) = delete;
  OwnWindow& operator=(const OwnWindow&) = delete;

  std::uint32_t Id() const { return window_; }

  // A real wizard lives for minutes; this one would be gone before a parent looks. It stays
  // until the test parent has marked that it saw the transient hint (or for five seconds).
  void WaitUntilParentLooked() {
    constexpr std::string_view kSeen = "SUIREI_RENDO_TEST_PARENT_SEEN";  // set by the test parent
    const auto cookie = xcb_intern_atom(connection_, 0, kSeen.size(), kSeen.data());
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection_, cookie, nullptr);
    if (reply == nullptr) return;
    const xcb_atom_t seen = reply->atom;
    std::free(reply);
    const auto until = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < until && !xcb_connection_has_error(connection_)) {
      xcb_generic_event_t* event = xcb_poll_for_event(connection_);
      if (event == nullptr) {
        xcb_flush(connection_);
        pollfd p{xcb_get_file_descriptor(connection_), POLLIN, 0};
        poll(&p, 1, 50);
        continue;
      }
      const bool looked = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
                          reinterpret_cast<xcb_property_notify_event_t*>(event)->atom == seen;
      std::free(event);
      if (looked) return;
    }
  }

 private:
  xcb_connection_t* connection_ = nullptr;
  xcb_window_t window_ = XCB_WINDOW_NONE;
};

int ReturnCode() {
  const char* text = std::getenv("SUIREI_TEST_RETURN_CODE");
  return text != nullptr ? std::atoi(text) : 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace suirei;
  const auto parsed = app::ParseLaunchArguments(std::vector<std::string>(argv + 1, argv + argc));
  if (const auto* refused = std::get_if<app::LaunchError>(&parsed)) {
    std::cerr << refused->message << "\n";
    return 2;
  }
  const auto& launch = std::get<app::LaunchParameters>(parsed);
  const int returnCode = ReturnCode();

  platform::ParentWindow parent(launch.parentHandle);
  OwnWindow window;
  if (parent.MarkTransient(window.Id())) window.WaitUntilParentLooked();
  if (returnCode == 0) std::ofstream(launch.outputPath) << "<REPORT/>\n";
  parent.NotifyExit(launch.messageNo, launch.messageParam, returnCode);
  return returnCode;
}
