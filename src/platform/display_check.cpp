/*
 * Decides whether Qt can reach a display by checking the environment first, and tries a real
 * connection only when X11 would be used.
 */
#include "platform/display_check.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <string_view>

namespace suirei::platform {

bool DisplayReachable() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform != nullptr && *platform != '\0' && std::string_view(platform) != "xcb") return true;
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((platform == nullptr || *platform == '\0') && wayland != nullptr && *wayland != '\0')
    return true;
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool reached = xcb_connection_has_error(connection) == 0;
  // xcb_connect returns a connection object even on failure, so it is disconnected in either case.
  xcb_disconnect(connection);
  return reached;
}

}  // namespace suirei::platform
