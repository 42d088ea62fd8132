#pragma once
// The user port: every message the program shows and every question it asks goes through this
// one interface. The wizard answers it with Qt message boxes, the command line by printing to
// standard error and taking the non-interactive answer, tests with a fake that records each
// message. Texts use a single carriage return ("\r") as line break, as the product writes them.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/message_box2_record.h"
#include "core/message_box_record.h"

namespace suirei {

enum class MessageKind { Information, Warning, Error, Confirmation };

enum class MessageButtons { Ok, Yes, YesNo, OkCancel };

enum class MessageAnswer { Ok, Yes, No, Cancel };

class UserPort {
 public:
  virtual ~UserPort() = default;
  virtual MessageAnswer ShowMessage(MessageKind kind, std::string_view text,
                                    MessageButtons buttons) = 0;
  // The product's message box. Without a box of its own a port shows it as a warning whose
  // text is the main text followed by the lines; OK answers for the single button.
  virtual MessageAnswer ShowMessageBox(const TMessageBoxParams& box) {
    std::string text = box.MainText;
    for (const std::string& line : box.Lines) text += "\r" + line;
    return ShowMessage(MessageKind::Warning, text,
                       box.Kind == 1 ? MessageButtons::Ok : MessageButtons::OkCancel);
  }
  // The structured message box: answers the modal result of the button chosen (6 Yes, 7 No,
  // 1 OK, 2 Cancel ...) and fills rec.Agreed. Without a box of its own a port shows the lines
  // as a plain message of the record's kind; the agreement box is then never ticked.
  virtual int ShowMessage2(TMessage2InfoRec& rec);
  // A step the user waits for (connecting, receiving, sending, generating): the windowed port
  // shows its progress window with `caption` and `text` while `step` runs on this thread and
  // closes it before it returns, also when the step throws; other ports just run the step.
  virtual void RunWithProgress(std::string_view caption, std::string_view text,
                               const std::function<void()>& step) {
    (void)caption;
    (void)text;
    step();
  }
  // A new text for the progress window of the step that runs ("データリスト（3行目）の更新中…").
  virtual void SetProgressText(std::string_view text) { (void)text; }
};

// The structured box of `kind` with `lines` (at most ten), button OK: what the product shows for
// a fact the user may want to copy (a path, an error code) with Ctrl+C.
void ShowLines(UserPort& user, std::uint8_t kind, std::initializer_list<std::string> lines);

}  // namespace suirei
