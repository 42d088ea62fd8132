#include "app/cli/stderr_user_port.h"

#include <ostream>
#include <string>

#include "app/run/run_interrupt.h"

namespace suirei::app {

TStderrUserPort::TStderrUserPort(std::ostream& out) : out_(out) {}

namespace {

// The texts end their lines with "\r": as lines, without trailing empty ones. A question the
// command line answers itself ("…選択しますか？" of a dialog) is left out when something
// precedes it: nobody is asked.
std::string PrintedLines(std::string_view text, MessageButtons buttons) {
  std::string lines(text);
  for (char& c : lines)
    if (c == '\r') c = '\n';
  while (!lines.empty() && lines.back() == '\n') lines.pop_back();
  const bool asks = buttons == MessageButtons::YesNo || buttons == MessageButtons::OkCancel;
  const std::size_t lastBreak = lines.rfind('\n');
  const bool endsInQuestion = lines.ends_with("？") || lines.ends_with("?");
  if (asks && endsInQuestion && lastBreak != std::string::npos) lines.erase(lastBreak);
  return lines;
}

}  // namespace

MessageAnswer TStderrUserPort::ShowMessage(MessageKind kind, std::string_view text,
                                           MessageButtons buttons) {
  // After Ctrl-C the work's statements fail because they were cancelled: only the stop is told.
  if (!(kind == MessageKind::Error && CancellingAfterInterrupt()))
    out_ << PrintedLines(text, buttons) << std::endl;
  switch (buttons) {
    case MessageButtons::Ok: return MessageAnswer::Ok;
    case MessageButtons::Yes: return MessageAnswer::Yes;
    case MessageButtons::YesNo: return MessageAnswer::No;
    case MessageButtons::OkCancel: return MessageAnswer::Cancel;
  }
  return MessageAnswer::Cancel;
}

}  // namespace suirei::app
