#pragma once
// The user port of a batch: every message still goes to standard error as it comes (above the
// progress line), and while a data set runs it is also kept for that data set, so that the
// summary and the report can tell why it was not written in the system's own words.

#include <string>
#include <vector>

#include "app/cli/batch_summary.h"
#include "core/user_port.h"

namespace suirei::app {

class TBatchProgress;

class TBatchUserPort final : public UserPort {
 public:
  explicit TBatchUserPort(UserPort& shown) : shown_(shown) {}

  void SetProgress(TBatchProgress* progress) { progress_ = progress; }
  // Messages from now on are kept (until EndDataSet).
  void BeginDataSet();
  // The messages kept since BeginDataSet, in order.
  std::vector<TToldMessage> EndDataSet();

  MessageAnswer ShowMessage(MessageKind kind, std::string_view text,
                            MessageButtons buttons) override;

 private:
  UserPort& shown_;
  TBatchProgress* progress_ = nullptr;
  bool keeping_ = false;
  std::vector<TToldMessage> kept_;
};

}  // namespace suirei::app
