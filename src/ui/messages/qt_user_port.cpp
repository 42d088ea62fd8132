#include "ui/messages/qt_user_port.h"

#include <QApplication>
#include <QMessageBox>
#include <QAbstractButton>
#include <iostream>
#include <utility>

#include "app/cli/stderr_user_port.h"
#include "app/run/run_interrupt.h"
#include "core/message_box2_record.h"
#include "ui/base/product_text.h"
#include "ui/messages/anime_progress_dialog.h"
#include "ui/messages/message_box.h"
#include "ui/messages/message_box2.h"

namespace suirei::ui {
namespace {

struct KindFace {
  QMessageBox::Icon icon;
  std::uint8_t captionKind;  // the title is the kind's caption, as in the structured box
};

KindFace FaceOf(MessageKind kind) {
  switch (kind) {
    case MessageKind::Information: return {QMessageBox::Information, kMsg2Information};
    case MessageKind::Warning: return {QMessageBox::Warning, kMsg2Warning};
    case MessageKind::Error: return {QMessageBox::Critical, kMsg2Error};
    case MessageKind::Confirmation: return {QMessageBox::Question, kMsg2Confirmation};
  }
  return {QMessageBox::NoIcon, kMsg2Information};
}

QMessageBox::StandardButtons ButtonsOf(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::Ok: return QMessageBox::Ok;
    case MessageButtons::Yes: return QMessageBox::Yes;
    case MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
  }
  return QMessageBox::Ok;
}

// The captions the product's users know, whatever translation Qt has at hand.
void SetCaptions(QMessageBox& box) {
  const std::pair<QMessageBox::StandardButton, const char*> captions[] = {
      {QMessageBox::Yes, "はい(&Y)"},
      {QMessageBox::No, "いいえ(&N)"},
      {QMessageBox::Ok, "OK"},
      {QMessageBox::Cancel, "キャンセル"},
  };
  for (const auto& [which, caption] : captions)
    if (QAbstractButton* button = box.button(which)) button->setText(QString::fromUtf8(caption));
}

// The box's text: a path that follows ": " stands on a line of its own, where the box breaks it
// only when it is wider than the box (Japanese folder names would otherwise let it break
// anywhere in the path). The command line keeps the one-line form.
QString BoxText(std::string_view text) {
  QString shown = ProductText(text);
  shown.replace(QStringLiteral(": /"), QStringLiteral(":\n/"));
  return shown;
}

// A message shown during a step with a progress window: the window steps aside while it shows.
class ProgressAside {
 public:
  explicit ProgressAside(TxAnimeProgressDialog* progress) : progress_(progress) {
    if (progress_ != nullptr) progress_->Suspend();
  }
  ~ProgressAside() {
    if (progress_ != nullptr) progress_->Resume();
  }
  ProgressAside(const ProgressAside&) = delete;
  ProgressAside& operator=(const ProgressAside&) = delete;

 private:
  TxAnimeProgressDialog* progress_;
};

MessageAnswer AnswerOf(int clicked) {
  switch (clicked) {
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    case QMessageBox::Ok: return MessageAnswer::Ok;
    default: return MessageAnswer::Cancel;
  }
}

}  // namespace

TQtUserPort::TQtUserPort(QWidget* parent) : parent_(parent) {}

void TQtUserPort::SetParentWindow(QWidget* parent) { parent_ = parent; }

QWidget* TQtUserPort::Owner() const {
  return parent_ != nullptr ? parent_.data() : QApplication::activeWindow();
}

MessageAnswer TQtUserPort::ShowMessage(MessageKind kind, std::string_view text,
                                       MessageButtons buttons) {
  // A run that is being stopped by a signal shows no window: its messages go to standard
  // error, and every question takes the answer that changes nothing.
  if (app::InterruptRequested()) return app::TStderrUserPort(std::cerr).ShowMessage(kind, text, buttons);
  const ProgressAside aside(progress_);
  const KindFace face = FaceOf(kind);
  QMessageBox box(face.icon, QString::fromUtf8(Msg2KindCaption(face.captionKind)),
                  BoxText(text), ButtonsOf(buttons), Owner());
  // Paths and data set names reach these texts: never read them as markup.
  box.setTextFormat(Qt::PlainText);
  SetCaptions(box);
  const bool hasOk = buttons == MessageButtons::Ok || buttons == MessageButtons::OkCancel;
  box.setDefaultButton(hasOk ? QMessageBox::Ok : QMessageBox::Yes);
  return AnswerOf(box.exec());
}

MessageAnswer TQtUserPort::ShowMessageBox(const TMessageBoxParams& box) {
  if (app::InterruptRequested()) return app::TStderrUserPort(std::cerr).ShowMessageBox(box);
  const ProgressAside aside(progress_);
  return TMessageBox::Show(box, Owner());
}

int TQtUserPort::ShowMessage2(TMessage2InfoRec& rec) {
  if (app::InterruptRequested()) return app::TStderrUserPort(std::cerr).ShowMessage2(rec);
  const ProgressAside aside(progress_);
  return TMessageBox2::Execute(rec, Owner());
}

void TQtUserPort::RunWithProgress(std::string_view caption, std::string_view text,
                                  const std::function<void()>& step) {
  if (app::InterruptRequested()) return step();
  TxAnimeProgressDialog progress;
  progress.SetCaption(std::string(caption));
  progress.SetInfoLabel(std::string(text));
  progress.SetAviFile(ProgressAnimationPath());
  progress.SetCancelBtnShow(false);
  // Nested steps show their own window; the outer one comes back when they end.
  TxAnimeProgressDialog* const outer = progress_;
  if (outer != nullptr) outer->Suspend();
  progress.Execute(Owner());
  progress_ = &progress;
  // The inner window goes first, so that it gives its owner back before the outer one takes it
  // again.
  struct Restore {
    TQtUserPort& port;
    TxAnimeProgressDialog& inner;
    TxAnimeProgressDialog* outer;
    ~Restore() {
      inner.Close();
      port.progress_ = outer;
      if (outer != nullptr) outer->Resume();
    }
  } restore{*this, progress, outer};
  step();
}

void TQtUserPort::SetProgressText(std::string_view text) {
  if (progress_ != nullptr) progress_->SetInfoLabel(std::string(text));
}

}  // namespace suirei::ui
