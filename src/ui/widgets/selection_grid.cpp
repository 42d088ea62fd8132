#include "ui/widgets/selection_grid.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/widgets/function_key_bar.h"

namespace suirei::ui {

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
  grid->verticalHeader()->hide();
  grid->setWordWrap(false);
  grid->setTextElideMode(Qt::ElideMiddle);  // a folder shows its own name at the end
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

TSelectionFooter AddSelectionFooter(QDialog* dialog, QVBoxLayout* layout,
                                    std::function<void(int)> onKey) {
  TSelectionFooter footer;
  footer.keys = new FunctionKeyBar(dialog);
  footer.keys->OnKey = std::move(onKey);
  layout->addWidget(footer.keys);
  QLabel* hint = footer.hint = new QLabel(dialog);
  hint->setObjectName(QStringLiteral("HintArea"));
  hint->setFrameShape(QFrame::StyledPanel);
  hint->setMinimumHeight(hint->fontMetrics().height() + 8);
  layout->addWidget(hint);
  QObject::connect(qApp, &QApplication::focusChanged, dialog,
                   [dialog, hint](QWidget*, QWidget* now) {
                     if (now != nullptr && dialog->isAncestorOf(now))
                       hint->setText(now->toolTip().section('|', -1));
                   });
  return footer;
}

}  // namespace suirei::ui
