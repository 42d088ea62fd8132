/*
 * Wraps another UserPort: each message is passed on to it, through the progress object's
 * WriteAbove when one is set. Between BeginDataSet and EndDataSet each message is also recorded as
 * a TToldMessage, and its answer is returned unchanged.
 */
#include "app/cli/batch_user_port.h"

#include <utility>

#include "app/cli/batch_progress.h"

namespace suirei::app {

void TBatchUserPort::BeginDataSet() {
  keeping_ = true;
  kept_.clear();
}

std::vector<TToldMessage> TBatchUserPort::EndDataSet() {
  keeping_ = false;
  // exchange hands back the kept messages and leaves kept_ empty for the next data set.
  return std::exchange(kept_, {});
}

MessageAnswer TBatchUserPort::ShowMessage(MessageKind kind, std::string_view text,
                                          MessageButtons buttons) {
  if (keeping_)
    kept_.push_back({kind == MessageKind::Information, kind == MessageKind::Confirmation,
                     std::string(text)});
  MessageAnswer answer = MessageAnswer::Cancel;
  const auto show = [&] { answer = shown_.ShowMessage(kind, text, buttons); };
  if (progress_)
    progress_->WriteAbove(show);
  else
    show();
  return answer;
}

}  // namespace suirei::app
