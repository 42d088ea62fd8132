/*
 * Gives the two selection dialogs their shared key handling. Unmodified key presses go to the
 * function-key bar first, and otherwise Esc rejects the dialog. Key presses on the grid reach
 * eventFilter before the grid sees them: Return or Enter calls Select, and a single character that
 * SearchKey maps goes to the typed search after BeforeSearch runs.
 */
#include "ui/widgets/selection_dialog.h"

#include <QKeyEvent>
#include <QTableWidget>

#include "core/user_port.h"
#include "db/module/data_module.h"
#include "ui/base/product_text.h"
#include "ui/widgets/function_key_bar.h"
#include "ui/widgets/incremental_search.h"

namespace suirei::ui {

void TSelectionDialog::keyPressEvent(QKeyEvent* event) {
  // A key held with any modifier, or one that is not active on the bar, falls through to Esc and
  // the base.
  if (event->modifiers() == Qt::NoModifier && keys_->Press(event->key())) return;
  if (event->key() == Qt::Key_Escape) return reject();
  TBSDI::keyPressEvent(event);
}

void TSelectionDialog::keyReleaseEvent(QKeyEvent* event) {
  // Releases of Esc and F1 to F12 are consumed here, so the base never handles them.
  if (FunctionKeyOf(event->key()) >= 0) return event->accept();
  TBSDI::keyReleaseEvent(event);
}

void TSelectionDialog::TellInitFailure(db::TDM& dm) {
  dm.User().ShowMessage(MessageKind::Error,
                        CoreText(windowTitle()) + "画面の初期化に失敗しました。\r処理を終了します。",
                        MessageButtons::Yes);
}

bool TSelectionDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      Select();
      return true;
    }
    const QString text = key->text();
    // Only a key that yields exactly one character can search; every other key goes to the base
    // filter.
    if (text.size() == 1) {
      if (const std::optional<char> searched = SearchKey(text[0].unicode())) {
        BeforeSearch();
        search_->Type(QString(QLatin1Char(*searched)));
        return true;
      }
    }
  }
  return TBSDI::eventFilter(watched, event);
}

}  // namespace suirei::ui
