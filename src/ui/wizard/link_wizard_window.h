#pragma once
// The wizard window: six pages from the introduction through the choice of the data set, the
// calculation conditions and the file to the summary, whose finish writes the intermediate file.
// The window collects choices and shows results; the run (TLinkRun) decides, checks and writes.

#include <QDialog>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "app/startup/wizard_pages.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QToolButton;

namespace suirei::app {
struct MainFormState;
class TLinkRun;
}  // namespace suirei::app
namespace suirei::db {
class TDM;
}

namespace suirei::ui {

class TxKikanPanel16;
class TxWizard;

// What the program lends the window besides the run.
struct LinkWizardPorts {
  // The data selection dialog: sets the selected folder (SysInfo.DataDir) and answers whether
  // the user confirmed a data set.
  std::function<bool()> ShowDataSelection;
};

class LinkWizardWindow : public QDialog {
 public:
  LinkWizardWindow(app::MainFormState& state, db::TDM& dm, app::TLinkRun& run,
                   LinkWizardPorts ports, QWidget* parent = nullptr);
  ~LinkWizardWindow() override;

  TxWizard& Wizard() { return *pageControl_; }
  // The ports may need the window itself (as the owner of their dialogs).
  void SetPorts(LinkWizardPorts ports) { ports_ = std::move(ports); }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  // Pages (link_wizard_pages.cpp).
  void BuildWindow();
  void AddPages();
  QWidget* BuildIntroductionPage();
  QWidget* BuildDataPage();
  QWidget* BuildConditionsPage();
  QWidget* BuildFormPage();
  QWidget* BuildFilePage();
  QWidget* BuildSummaryPage();
  void FillTexts();

  // Handlers.
  void NextClicking(bool& allowChange);
  void NextClick(bool finalState);
  void PageChanged();
  void ChooseDataSet();
  void PeriodClicked();
  void ShowPeriodRange();
  void BrowseForFile();
  void CancelClick();
  bool LeaveDataPage();
  bool LeaveFilePage();
  void ShowSummary();
  void Generate();
  void CloseWithReturnCode(int code);
  std::optional<app::WizardPage> CurrentPage() const;
  bool LaunchedByParent() const;

  app::MainFormState& state_;
  db::TDM& dm_;
  app::TLinkRun& run_;
  LinkWizardPorts ports_;
  bool dataRowsShown_ = false;
  bool closing_ = false;

  TxWizard* pageControl_ = nullptr;
  std::array<QWidget*, app::kWizardPageCount> pageWidgets_{};  // by app::WizardPage
  QPushButton* backButton_ = nullptr;  // Back
  QPushButton* nextButton_ = nullptr;  // Next
  QPushButton* cancelButton_ = nullptr;
  QPlainTextEdit* introText_ = nullptr;
  QPlainTextEdit* introAdvice_ = nullptr;
  QLabel* dataPageLead_ = nullptr;
  QPushButton* dataSelectionButton_ = nullptr;
  QTableWidget* dataSetSummary_ = nullptr;
  TxKikanPanel16* periodSelector_ = nullptr;
  QLabel* periodRangeText_ = nullptr;  // the chosen period in words, beside the selector
  QRadioButton* taxIncludedButton_ = nullptr;
  QRadioButton* taxExcludedButton_ = nullptr;
  QLabel* formPageLead_ = nullptr;
  QLabel* formPageAdvice_ = nullptr;
  QGroupBox* formKindGroup_ = nullptr;
  QRadioButton* oldFormButton_ = nullptr;
  QRadioButton* newFormButton_ = nullptr;
  QLabel* filePageLead_ = nullptr;
  QLineEdit* outputFileEdit_ = nullptr;
  QToolButton* browseButton_ = nullptr;
  QCheckBox* breakdownCheck_ = nullptr;  // the breakdown beside the file
  QPlainTextEdit* summaryText_ = nullptr;
};

}  // namespace suirei::ui
