/*
 * Builds the parts of the selection dialogs: a drawn padlock icon, the text tool buttons, the
 * read-only row grid, and the footer of function keys and hint label. CreateSelectionGrid installs
 * the caller's keyWatcher as the grid's event filter, so the watcher sees each grid key before the
 * grid does. AddSelectionFooter ties the hint label to the application's focus changes and takes
 * the hint text from the tool tip of whichever widget of the dialog gains the focus.
 */
#include "ui/widgets/selection_grid.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/widgets/function_key_bar.h"

namespace suirei::ui {

QIcon LockIcon() {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(0x60, 0x60, 0x60), 2));
  painter.setBrush(Qt::NoBrush);
  // Angles are in sixteenths of a degree, so the span 0 to 180 * 16 draws the upper half of the
  // ellipse.
  painter.drawArc(QRectF(4.5, 1.5, 7, 9), 0, 180 * 16);  // the shackle
  // The shackle's legs drop from the arc's two ends, at x 4.5 and 4.5 + 7 = 11.5, into the body.
  painter.drawLine(QPointF(4.5, 6), QPointF(4.5, 8));
  painter.drawLine(QPointF(11.5, 6), QPointF(11.5, 8));
  painter.setPen(QPen(QColor(0x8a, 0x6d, 0x00), 1));
  painter.setBrush(QColor(0xe0, 0xb0, 0x20));
  painter.drawRoundedRect(QRectF(2.5, 7.5, 11, 7.5), 1.5, 1.5);  // the body
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x50, 0x40, 0x00));
  painter.drawEllipse(QPointF(8, 10.7), 1.3, 1.3);  // the keyhole
  // A short slot under the round keyhole, in the same dark fill.
  painter.drawRect(QRectF(7.5, 11, 1, 2.5));
  painter.end();
  return QIcon(pixmap);
}

QToolButton* SpeedButton(const char* name, const char* caption, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setText(QString::fromUtf8(caption));
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  button->setMinimumWidth(64);
  return button;
}

QTableWidget* CreateSelectionGrid(QWidget* parent, int columns, const QString& hint,
                                  const QColor& focusColour, QObject* keyWatcher) {
  auto* grid = new QTableWidget(0, columns, parent);
  grid->setObjectName(QStringLiteral("PerfectGrid1"));
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab leaves the grid for the dialog's buttons; the arrow keys move between rows.
  grid->setTabKeyNavigation(false);
  grid->verticalHeader()->hide();
  grid->setWordWrap(false);
  grid->setTextElideMode(Qt::ElideMiddle);  // a folder shows its own name at the end
  // Each row is the font's line height plus 6 pixels, for example 14 + 6 = 20.
  grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
  grid->horizontalHeader()->setSectionsClickable(true);
  grid->horizontalHeader()->setHighlightSections(false);
  grid->horizontalHeader()->setStretchLastSection(false);
  grid->setToolTip(hint);
  QPalette palette = grid->palette();
  palette.setColor(QPalette::Highlight, focusColour);
  palette.setColor(QPalette::HighlightedText, Qt::white);
  grid->setPalette(palette);
  // The watcher's eventFilter can consume a key before the grid acts on it.
  grid->installEventFilter(keyWatcher);
  return grid;
}

void LetColumnTakeTheRest(QTableWidget* grid, int column) {
  // A Stretch section absorbs whatever width the other columns leave, and it grows and shrinks
  // with the grid.
  grid->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Stretch);
}

TSelectionFooter AddSelectionFooter(QDialog* dialog, QVBoxLayout* layout,
                                    std::function<void(int)> onKey) {
  TSelectionFooter footer;
  footer.keys = new FunctionKeyBar(dialog);
  // The bar calls this both for a click on an active button and for an active key passed to Press.
  footer.keys->OnKey = std::move(onKey);
  layout->addWidget(footer.keys);
  QLabel* hint = footer.hint = new QLabel(dialog);
  hint->setObjectName(QStringLiteral("HintArea"));
  hint->setFrameShape(QFrame::StyledPanel);
  hint->setMinimumHeight(hint->fontMetrics().height() + 8);
  layout->addWidget(hint);
  // With the dialog as the connection's context, the connection ends when the dialog is destroyed.
  // Focus changes in other windows fail the ancestor test and leave the hint unchanged.
  QObject::connect(qApp, &QApplication::focusChanged, dialog,
                   [dialog, hint](QWidget*, QWidget* now) {
                     if (now != nullptr && dialog->isAncestorOf(now))
                       hint->setText(now->toolTip().section('|', -1));
                   });
  return footer;
}

}  // namespace suirei::ui
