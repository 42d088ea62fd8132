#pragma once
// Whether the windowed program can open its windows at all. Qt ends a program it cannot connect
// to a display with an abort, a core dump and English text; the wizard asks first and says so
// in the user's language instead.

namespace suirei::platform {

// False when the platform plugin would be X11 (QT_QPA_PLATFORM unset or "xcb", and no Wayland
// display) and the X server of $DISPLAY does not answer. Any other platform Qt is asked for is
// left to Qt.
bool DisplayReachable();

}  // namespace suirei::platform
