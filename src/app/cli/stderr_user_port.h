#pragma once
// The user port of the command line: every message goes to standard error, one line per line
// of the text, and every question takes the answer that changes nothing (Cancel, No).

#include <iosfwd>

#include "core/user_port.h"

namespace suirei::app {

class TStderrUserPort final : public UserPort {
 public:
  explicit TStderrUserPort(std::ostream& out);
  MessageAnswer ShowMessage(MessageKind kind, std::string_view text,
                            MessageButtons buttons) override;

 private:
  std::ostream& out_;
};

}  // namespace suirei::app
