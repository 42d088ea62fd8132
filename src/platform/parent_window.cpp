#include "platform/parent_window.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <limits>
#include <string_view>

namespace suirei::platform {

struct ParentWindow::Display {
  xcb_connection_t* connection = nullptr;
  xcb_window_t window = XCB_WINDOW_NONE;
  xcb_window_t root = XCB_WINDOW_NONE;
  bool notified = false;

  ~Display() { xcb_disconnect(connection); }
};

namespace {

constexpr std::string_view kResultType = "SUIREI_RENDO_RESULT";
constexpr std::string_view kActiveWindow = "_NET_ACTIVE_WINDOW";
// _NET_ACTIVE_WINDOW's source indication for a request from an ordinary application.
constexpr std::uint32_t kSourceApplication = 1;

// X window ids are 32-bit: a larger or negative number must not wrap onto some other window.
bool FitsAWindowId(std::int64_t handle) {
  return handle > 0 && handle <= std::numeric_limits<std::uint32_t>::max();
}

xcb_atom_t InternAtom(xcb_connection_t* connection, std::string_view name) {
  const auto cookie =
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  if (reply == nullptr) return XCB_ATOM_NONE;
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  return atom;
}

// The root window of the screen that holds `window`; XCB_WINDOW_NONE when there is no such window.
xcb_window_t RootOf(xcb_connection_t* connection, xcb_window_t window) {
  xcb_generic_error_t* error = nullptr;
  xcb_get_geometry_reply_t* reply =
      xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), &error);
  std::free(error);
  if (reply == nullptr) return XCB_WINDOW_NONE;
  const xcb_window_t root = reply->root;
  std::free(reply);
  return root;
}

// A broken connection reports no error for a request either: only the server's answer counts.
bool Succeeded(xcb_connection_t* connection, xcb_void_cookie_t cookie) {
  xcb_generic_error_t* error = xcb_request_check(connection, cookie);
  const bool succeeded = error == nullptr && !xcb_connection_has_error(connection);
  std::free(error);
  return succeeded;
}

xcb_client_message_event_t ClientMessage(xcb_window_t window, xcb_atom_t type,
                                         const std::uint32_t (&data)[5]) {
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = type;
  for (int i = 0; i < 5; ++i) event.data.data32[i] = data[i];
  return event;
}

}  // namespace

ParentWindow::ParentWindow(std::int64_t handle) {
  if (!FitsAWindowId(handle)) return;
  auto display = std::make_unique<Display>();
  display->connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(display->connection)) return;
  display->window = static_cast<xcb_window_t>(handle);
  display->root = RootOf(display->connection, display->window);
  if (display->root == XCB_WINDOW_NONE) return;
  display_ = std::move(display);
}

ParentWindow::~ParentWindow() = default;

bool ParentWindow::Present() const { return display_ != nullptr; }

bool ParentWindow::MarkTransient(std::uint32_t ourWindow) {
  if (!display_ || ourWindow == XCB_WINDOW_NONE) return false;
  const auto cookie = xcb_change_property_checked(
      display_->connection, XCB_PROP_MODE_REPLACE, ourWindow, XCB_ATOM_WM_TRANSIENT_FOR,
      XCB_ATOM_WINDOW, 32, 1, &display_->window);
  return Succeeded(display_->connection, cookie);
}

bool ParentWindow::NotifyExit(int messageNo, int messageParam, int returnCode) {
  // The parent counts on one answer: a second call (a second shutdown path) sends nothing.
  if (!display_ || display_->notified) return false;
  display_->notified = true;
  xcb_connection_t* connection = display_->connection;

  const auto raise = ClientMessage(display_->window, InternAtom(connection, kActiveWindow),
                                   {kSourceApplication, XCB_CURRENT_TIME, 0, 0, 0});
  xcb_send_event(connection, 0, display_->root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&raise));

  const auto result = ClientMessage(
      display_->window, InternAtom(connection, kResultType),
      {static_cast<std::uint32_t>(messageNo), static_cast<std::uint32_t>(messageParam),
       static_cast<std::uint32_t>(returnCode), 0, 0});
  // The checked request waits for the server, so the message is out before the process ends.
  const auto cookie = xcb_send_event_checked(connection, 0, display_->window,
                                             XCB_EVENT_MASK_NO_EVENT,
                                             reinterpret_cast<const char*>(&result));
  return Succeeded(connection, cookie);
}

}  // namespace suirei::platform
