#include "core/user_port.h"

#include <algorithm>

namespace suirei {
namespace {

MessageKind KindOf(std::uint8_t kind) {
  switch (kind) {
    case kMsg2Warning: return MessageKind::Warning;
    case kMsg2Error: return MessageKind::Error;
    case kMsg2Confirmation: return MessageKind::Confirmation;
    default: return MessageKind::Information;
  }
}

bool Shows(const std::vector<TMsg2Button>& shown, TMsg2Button b) {
  return std::find(shown.begin(), shown.end(), b) != shown.end();
}

MessageButtons ButtonsOf(const TMsg2Buttons& buttons) {
  const std::vector<TMsg2Button> shown = Msg2ShownButtons(buttons);
  if (Shows(shown, TMsg2Button::Yes))
    return Shows(shown, TMsg2Button::No) ? MessageButtons::YesNo : MessageButtons::Yes;
  return Shows(shown, TMsg2Button::Cancel) ? MessageButtons::OkCancel : MessageButtons::Ok;
}

// The lines up to the last one with text; empty lines between them stay.
std::string LinesText(const TMessage2InfoRec& rec) {
  int count = 0;
  for (int i = 0; i < kMsg2LineCount; ++i)
    if (!rec.Lines[i].Text.empty()) count = i + 1;
  std::string text;
  for (int i = 0; i < count; ++i) text += (i > 0 ? "\r" : "") + rec.Lines[i].Text;
  return text;
}

int ModalResultOf(MessageAnswer answer) {
  switch (answer) {
    case MessageAnswer::Yes: return Msg2ButtonFace(TMsg2Button::Yes).ModalResult;
    case MessageAnswer::No: return Msg2ButtonFace(TMsg2Button::No).ModalResult;
    case MessageAnswer::Ok: return Msg2ButtonFace(TMsg2Button::Ok).ModalResult;
    case MessageAnswer::Cancel: break;
  }
  return kMsg2ResultCancel;
}

}  // namespace

int UserPort::ShowMessage2(TMessage2InfoRec& rec) {
  const TMessage2InfoRec shown = Message2Shown(rec);
  rec.Agreed = 0;
  const int result =
      ModalResultOf(ShowMessage(KindOf(shown.Kind), LinesText(shown), ButtonsOf(shown.Buttons)));
  // A plain answer that none of the record's buttons gives (OK for Abort, Retry, Ignore) stands
  // for the first button; Cancel is always possible, as Esc is on the box.
  const std::vector<TMsg2Button> buttons = Msg2ShownButtons(shown.Buttons);
  const bool given = std::any_of(buttons.begin(), buttons.end(), [result](TMsg2Button b) {
    return Msg2ButtonFace(b).ModalResult == result;
  });
  if (given || result == kMsg2ResultCancel || buttons.empty()) return result;
  return Msg2ButtonFace(buttons.front()).ModalResult;
}

void ShowLines(UserPort& user, std::uint8_t kind, std::initializer_list<std::string> lines) {
  TMessage2InfoRec rec = Message2InfoRec(kind);
  int i = 0;
  for (const std::string& line : lines)
    if (i < kMsg2LineCount) rec.Lines[i++].Text = line;
  user.ShowMessage2(rec);
}

}  // namespace suirei
