#include "ui/widgets/selection_dialog.h"

#include <QKeyEvent>
#include <QTableWidget>

#include "ui/widgets/function_key_bar.h"
#include "ui/widgets/incremental_search.h"

namespace suirei::ui {

void TSelectionDialog::keyPressEvent(QKeyEvent* event) {
  if (event->modifiers() == Qt::NoModifier && keys_->Press(event->key())) return;
  if (event->key() == Qt::Key_Escape) return reject();
  QDialog::keyPressEvent(event);
}

bool TSelectionDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      Select();
      return true;
    }
    const QString text = key->text();
    if (text.size() == 1) {
      if (const std::optional<char> searched = SearchKey(text[0].unicode())) {
        BeforeSearch();
        search_->Type(QString(QLatin1Char(*searched)));
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace suirei::ui
