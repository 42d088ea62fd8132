/*
 * Drives a stack of named pages with a Back and a Next button and header and info labels that the
 * form owns. Each page's name is kept as a dynamic property on the page widget, so Pages and
 * ShowPage read the names back in stack order. NextClick and BackClick move the current index,
 * refresh the labels from the per-page text lists, switch the button captions and Back's
 * visibility, and raise the form's callbacks. The pages should be added before the buttons and
 * labels are attached, because attaching sets their first caption and text from the page count and
 * index at that moment.
 */
#include "ui/widgets/tx_wizard.h"

#include <QAbstractButton>
#include <QLabel>

namespace suirei::ui {
namespace {

constexpr const char* kPageNameProperty = "wizardPageName";

// Shows the entry of `lines` for the page in the label; a page without an entry leaves it.
void ShowEntry(QLabel* label, const QStringList& lines, int page) {
  if (label != nullptr && page >= 0 && page < lines.size()) label->setText(lines[page]);
}

}  // namespace

TxWizard::TxWizard(QWidget* parent) : QStackedWidget(parent) {}

int TxWizard::AddPage(QWidget* page, const QString& name) {
  page->setProperty(kPageNameProperty, name);
  return addWidget(page);
}

QStringList TxWizard::Pages() const {
  QStringList names;
  for (int i = 0; i < count(); ++i) names << widget(i)->property(kPageNameProperty).toString();
  return names;
}

void TxWizard::DeletePage(int index) {
  QWidget* page = widget(index);
  if (page == nullptr) return;
  removeWidget(page);
  delete page;
  // The first page is shown after any deletion; the labels and buttons are left as they were.
  setCurrentIndex(0);
}

bool TxWizard::ShowPage(const QString& name) {
  // indexOf finds the first page with the name, so a later page with the same name cannot be
  // reached by name.
  const int index = static_cast<int>(Pages().indexOf(name));
  if (index < 0) return false;
  setCurrentIndex(index);
  return true;
}

void TxWizard::SetNextButton(QAbstractButton* button) {
  next_ = button;
  if (button == nullptr) return;
  connect(button, &QAbstractButton::clicked, this, [this] { NextClick(); });
  button->setText(count() == 1 ? NextButtonFinCap : NextButtonCap);
}

void TxWizard::SetBackButton(QAbstractButton* button) {
  back_ = button;
  if (button == nullptr) return;
  connect(button, &QAbstractButton::clicked, this, [this] { BackClick(); });
  button->hide();
  button->setText(BackButtonCap);
}

void TxWizard::SetLblHeader(QLabel* label) {
  lblHeader_ = label;
  ShowEntry(lblHeader_, header_, currentIndex());
}

void TxWizard::SetLblInfo(QLabel* label) {
  lblInfo_ = label;
  ShowEntry(lblInfo_, info_, currentIndex());
}

void TxWizard::ShowPageTexts() {
  ShowEntry(lblHeader_, header_, currentIndex());
  ShowEntry(lblInfo_, info_, currentIndex());
}

void TxWizard::NextClick() {
  bool allowChange = true;
  if (OnNextClicking) OnNextClicking(next_, false, allowChange);
  if (!allowChange) return;
  bool finalState = false;
  // On the last page, or with a single page, Next does not move and reports finalState true.
  if (count() == 1 || OnLastPage()) {
    finalState = true;
  } else {
    setCurrentIndex(currentIndex() + 1);
    ShowPageTexts();
    if (back_ != nullptr) back_->show();
  }
  // After a move onto the last page the caption turns to the finish caption: with 3 pages, Next
  // from index 1 goes to 2, and 2 + 1 == 3.
  if (OnLastPage() && next_ != nullptr) next_->setText(NextButtonFinCap);
  if (OnNextClick) OnNextClick(next_, finalState);
}

void TxWizard::BackClick() {
  if (count() == 1 || currentIndex() == 0) {
    if (back_ != nullptr) back_->hide();
  } else {
    setCurrentIndex(currentIndex() - 1);
    ShowPageTexts();
    if (next_ != nullptr) next_->setText(NextButtonCap);
  }
  // A move back onto page 0 hides Back, because there is no earlier page.
  if (currentIndex() == 0 && count() > 1 && back_ != nullptr) back_->hide();
  if (OnBackClick) OnBackClick(back_);
}

}  // namespace suirei::ui
