#include "ui/base/bsdi.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScreen>

#include "db/module/data_module.h"
#include "db/settings/proc_rireki.h"
#include "ui/base/product_text.h"
#include "ui/base/window_border.h"

namespace suirei::ui {
namespace {

// The hourglass for the closing steps, given back whatever happens.
struct WaitCursor {
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// A hint's long part: the text after "|" when there is one.
QString LongHint(const QString& hint) {
  const qsizetype bar = hint.indexOf(QLatin1Char('|'));
  return bar < 0 ? hint : hint.mid(bar + 1);
}

bool WithoutModifiers(const QKeyEvent& event) {
  return (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

TBSDI::TBSDI(db::TDM* dm, bool dialogBorder, QWidget* parent)
    : QDialog(parent),
      FormSizeMemory(!dialogBorder),
      ProcRireki(!dialogBorder),
      ReloadBasicSettings(!dialogBorder),
      dm_(dm),
      dialogBorder_(dialogBorder) {
  if (dialogBorder)
    SetFixedDialogBorder(*this);
  else
    setWindowFlags(Qt::Window);
  connect(qApp, &QApplication::focusChanged, this,
          [this](QWidget*, QWidget* now) { ShowHintOf(now); });
}

void TBSDI::SetHintArea(QPlainTextEdit* area) { hintArea_ = area; }

void TBSDI::ShowHintOf(QWidget* focused) {
  if (hintArea_ == nullptr || focused == nullptr || !isAncestorOf(focused)) return;
  hintArea_->setPlainText(LongHint(focused->toolTip()));
}

void TBSDI::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shownOnce_) return;
  shownOnce_ = true;
  closing_ = false;
  FirstShow();
}

void TBSDI::FirstShow() {
  if (dm_ == nullptr) return;
  const std::string jobName = CoreText(windowTitle());
  if (ProcRireki) db::OpenProcRireki(*dm_, jobName);
  if (ReloadBasicSettings && dm_->IBDatabaseDAT.IsConnected()) dm_->fnGetAccInfo();
  if (FormSizeMemory) RestoreFormSize();
}

void TBSDI::RestoreFormSize() {
  db::TFormSizeStore store(*dm_);
  const std::string name = CoreText(objectName());
  std::optional<db::TFormSize> stored = store.Get(name);
  const bool firstUse = !stored;
  if (firstUse) stored = db::FirstFormSize(logicalDpiX());
  defaults_ = *stored;
  resize(stored->Rect.Width, stored->Rect.Height);
  if (firstUse) {
    // This program has no main window whose client area the product's windows fill: a window
    // of the first use stands in the middle of its owner, as every other window here does.
    CentreOver(*this, parentWidget());
    defaults_.Rect.Left = pos().x();
    defaults_.Rect.Top = pos().y();
  } else {
    move(stored->Rect.Left, stored->Rect.Top);
  }
  KeepOnScreen(*this);
  if (firstUse) store.Put(name, defaults_);
}


void TBSDI::SaveFormSize() {
  const QScreen* screen = this->screen();
  // The screen's free area stands for the main window's client area of the product.
  const QRect area = screen != nullptr ? screen->availableGeometry() : QRect();
  const QRect frame = frameGeometry();
  db::TFormSize size = defaults_;
  size.Rect = db::FormRectToStore({pos().x(), pos().y(), width(), height()}, isMaximized(),
                                  {0, 0, area.width(), area.height()}, frame.width() - width(),
                                  frame.height() - height());
  db::TFormSizeStore(*dm_).Put(CoreText(objectName()), size);
}

void TBSDI::done(int result) {
  if (!closing_ && shownOnce_ && dm_ != nullptr) {
    closing_ = true;
    WaitCursor wait;
    if (FormSizeMemory) SaveFormSize();
    if (ProcRireki) db::CloseProcRireki(*dm_, CoreText(windowTitle()));
  }
  shownOnce_ = false;
  QDialog::done(result);
}

void TBSDI::keyPressEvent(QKeyEvent* event) {
  // Esc acts when the key comes up, and only on dialogs: keep the dialog's own handling off.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TBSDI::keyReleaseEvent(QKeyEvent* event) {
  if (!event->isAutoRepeat() && WithoutModifiers(*event)) {
    const bool closes =
        dialogBorder_ ? event->key() == Qt::Key_Escape : event->key() == Qt::Key_F12;
    if (closes) {
      reject();
      return;
    }
  }
  QDialog::keyReleaseEvent(event);
}

}  // namespace suirei::ui
