#include "app/stderr_user_port.h"

#include <ostream>

namespace suirei::app {

TStderrUserPort::TStderrUserPort(std::ostream& out) : out_(out) {}

MessageAnswer TStderrUserPort::ShowMessage(MessageKind, std::string_view text,
                                           MessageButtons buttons) {
  // The texts end their lines with "\r": print them as lines, without trailing empty ones.
  std::string lines(text);
  for (char& c : lines)
    if (c == '\r') c = '\n';
  while (!lines.empty() && lines.back() == '\n') lines.pop_back();
  out_ << lines << std::endl;
  switch (buttons) {
    case MessageButtons::Ok: return MessageAnswer::Ok;
    case MessageButtons::Yes: return MessageAnswer::Yes;
    case MessageButtons::YesNo: return MessageAnswer::No;
    case MessageButtons::OkCancel: return MessageAnswer::Cancel;
  }
  return MessageAnswer::Cancel;
}

}  // namespace suirei::app
