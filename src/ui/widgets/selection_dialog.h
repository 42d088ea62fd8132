#pragma once
// What the two selection dialogs share: the dialog base (the data selection, a sizeable window,
// keeps its operator's size and enters the process history), the function-key band and Esc, and
// the keys of their grid. Enter chooses the focused row; a typed character that the dialog's
// search takes (its model decides which) goes to the typed search.

#include <optional>

#include "ui/base/bsdi.h"

class QTableWidget;

namespace suirei::ui {

class FunctionKeyBar;
class TIncrementalSearch;

class TSelectionDialog : public TBSDI {
 protected:
  using TBSDI::TBSDI;

  // "%s画面の初期化に失敗しました。" with the window's caption: the window could not be prepared.
  void TellInitFailure(db::TDM& dm);

  // Chooses the focused row.
  virtual void Select() = 0;
  // The character a typed key adds to the search, or nothing when the key does not search.
  virtual std::optional<char> SearchKey(char32_t typed) const = 0;
  // Before the first character reaches the search (the dialog may place its box).
  virtual void BeforeSearch() {}

  void keyPressEvent(QKeyEvent* event) override;
  // The band's keys act when pressed; their release is not the base's closing key (F12 selects
  // here, it does not cancel).
  void keyReleaseEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  // Set by the dialog as it builds its window.
  QTableWidget* grid_ = nullptr;
  FunctionKeyBar* keys_ = nullptr;
  TIncrementalSearch* search_ = nullptr;
};

}  // namespace suirei::ui
