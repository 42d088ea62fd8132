/*
 * Builds, shows and tears down the progress window of TxAnimeProgressDialog. Execute first frees
 * any earlier window, then builds a new one with BuildWindow, disables the owner, sets the
 * hourglass and lets paint events through for 50 ms, so the window appears before the caller's
 * work holds the thread. Suspend and Resume hide and show the same window, giving the owner and
 * the cursor back in between. Close undoes all of it and does nothing on a second call, since it
 * returns early once neither a window nor the cursor is held. SetInfoLabel and Cancelled are where
 * the caller's work lets queued events run.
 */
#include "ui/messages/anime_progress_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>
#include <QWindow>

#include "platform/folders.h"
#include "ui/base/product_text.h"

namespace suirei::ui {
namespace {

constexpr int kAnimationPixels = 32;
constexpr int kLabelWidth = 300;
// How long Execute keeps letting non-input events through after showing, so the first paint
// happens before the caller's work blocks the event loop.
constexpr int kPaintWaitMs = 50;

// The window has no close button; a window manager's close request must not end it either,
// since only the caller knows when its work is done.
class ProgressWindow final : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

// Returns null for an empty path, a path that is not a regular file, or a file QMovie cannot read;
// the error code keeps is_regular_file from throwing. The movie is parented to `owner`, so it is
// freed with the label.
QMovie* LoadAnimation(const std::filesystem::path& file, QObject* owner) {
  std::error_code ec;
  if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return nullptr;
  auto* movie = new QMovie(QString::fromStdString(file.string()), QByteArray(), owner);
  if (movie->isValid()) return movie;
  delete movie;
  return nullptr;
}

// Processes events at least once, then again with 1 ms sleeps until waitMs has passed. User input
// stays queued, so clicks on the disabled owner are not handled in the middle of a step.
void LetEventsThrough(QEventLoop::ProcessEventsFlags flags, int waitMs) {
  QElapsedTimer clock;
  clock.start();
  do {
    QApplication::processEvents(flags);
    if (clock.elapsed() < waitMs) QThread::msleep(1);
  } while (clock.elapsed() < waitMs);
}

}  // namespace

std::filesystem::path ProgressAnimationPath() {
  return platform::ExecutableDir() / kProgressAnimationFile;
}

TxAnimeProgressDialog::TxAnimeProgressDialog(QObject* parent) : QObject(parent) {}

TxAnimeProgressDialog::~TxAnimeProgressDialog() { Close(); }

QWidget* TxAnimeProgressDialog::BuildWindow() {
  // CustomizeWindowHint with only the title hint leaves the title bar without close, minimise or
  // maximise buttons.
  auto* window = new ProgressWindow(nullptr, Qt::Dialog | Qt::CustomizeWindowHint |
                                                 Qt::WindowTitleHint);
  window->setObjectName(QStringLiteral("AnimeProgressDialog"));
  window->setWindowTitle(ProductText(caption_));
  // The window is freed only by Close, which deletes it explicitly.
  window->setAttribute(Qt::WA_DeleteOnClose, false);

  auto* animation = new QLabel;
  animation->setObjectName(QStringLiteral("Animate"));
  animation->setFixedSize(kAnimationPixels, kAnimationPixels);
  // movie_ belongs to the label and so to the window; Close only clears the pointer.
  movie_ = LoadAnimation(aviFile_, animation);
  if (movie_ != nullptr)
    animation->setMovie(movie_);
  else
    animation->hide();

  label_ = new QLabel(ProductText(info_));
  label_->setObjectName(QStringLiteral("InfoLabel"));
  label_->setTextFormat(Qt::PlainText);
  label_->setMinimumWidth(kLabelWidth);

  auto* column = new QVBoxLayout(window);
  column->setContentsMargins(20, 16, 20, 10);
  column->addStretch(1);
  QBoxLayout* body = labelPosition_ == TLabelPosition::BelowAnimation
                         ? static_cast<QBoxLayout*>(new QVBoxLayout)
                         : new QHBoxLayout;
  body->setSpacing(8);
  body->addWidget(animation, 0, Qt::AlignLeft | Qt::AlignVCenter);
  body->addWidget(label_, 1);
  column->addLayout(body);
  column->addStretch(1);
  if (cancelBtnShow_) {
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"));
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->setMinimumSize(76, 23);
    // The click only sets the flag; the caller's work sees it when it calls Cancelled, which lets
    // the click's event through first.
    connect(cancel, &QPushButton::clicked, this, [this] { cancelled_ = true; });
    column->addWidget(cancel, 0, Qt::AlignHCenter);
  }
  window->setMinimumSize(380, 100);
  window->adjustSize();
  return window;
}

// Centres on the owner's frame, or else on the available area of the window's screen. With
// neither, the invalid rectangle leaves the window where the system puts it.
void TxAnimeProgressDialog::PlaceOverOwner() {
  QWidget* owner = owner_;
  const QRect area = owner != nullptr ? owner->frameGeometry()
                     : window_->screen() != nullptr ? window_->screen()->availableGeometry()
                                                    : QRect();
  if (area.isValid()) window_->move(area.center() - window_->rect().center());
}

void TxAnimeProgressDialog::Execute(QWidget* owner) {
  Close();
  cancelled_ = false;
  // The owner's top-level window is what gets disabled and centred on, not the widget passed in.
  owner_ = owner != nullptr ? owner->window() : nullptr;
  window_ = BuildWindow();
  if (owner_ != nullptr) {
    // winId creates the native window, so windowHandle is non-null for setTransientParent.
    window_->winId();
    window_->windowHandle()->setTransientParent(owner_->windowHandle());
    // Remembered, so that a window another step disabled is not enabled early by this one.
    ownerWasEnabled_ = owner_->isEnabled();
    ownerFocus_ = owner_->focusWidget();
    owner_->setEnabled(false);
  } else {
    // With no owner nothing is disabled, and the window stays above other windows.
    window_->setWindowFlag(Qt::WindowStaysOnTopHint, true);
  }
  PlaceOverOwner();
  SetAnimeActive(true);
  window_->show();
  // The override cursor is a stack; cursorShown_ pairs each set here with exactly one restore in
  // Close or Suspend.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  cursorShown_ = true;
  if (OnShow) OnShow();
  LetEventsThrough(QEventLoop::ExcludeUserInputEvents, kPaintWaitMs);
}

void TxAnimeProgressDialog::Close() {
  if (window_ == nullptr && !cursorShown_) return;
  GiveOwnerBack();
  if (cursorShown_) QApplication::restoreOverrideCursor();
  cursorShown_ = false;
  // Deleting through a cleared QPointer is a no-op, which covers a window that was never built or
  // is already gone.
  delete window_.data();
  window_ = nullptr;
  suspended_ = false;
  movie_ = nullptr;
  label_ = nullptr;
  owner_ = nullptr;
  // OnClose runs on each Close that had something to undo, including the one from the destructor.
  if (OnClose) OnClose();
}

// Focus goes back only when the owner was enabled before, and the focused widget still exists, is
// visible and is enabled.
void TxAnimeProgressDialog::GiveOwnerBack() {
  if (owner_ == nullptr) return;
  owner_->setEnabled(ownerWasEnabled_);
  if (ownerWasEnabled_ && ownerFocus_ != nullptr && ownerFocus_->isVisible() &&
      ownerFocus_->isEnabled())
    ownerFocus_->setFocus(Qt::OtherFocusReason);
}

// Repeated calls do nothing until Resume; the animation keeps its running state while hidden.
void TxAnimeProgressDialog::Suspend() {
  if (window_ == nullptr || suspended_) return;
  suspended_ = true;
  window_->hide();
  GiveOwnerBack();
  if (cursorShown_) QApplication::restoreOverrideCursor();
  cursorShown_ = false;
}

void TxAnimeProgressDialog::Resume() {
  if (window_ == nullptr || !suspended_) return;
  suspended_ = false;
  // The enabled state and focus kept at Execute are not read again, so Close still restores what
  // the owner had before the step.
  if (owner_ != nullptr) owner_->setEnabled(false);
  window_->show();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  cursorShown_ = true;
  LetEventsThrough(QEventLoop::ExcludeUserInputEvents, 1);
}

void TxAnimeProgressDialog::SetAnimeActive(bool active) {
  if (movie_ == nullptr) return;
  if (active)
    movie_->start();
  else
    movie_->stop();
}

bool TxAnimeProgressDialog::AnimeActive() const {
  return movie_ != nullptr && movie_->state() == QMovie::Running;
}

void TxAnimeProgressDialog::PlayAnimation(bool on) {
  if (movie_ == nullptr) return;
  SetAnimeActive(on);
  if (window_ != nullptr) window_->repaint();
}

// The text is kept even without a window, so that BuildWindow shows it. While the window shows, it
// resizes to the new text and one short event pass paints it.
void TxAnimeProgressDialog::SetInfoLabel(const std::string& text) {
  info_ = text;
  if (label_ == nullptr) return;
  label_->setText(ProductText(info_));
  window_->adjustSize();
  label_->repaint();
  LetEventsThrough(QEventLoop::ExcludeUserInputEvents, 1);
}

// All events are processed here, user input included, so the cancel click can arrive. Without a
// window, the flag left by the last run is returned.
bool TxAnimeProgressDialog::Cancelled() {
  if (window_ != nullptr) QApplication::processEvents();
  return cancelled_;
}

}  // namespace suirei::ui
