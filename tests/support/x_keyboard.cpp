/*
 * Sends synthetic key events to an X server through XTEST. The constructor reads the server's
 * whole keyboard map once. Press and Type turn a key name or character into a keysym, and KeyOf
 * finds its key code and whether Shift is needed. Stroke then sends the modifier presses, the key
 * and the releases, and waits for the server before the next key.
 */
#include "support/x_keyboard.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <thread>

namespace suirei::testkit {
namespace {

// The keys a test names, by their X keysyms.
const std::map<std::string, std::uint32_t>& NamedKeys() {
  static const std::map<std::string, std::uint32_t> keys = {
      {"BackSpace", 0xff08}, {"Tab", 0xff09},  {"Return", 0xff0d}, {"Escape", 0xff1b},
      {"Home", 0xff50},      {"Left", 0xff51}, {"Up", 0xff52},     {"Right", 0xff53},
      {"Down", 0xff54},      {"End", 0xff57},  {"Delete", 0xffff}, {"space", 0x20},
      {"Shift_L", 0xffe1},   {"Control_L", 0xffe3}, {"Alt_L", 0xffe9}};
  return keys;
}

std::uint32_t KeysymOf(const std::string& name) {
  // Printable ASCII other than space is its own keysym, so "a" gives 0x61 and "A" gives 0x41;
  // KeyOf later decides whether Shift is needed.
  if (name.size() == 1 && name[0] > 0x20 && name[0] < 0x7f) return std::uint32_t(name[0]);
  // "F5" gives 0xffbe + 4. A name such as "Fx" makes atoi return 0, so it falls through to the
  // named keys and fails there.
  if (name.size() >= 2 && name[0] == 'F') {
    const int number = std::atoi(name.c_str() + 1);
    if (number >= 1 && number <= 12) return 0xffbe + number - 1;  // XK_F1 ...
  }
  const auto named = NamedKeys().find(name);
  if (named == NamedKeys().end()) throw std::invalid_argument("no such key: " + name);
  return named->second;
}

// Long enough for the program to take one key before the next arrives, as typing is.
constexpr auto kBetweenKeys = std::chrono::milliseconds(30);

}  // namespace

XKeyboard::XKeyboard(const std::string& display) {
  connection_ = xcb_connect(display.c_str(), nullptr);
  if (xcb_connection_has_error(connection_))
    throw std::runtime_error("XKeyboard: cannot reach display " + display);
  const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(connection_, &xcb_test_id);
  if (xtest == nullptr || !xtest->present)
    throw std::runtime_error("XKeyboard: the X server has no XTEST extension");
  const xcb_setup_t* setup = xcb_get_setup(connection_);
  minCode_ = setup->min_keycode;
  maxCode_ = setup->max_keycode;
  // Every code from min to max is requested, so row i of the reply belongs to key code minCode_ +
  // i.
  const auto cookie = xcb_get_keyboard_mapping(connection_, minCode_, maxCode_ - minCode_ + 1);
  std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> map(
      xcb_get_keyboard_mapping_reply(connection_, cookie, nullptr), &std::free);
  if (!map) throw std::runtime_error("XKeyboard: no keyboard mapping");
  symsPerCode_ = map->keysyms_per_keycode;
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
  keysyms_.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(map.get()));
}

XKeyboard::~XKeyboard() { xcb_disconnect(connection_); }

XKeyboard::Key XKeyboard::KeyOf(std::uint32_t keysym) const {
  // Column 0 is the plain key, column 1 the key with Shift.
  for (int column = 0; column < std::min(symsPerCode_, 2); ++column)
    for (size_t code = 0; code * symsPerCode_ < keysyms_.size(); ++code)
      if (keysyms_[code * symsPerCode_ + column] == keysym)
        return {static_cast<unsigned char>(minCode_ + code), column == 1};
  throw std::invalid_argument("the keyboard has no key for keysym " + std::to_string(keysym));
}

void XKeyboard::Press(const std::string& chord) {
  bool shift = false, control = false, alt = false;
  std::string rest = chord;
  // A '+' in the last position is not a separator: "shift++" strips "shift" and leaves "+" as the
  // key.
  for (size_t plus; (plus = rest.find('+')) != std::string::npos && plus + 1 < rest.size();) {
    const std::string modifier = rest.substr(0, plus);
    if (modifier == "shift") shift = true;
    else if (modifier == "ctrl") control = true;
    else if (modifier == "alt") alt = true;
    else throw std::invalid_argument("no such modifier: " + modifier);
    rest = rest.substr(plus + 1);
  }
  Stroke(KeyOf(KeysymOf(rest)), shift, control, alt);
}

void XKeyboard::Type(const std::string& text) {
  for (const char c : text) {
    // Space lies below the printable range that KeysymOf takes as single characters, so it goes
    // through its name instead.
    if (c == ' ') Press("space");
    else Stroke(KeyOf(KeysymOf(std::string(1, c))), false, false, false);
  }
}

void XKeyboard::Stroke(const Key& key, bool shift, bool control, bool alt) {
  const struct {
    bool held;
    std::uint32_t keysym;
  } modifiers[] = {{shift || key.shifted, 0xffe1}, {control, 0xffe3}, {alt, 0xffe9}};
  for (const auto& m : modifiers)
    if (m.held) Send(XCB_KEY_PRESS, KeyOf(m.keysym).code);
  Send(XCB_KEY_PRESS, key.code);
  Send(XCB_KEY_RELEASE, key.code);
  for (const auto& m : modifiers)
    if (m.held) Send(XCB_KEY_RELEASE, KeyOf(m.keysym).code);
  // A round trip: the server has taken the keys before the next ones are made.
  std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
  std::this_thread::sleep_for(kBetweenKeys);
}

// There is no flush here; the get_input_focus round trip in Stroke sends the buffered requests.
void XKeyboard::Send(unsigned char type, unsigned char code) {
  xcb_test_fake_input(connection_, type, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
}

}  // namespace suirei::testkit
