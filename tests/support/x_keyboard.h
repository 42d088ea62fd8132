#pragma once
// A keyboard on a real X server: key presses made through the XTEST extension, so that they reach
// the program as a person's keys do (X server, focus, the window's own key handling), not as
// events handed to a widget.

#include <cstdint>
#include <string>
#include <vector>

struct xcb_connection_t;

namespace suirei::testkit {

class XKeyboard {
 public:
  // std::runtime_error when the display cannot be reached or has no XTEST.
  explicit XKeyboard(const std::string& display);
  ~XKeyboard();
  XKeyboard(const XKeyboard&) = delete;
  XKeyboard& operator=(const XKeyboard&) = delete;

  // One key with its modifiers, written as "Return", "shift+Tab", "alt+n", "F12", "space", "a".
  // std::invalid_argument for a name this keyboard does not know or cannot type.
  void Press(const std::string& chord);
  // Types ASCII text key by key (with Shift where the character needs it).
  void Type(const std::string& text);

 private:
  struct Key {
    unsigned char code = 0;
    bool shifted = false;
  };
  Key KeyOf(std::uint32_t keysym) const;
  void Stroke(const Key& key, bool shift, bool control, bool alt);
  void Send(unsigned char type, unsigned char code);

  xcb_connection_t* connection_ = nullptr;
  unsigned char minCode_ = 0;
  unsigned char maxCode_ = 0;
  int symsPerCode_ = 0;
  std::vector<std::uint32_t> keysyms_;  // the server's map, symsPerCode_ per key code
};

}  // namespace suirei::testkit
