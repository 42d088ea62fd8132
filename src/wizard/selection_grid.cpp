/*
 * Builds the grid of the selection dialogs, owned by `parent`, with the dialog's key watcher
 * already filtering its events.
 */
#include "wizard/selection_grid.h"

#include <QHeaderView>
#include <QTableWidget>

namespace suirei::wizard {

QTableWidget* CreateSelectionGrid(QWidget* parent, int columns, const QString& hint,
                                  const QColor& focusColour, QObject* keyWatcher) {
  // Created with zero rows; the caller adds them.
  auto* grid = new QTableWidget(0, columns, parent);
  grid->setObjectName(QStringLiteral("PerfectGrid1"));
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->verticalHeader()->hide();
  grid->setWordWrap(false);
  grid->setTextElideMode(Qt::ElideMiddle);  // a folder shows its own name at the end
  // Each row is one text line high: the font's line height plus 6 pixels, because word wrap is
  // off.
  grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
  grid->horizontalHeader()->setSectionsClickable(true);
  grid->horizontalHeader()->setHighlightSections(false);
  grid->horizontalHeader()->setStretchLastSection(false);
  grid->setToolTip(hint);
  QPalette palette = grid->palette();
  palette.setColor(QPalette::Highlight, focusColour);
  palette.setColor(QPalette::HighlightedText, Qt::white);
  grid->setPalette(palette);
  grid->installEventFilter(keyWatcher);
  return grid;
}

}  // namespace suirei::wizard
