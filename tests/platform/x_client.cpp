/*
 * TestDisplay gives out one private server shared by every test in the process. XClient wraps an
 * XCB connection to a display and remembers the screen that the display string chose. Tests use it
 * to make mapped windows, take unused ids, watch the root and look up atoms and WM_TRANSIENT_FOR.
 * They also drain the client messages queued so far. The connection is the client's only
 * server-side state and is closed in the destructor.
 */
#include "x_client.h"

#include <cstdlib>
#include <stdexcept>

#include "support/xvfb.h"

namespace suirei::testing {

// A function-local static starts the server on the first call and keeps it until the process
// exits; the language makes that first initialization thread-safe.
const testkit::Xvfb& TestDisplay() {
  static const testkit::Xvfb server;
  return server;
}

XClient::XClient(const std::string& display) {
  int screenNumber = 0;
  connection_ = xcb_connect(display.c_str(), &screenNumber);
  // xcb_connect returns a connection object even when it fails, and that object must still be
  // freed with xcb_disconnect before throwing.
  if (xcb_connection_has_error(connection_)) {
    xcb_disconnect(connection_);
    throw std::runtime_error("cannot connect to " + display);
  }
  auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
  // Steps the roots iterator to the screen number parsed from the display string; for example :1.1
  // selects screen 1.
  for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
  screen_ = screens.data;
}

XClient::~XClient() { xcb_disconnect(connection_); }

xcb_window_t XClient::CreateWindow() {
  const xcb_window_t window = xcb_generate_id(connection_);
  xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, screen_->root, 0, 0, 200, 100, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual, 0, nullptr);
  xcb_map_window(connection_, window);
  // Flushing sends the create and map requests at once, so another connection, such as a
  // ParentWindow's, can find the window right away.
  xcb_flush(connection_);
  return window;
}

// xcb_generate_id only takes the next id from this client's range without asking the server, so no
// window has that id yet.
xcb_window_t XClient::UnusedId() { return xcb_generate_id(connection_); }

void XClient::WatchRoot() {
  const std::uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  // Selecting substructure-notify on the root lets this client receive events sent to the root
  // with that mask, as a window manager would.
  xcb_change_window_attributes(connection_, screen_->root, XCB_CW_EVENT_MASK, &events);
  xcb_flush(connection_);
}

xcb_atom_t XClient::Atom(const std::string& name) {
  const auto cookie =
      xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.c_str());
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection_, cookie, nullptr);
  if (reply == nullptr) throw std::runtime_error("no atom " + name);
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  return atom;
}

xcb_window_t XClient::TransientFor(xcb_window_t window) {
  const auto cookie = xcb_get_property(connection_, 0, window, XCB_ATOM_WM_TRANSIENT_FOR,
                                       XCB_ATOM_WINDOW, 0, 1);
  xcb_get_property_reply_t* reply = xcb_get_property_reply(connection_, cookie, nullptr);
  xcb_window_t owner = XCB_WINDOW_NONE;
  // If the property is missing, shorter than one 32-bit id, or of another type than WINDOW, the
  // reply holds no 4 bytes and XCB_WINDOW_NONE is returned.
  if (reply != nullptr && xcb_get_property_value_length(reply) >= 4)
    owner = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
  std::free(reply);
  return owner;
}

std::vector<xcb_client_message_event_t> XClient::ClientMessages() {
  // Whatever the server sent before this answer is queued ahead of it.
  std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
  std::vector<xcb_client_message_event_t> messages;
  while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
    // Only client messages are kept; other queued events, such as notices from root watching, are
    // dropped and freed.
    if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE)
      messages.push_back(*reinterpret_cast<xcb_client_message_event_t*>(event));
    std::free(event);
  }
  return messages;
}

}  // namespace suirei::testing
