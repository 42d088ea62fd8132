#pragma once
// The structured message box's record: a kind, up to ten coloured lines, a set of buttons of
// which the first three are shown, and an optional agreement box. Everything here is plain data
// and rules, so the rules run without a window; the Qt box in src/ui/messages shows a record.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace suirei {

// The kinds of the box, as stored in the record.
enum TMessage2Kind : std::uint8_t {
  kMsg2Warning = 0,
  kMsg2Error = 1,
  kMsg2Information = 2,
  kMsg2Confirmation = 3,
};

// The button kinds in their display order: when more than three are asked for, the first three
// of this order are shown.
enum class TMsg2Button : std::uint8_t {
  Yes, No, Ok, Cancel, Abort, Retry, Ignore, All, NoToAll, YesToAll, Help,
};
inline constexpr int kMsg2ButtonKinds = 11;
inline constexpr int kMsg2MaxShownButtons = 3;

// A set of button kinds.
class TMsg2Buttons {
 public:
  TMsg2Buttons() = default;
  TMsg2Buttons(std::initializer_list<TMsg2Button> buttons) {
    for (TMsg2Button b : buttons) Add(b);
  }
  void Add(TMsg2Button b) { bits_ |= Bit(b); }
  bool Has(TMsg2Button b) const { return (bits_ & Bit(b)) != 0; }
  bool operator==(const TMsg2Buttons&) const = default;

 private:
  static std::uint16_t Bit(TMsg2Button b) { return std::uint16_t(1u << unsigned(b)); }
  std::uint16_t bits_ = 0;
};

// A button's caption and the modal result it closes the box with (0: it does not close it).
struct TMsg2ButtonFace {
  const char* Caption;
  int ModalResult;
};
TMsg2ButtonFace Msg2ButtonFace(TMsg2Button b);

// The buttons a record shows: the first three of its set, in display order.
std::vector<TMsg2Button> Msg2ShownButtons(const TMsg2Buttons& buttons);

// Modal results the box answers besides those of its buttons.
inline constexpr int kMsg2ResultCancel = 2;  // Esc, or the window closed

inline constexpr int kMsg2LineCount = 10;

struct TMessage2Line {
  std::string Text;
  int Color = 0;      // a Windows colour value (0x00BBGGRR); 0 is black
  std::string Extra;  // kept with the line, not shown
};

struct TMessage2InfoRec {
  int Code = 0;  // 0: the lines below; a known code brings its own contents
  std::uint8_t Kind = kMsg2Information;
  TMsg2Buttons Buttons;
  std::string Caption;
  std::array<TMessage2Line, kMsg2LineCount> Lines;
  // 0 no agreement box; 1 the first button is enabled only while the box is ticked; any other
  // value shows the box without that rule.
  int AgreeMode = 0;
  std::string AgreeCaption;  // empty: no agreement box
  std::uint8_t Agreed = 0;   // returned: 1 when the box was ticked
};

// The code whose contents are predefined: a data set whose update is forbidden.
inline constexpr int kMsg2CodeUpdateLocked = 4113;

// The caption of a kind: "警告", "エラー", "情報", "確認".
const char* Msg2KindCaption(std::uint8_t kind);

// A record ready for `kind`: code 0, buttons OK (OK and Cancel for a confirmation), the kind's
// caption, all lines empty, no agreement box.
void InitMessage2InfoRec(TMessage2InfoRec& rec, std::uint8_t kind);
TMessage2InfoRec Message2InfoRec(std::uint8_t kind);

// The record as it is shown: a known code replaces kind, caption, buttons and lines with its
// predefined contents; any other record is shown as it is.
TMessage2InfoRec Message2Shown(const TMessage2InfoRec& rec);

// Whether the record shows its agreement box.
bool Msg2ShowsAgreement(const TMessage2InfoRec& rec);

// The text Ctrl+C puts on the clipboard: 27 hyphens, the caption, 27 hyphens and all ten
// lines, empty ones included, each followed by a line feed.
std::string Message2ClipboardText(const TMessage2InfoRec& rec);

}  // namespace suirei
