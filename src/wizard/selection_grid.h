#pragma once
// The grid of the selection dialogs ("PerfectGrid1"): whole rows, one at a time, read only, no
// row header, one line a row with long folders shortened in the middle, sortable headers, the
// focused row in `focusColour` with white text. The dialog watches its keys (`keyWatcher`).

#include <QColor>
#include <QString>

class QObject;
class QTableWidget;
class QWidget;

namespace suirei::wizard {

QTableWidget* CreateSelectionGrid(QWidget* parent, int columns, const QString& hint,
                                  const QColor& focusColour, QObject* keyWatcher);

}  // namespace suirei::wizard
