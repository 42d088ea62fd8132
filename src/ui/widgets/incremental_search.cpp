#include "ui/widgets/incremental_search.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <algorithm>

namespace suirei::ui {

TIncrementalSearch::TIncrementalSearch(QWidget* parent)
    : QObject(parent), box_(new QLineEdit(parent)) {
  box_->setObjectName(QStringLiteral("txtIncSerch"));
  box_->setMaxLength(kMaxText);
  box_->setReadOnly(true);
  box_->setFocusPolicy(Qt::NoFocus);
  box_->setFixedWidth(box_->fontMetrics().horizontalAdvance(QStringLiteral("W")) * kMaxText + 12);
  box_->hide();
  timer_.setSingleShot(true);
  timer_.setInterval(0);
  connect(&timer_, &QTimer::timeout, this, [this] { Search(); });
}

void TIncrementalSearch::Type(const QString& character) {
  // Beyond the box's eight characters a key still joins the text, but neither the box nor the
  // moment of the search changes.
  typed_ += character;
  if (typed_.size() > kMaxText) return;
  box_->setText(typed_);
  box_->show();
  box_->raise();
  timer_.setInterval(std::min(1000, timer_.interval() + 500));
  timer_.start();
}

void TIncrementalSearch::Search() {
  const QString typed = typed_;
  timer_.setInterval(0);
  typed_.clear();
  box_->clear();
  box_->hide();
  if (OnSearch) OnSearch(typed);
}

}  // namespace suirei::ui
