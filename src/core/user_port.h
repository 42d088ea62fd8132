#pragma once
// The user port: every message the program shows and every question it asks goes through this
// one interface. The wizard answers it with Qt message boxes, the command line by printing to
// standard error and taking the non-interactive answer, tests with a fake that records each
// message. Texts use a single carriage return ("\r") as line break, as the product writes them.

#include <string>
#include <string_view>

namespace suirei {

enum class MessageKind { Information, Warning, Error, Confirmation };

enum class MessageButtons { Ok, Yes, YesNo, OkCancel };

enum class MessageAnswer { Ok, Yes, No, Cancel };

class UserPort {
 public:
  virtual ~UserPort() = default;
  virtual MessageAnswer ShowMessage(MessageKind kind, std::string_view text,
                                    MessageButtons buttons) = 0;
};

}  // namespace suirei
