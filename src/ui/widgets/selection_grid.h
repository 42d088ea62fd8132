#pragma once
// The grid of the selection dialogs ("PerfectGrid1"): whole rows, one at a time, read only, no
// row header, one line a row with long folders shortened in the middle, sortable headers, the
// focused row in `focusColour` with white text. The dialog watches its keys (`keyWatcher`).
// Beside it, the band's text buttons above the grid and the function-key footer below.

#include <QColor>
#include <QIcon>
#include <QString>
#include <functional>

class QDialog;
class QLabel;
class QObject;
class QTableWidget;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace suirei::ui {

// A text button of the band above the grid ("情報", "更新", "検索" ...), named `name`.
QToolButton* SpeedButton(const char* name, const char* caption, QWidget* parent);

// The icon of a data set locked by an operator, for the "鍵" column: a padlock drawn here, as the
// platform's icon themes do not all have one.
QIcon LockIcon();

QTableWidget* CreateSelectionGrid(QWidget* parent, int columns, const QString& hint,
                                  const QColor& focusColour, QObject* keyWatcher);

// The column that takes the width left over (the data folder), so that no strip stays unpainted
// and a long folder is shortened only as far as it must be.
void LetColumnTakeTheRest(QTableWidget* grid, int column);

class FunctionKeyBar;

// The band below the grid: the function keys, which call `onKey`, and the hint area
// ("HintArea"), which shows the hint of whatever control of `dialog` has the focus.
struct TSelectionFooter {
  FunctionKeyBar* keys = nullptr;
  QLabel* hint = nullptr;
};
TSelectionFooter AddSelectionFooter(QDialog* dialog, QVBoxLayout* layout,
                                    std::function<void(int)> onKey);

}  // namespace suirei::ui
