#include "parent_display.h"

#include <poll.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <thread>

namespace suirei::tools {

struct ParentDisplay::Connection {
  xcb_connection_t* connection = nullptr;
  xcb_window_t window = XCB_WINDOW_NONE;
  xcb_atom_t result = XCB_ATOM_NONE;
  xcb_atom_t activeWindow = XCB_ATOM_NONE;
  xcb_atom_t seen = XCB_ATOM_NONE;
  xcb_atom_t netWmName = XCB_ATOM_NONE;
  xcb_atom_t utf8String = XCB_ATOM_NONE;

  ~Connection() { xcb_disconnect(connection); }
};

namespace {

constexpr std::string_view kTitle = "suirei-rendo-test-parent";

xcb_atom_t InternAtom(xcb_connection_t* connection, std::string_view name) {
  const auto cookie =
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  if (reply == nullptr) throw std::runtime_error("the X server does not answer");
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  return atom;
}

xcb_window_t TransientFor(xcb_connection_t* connection, xcb_window_t window) {
  const auto cookie = xcb_get_property(connection, 0, window, XCB_ATOM_WM_TRANSIENT_FOR,
                                       XCB_ATOM_WINDOW, 0, 1);
  xcb_generic_error_t* error = nullptr;
  xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, &error);
  std::free(error);
  xcb_window_t owner = XCB_WINDOW_NONE;
  if (reply != nullptr && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
    owner = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
  std::free(reply);
  return owner;
}

// The title the window manager shows for `window` (_NET_WM_NAME, UTF-8); "" when unset.
std::string WindowTitle(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name,
                        xcb_atom_t utf8) {
  const auto cookie = xcb_get_property(connection, 0, window, name, utf8, 0, 1024);
  xcb_generic_error_t* error = nullptr;
  xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, &error);
  std::free(error);
  std::string title;
  if (reply != nullptr && reply->format == 8)
    title.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                 static_cast<std::size_t>(xcb_get_property_value_length(reply)));
  std::free(reply);
  return title;
}

}  // namespace

ParentDisplay::ParentDisplay() : x_(std::make_unique<Connection>()) {
  int screenNumber = 0;
  x_->connection = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(x_->connection))
    throw std::runtime_error("cannot open the X display (is DISPLAY set?)");
  auto screens = xcb_setup_roots_iterator(xcb_get_setup(x_->connection));
  for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
  const xcb_screen_t* screen = screens.data;

  x_->result = InternAtom(x_->connection, "SUIREI_RENDO_RESULT");
  x_->activeWindow = InternAtom(x_->connection, "_NET_ACTIVE_WINDOW");
  // The stand-in child of the tests waits for this mark before it closes its window, so a
  // short-lived child cannot be gone before its transient hint was read.
  x_->seen = InternAtom(x_->connection, "SUIREI_RENDO_TEST_PARENT_SEEN");
  x_->netWmName = InternAtom(x_->connection, "_NET_WM_NAME");
  x_->utf8String = InternAtom(x_->connection, "UTF8_STRING");

  // New top-level windows and requests to the window manager (the call to the front) are
  // reported on the root window.
  const std::uint32_t rootEvents = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(x_->connection, screen->root, XCB_CW_EVENT_MASK, &rootEvents);

  x_->window = xcb_generate_id(x_->connection);
  const std::uint32_t background = screen->white_pixel;
  xcb_create_window(x_->connection, XCB_COPY_FROM_PARENT, x_->window, screen->root, 0, 0, 480,
                    320, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL,
                    &background);
  xcb_change_property(x_->connection, XCB_PROP_MODE_REPLACE, x_->window, XCB_ATOM_WM_NAME,
                      XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(kTitle.size()),
                      kTitle.data());
  xcb_map_window(x_->connection, x_->window);
  Drain();
}

ParentDisplay::~ParentDisplay() = default;

std::uint32_t ParentDisplay::Window() const { return x_->window; }

void ParentDisplay::Pump(std::chrono::milliseconds wait) {
  if (xcb_connection_has_error(x_->connection)) {
    // The display went away: keep the caller's pace while it waits for the child.
    std::this_thread::sleep_for(wait);
    return;
  }
  xcb_generic_event_t* event = xcb_poll_for_event(x_->connection);
  if (event == nullptr) {
    pollfd p{xcb_get_file_descriptor(x_->connection), POLLIN, 0};
    poll(&p, 1, static_cast<int>(wait.count()));
    event = xcb_poll_for_event(x_->connection);
  }
  for (; event != nullptr; event = xcb_poll_for_event(x_->connection)) {
    Handle(event);
    std::free(event);
  }
}

void ParentDisplay::Drain() {
  if (xcb_connection_has_error(x_->connection)) return;
  // Every event the server queued for us before it answers this request comes before the answer.
  std::free(xcb_get_input_focus_reply(x_->connection, xcb_get_input_focus(x_->connection),
                                      nullptr));
  Pump(std::chrono::milliseconds(0));
}

void ParentDisplay::Handle(const void* raw) {
  const auto* event = static_cast<const xcb_generic_event_t*>(raw);
  switch (event->response_type & 0x7f) {
    case XCB_CREATE_NOTIFY: {
      const auto window = reinterpret_cast<const xcb_create_notify_event_t*>(event)->window;
      // Watch it first, then read: a hint set in between is seen either way.
      const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
      xcb_change_window_attributes(x_->connection, window, XCB_CW_EVENT_MASK, &events);
      CheckTransient(window);
      break;
    }
    case XCB_PROPERTY_NOTIFY: {
      const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
      if (change->atom == XCB_ATOM_WM_TRANSIENT_FOR) CheckTransient(change->window);
      if (change->atom == x_->netWmName && change->window == childWindow_)
        childTitle_ = WindowTitle(x_->connection, childWindow_, x_->netWmName, x_->utf8String);
      break;
    }
    case XCB_CLIENT_MESSAGE: {
      const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
      if (message->window != x_->window || message->format != 32) break;
      const auto& l = message->data.data32;
      if (message->type == x_->result) {
        results_.push_back({static_cast<int>(l[0]), static_cast<int>(l[1]),
                            static_cast<int>(l[2])});
        // The end of the run: the hint must still name us.
        if (childWindow_ != 0) CheckTransient(childWindow_);
      }
      if (message->type == x_->activeWindow) askedToFront_ = true;
      break;
    }
    default:
      break;  // errors about windows that went away meanwhile, and what we do not watch
  }
}

void ParentDisplay::CheckTransient(std::uint32_t window) {
  const xcb_window_t owner = TransientFor(x_->connection, window);
  if (owner != x_->window) {
    // Our child named another window (Qt's hidden leader window, say): from then on the
    // window manager no longer keeps it above ours. A window that is gone reads as none.
    if (window == childWindow_ && owner != XCB_WINDOW_NONE) lostTransientChild_ = true;
    return;
  }
  hadTransientChild_ = true;
  childWindow_ = window;
  childTitle_ = WindowTitle(x_->connection, window, x_->netWmName, x_->utf8String);
  const std::uint32_t yes = 1;
  xcb_change_property(x_->connection, XCB_PROP_MODE_REPLACE, window, x_->seen,
                      XCB_ATOM_CARDINAL, 32, 1, &yes);
  xcb_flush(x_->connection);
}

}  // namespace suirei::tools
