/*
 * Builds the row of key buttons and maps Qt key codes to the bar's key numbers, so that a click
 * and a key press end in the same OnKey call. A key is active only while its button's caption
 * differs from its bare key name, so SetCaption with an empty caption switches a key off, and
 * Active, the click handler and Press all read that state from the button text.
 */
#include "ui/widgets/function_key_bar.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace suirei::ui {
namespace {

QString KeyName(int key) {
  return key == FunctionKeyBar::kEsc ? QStringLiteral("ESC:") : QStringLiteral("F%1:").arg(key);
}

}  // namespace

int FunctionKeyOf(int qtKey) {
  if (qtKey == Qt::Key_Escape) return FunctionKeyBar::kEsc;
  // Qt's F1 to F12 codes are consecutive, so Key_F5 gives Key_F5 - Key_F1 + 1 = 5.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return qtKey - Qt::Key_F1 + 1;
  return -1;
}

FunctionKeyBar::FunctionKeyBar(QWidget* parent) : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 2, 4, 2);
  layout->setSpacing(2);
  for (int key = 0; key < kKeys; ++key) {
    if (key >= 9 && key <= 11) continue;  // no buttons for F9 to F11
    auto* button = new QPushButton(KeyName(key), this);
    button->setObjectName(key == kEsc ? QStringLiteral("btnEsc")
                                      : QStringLiteral("btnF%1").arg(key));
    // Clicking a button does not take the focus from the control the keys act on.
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QPushButton::clicked, this, [this, key] {
      // The button stays clickable while inactive; the check here makes a click on a bare key name
      // do nothing.
      if (Active(key) && OnKey) OnKey(key);
    });
    layout->addWidget(button, 1);
    buttons_[key] = button;
  }
}

void FunctionKeyBar::SetCaption(int key, const QString& caption) {
  // Keys 9 to 11 have no button, and keys outside 0 to 12 have no slot, so both are ignored.
  if (key < 0 || key >= kKeys || buttons_[key] == nullptr) return;
  buttons_[key]->setText(caption.isEmpty() ? KeyName(key) : caption);
}

QString FunctionKeyBar::Caption(int key) const {
  // The key must lie in 0 to 12, because the array is indexed without a range check.
  return buttons_[key] != nullptr ? buttons_[key]->text() : QString();
}

bool FunctionKeyBar::Active(int key) const {
  // The -1 that FunctionKeyOf gives for other keys fails the first test, so Press returns false
  // for them.
  return key >= 0 && key < kKeys && buttons_[key] != nullptr &&
         buttons_[key]->text() != KeyName(key);
}

bool FunctionKeyBar::Press(int qtKey) {
  const int key = FunctionKeyOf(qtKey);
  if (!Active(key)) return false;
  if (OnKey) OnKey(key);
  return true;
}

}  // namespace suirei::ui
