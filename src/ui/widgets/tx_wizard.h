#pragma once
// The page control that makes the main form a wizard: a stack of named pages of which one is
// shown, a Back and a Next button that it drives, header and information labels that follow
// the page, and events through which the form checks a page before it is left and learns when
// the last page is confirmed.
//
// Next: OnNextClicking (FinalState always false; the handler may refuse), then the move to the
// next page (or, on the last page, no move and FinalState true), then OnNextClick. Back has no
// event before it and cannot be refused; OnBackClick follows it.

#include <QStackedWidget>
#include <QStringList>
#include <functional>

class QAbstractButton;
class QLabel;

namespace suirei::ui {

class TxWizard : public QStackedWidget {
 public:
  explicit TxWizard(QWidget* parent = nullptr);

  // Pages: each has a caption that serves as its name.
  int AddPage(QWidget* page, const QString& name);
  QStringList Pages() const;
  // Destroys the page with every control on it; page 0 becomes current.
  void DeletePage(int index);
  // False when no page has that name.
  bool ShowPage(const QString& name);

  // Captions; values set before the buttons are attached replace the defaults.
  QString NextButtonCap = QStringLiteral("次へ(&N) >");
  QString NextButtonFinCap = QStringLiteral("完了(&F)");
  QString BackButtonCap = QStringLiteral("< 戻る(&B)");

  // The buttons and labels belong to the form; the wizard takes over their clicks and texts.
  void SetNextButton(QAbstractButton* button);
  void SetBackButton(QAbstractButton* button);
  void SetLblHeader(QLabel* label);
  void SetLblInfo(QLabel* label);

  // Header and information text per page index; may be shorter than the pages.
  void SetHeaderCaption(const QStringList& lines) { header_ = lines; }
  void SetInfoCaption(const QStringList& lines) { info_ = lines; }

  std::function<void(QObject* sender)> OnBackClick;
  std::function<void(QObject* sender, bool finalState)> OnNextClick;
  std::function<void(QObject* sender, bool finalState, bool& allowChange)> OnNextClicking;

  // What a press of the buttons does (also called by their clicks).
  void NextClick();
  void BackClick();

 private:
  bool OnLastPage() const { return currentIndex() + 1 == count(); }
  void ShowPageTexts();

  QAbstractButton* next_ = nullptr;
  QAbstractButton* back_ = nullptr;
  QLabel* lblHeader_ = nullptr;
  QLabel* lblInfo_ = nullptr;
  QStringList header_;
  QStringList info_;
};

}  // namespace suirei::ui
