#pragma once
// The user port of the windowed program: plain messages in the platform's standard message box
// (the kind's icon and title, the product's Japanese button captions), the product's message
// boxes for ShowMessageBox and ShowMessage2, the progress window for RunWithProgress. Windows
// open over the parent window when one is set, else over the active window.

#include <QPointer>
#include <QWidget>

#include "core/user_port.h"

namespace suirei::ui {

class TxAnimeProgressDialog;

class TQtUserPort final : public UserPort {
 public:
  explicit TQtUserPort(QWidget* parent = nullptr);

  void SetParentWindow(QWidget* parent);

  MessageAnswer ShowMessage(MessageKind kind, std::string_view text,
                            MessageButtons buttons) override;
  MessageAnswer ShowMessageBox(const TMessageBoxParams& box) override;
  int ShowMessage2(TMessage2InfoRec& rec) override;
  void RunWithProgress(std::string_view caption, std::string_view text,
                       const std::function<void()>& step) override;
  void SetProgressText(std::string_view text) override;

 private:
  QWidget* Owner() const;

  // Guarded: a window closed before the port must not leave a dangling owner behind.
  QPointer<QWidget> parent_;
  // The progress window of the step that runs; it steps aside for every message of the step.
  TxAnimeProgressDialog* progress_ = nullptr;
};

}  // namespace suirei::ui
