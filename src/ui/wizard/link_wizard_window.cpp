/*
 * Drives the link wizard dialog. The constructor builds and fills the pages, fixes the size and
 * hooks the wizard's Next events and the buttons to the handlers here. On each Next, NextClicking
 * runs the check for the page being left and may refuse the move. Leaving the data page loads the
 * run's period, tax setting, remembered breakdown choice and form kind into later pages.
 * ShowSummary copies the choices back into the run before listing them. The final Next calls
 * Generate, which writes through the run and closes with a code kept in state_.returnCode. Every
 * exit shares closing_, so the code is set once.
 */
#include "ui/wizard/link_wizard_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QSplitter>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <filesystem>

#include "acc/kikan_period_rule.h"
#include "app/run/breakdown_choice.h"
#include "app/run/link_run.h"
#include "app/run/output_file_rule.h"
#include "app/run/wizard_page_checks.h"
#include "app/startup/startup.h"
#include "db/module/data_module.h"
#include "link/tukibetu_uriage.h"
#include "ui/base/product_text.h"
#include "ui/widgets/kikan_panel16.h"
#include "ui/widgets/tx_wizard.h"

namespace suirei::ui {

namespace {

// The code is stored in state_.returnCode. Only kReturnWritten ends the dialog as Accepted; the
// other two end it as Rejected.
constexpr int kReturnWritten = 0;
constexpr int kReturnCancelled = 1;
constexpr int kReturnFailed = 2;

}  // namespace

// Order matters: BuildWindow creates every widget, FillTexts needs them, and the size is fixed
// only once the texts are in. The handlers are attached last, when all widgets exist.
LinkWizardWindow::LinkWizardWindow(app::MainFormState& state, db::TDM& dm, app::TLinkRun& run,
                                   LinkWizardPorts ports, QWidget* parent)
    : QDialog(parent), state_(state), dm_(dm), run_(run), ports_(std::move(ports)) {
  setObjectName(QStringLiteral("Form1"));
  BuildWindow();
  FillTexts();
  // As large as its texts need at this scale, and no larger or smaller by the user's hand.
  setFixedSize(sizeHint().expandedTo(minimumSize()));
  pageControl_->SetNextButton(nextButton_);
  pageControl_->SetBackButton(backButton_);
  // The wizard passes allow by reference. NextClicking sets it, and false keeps the current page.
  pageControl_->OnNextClicking = [this](QObject*, bool, bool& allow) { NextClicking(allow); };
  pageControl_->OnNextClick = [this](QObject*, bool finalState) { NextClick(finalState); };
  connect(pageControl_, &QStackedWidget::currentChanged, this, [this] { PageChanged(); });
  connect(dataSelectionButton_, &QPushButton::clicked, this, [this] { ChooseDataSet(); });
  connect(browseButton_, &QToolButton::clicked, this, [this] { BrowseForFile(); });
  connect(cancelButton_, &QPushButton::clicked, this, [this] { CancelClick(); });
  // Each mouse release on the selector reapplies the period rule and refreshes the range text.
  periodSelector_->OnMouseUp = [this](Qt::MouseButton, Qt::KeyboardModifiers, QPoint) {
    PeriodClicked();
  };
  // Enter presses Next. BuildWindow turned auto-default off on all three buttons, so focus does
  // not take this role away.
  nextButton_->setDefault(true);
}

LinkWizardWindow::~LinkWizardWindow() = default;

bool LinkWizardWindow::LaunchedByParent() const { return state_.launch.launchedByParent; }

// Searches the page slots for the wizard's current widget. Empty slots are skipped, so a null
// current widget matches nothing and gives nullopt.
std::optional<app::WizardPage> LinkWizardWindow::CurrentPage() const {
  for (int page = 0; page < app::kWizardPageCount; ++page)
    if (pageWidgets_[page] != nullptr && pageWidgets_[page] == pageControl_->currentWidget())
      return static_cast<app::WizardPage>(page);
  return std::nullopt;
}

void LinkWizardWindow::NextClicking(bool& allowChange) {
  allowChange = true;
  // When no page is found, it counts as the introduction, which needs no check.
  switch (CurrentPage().value_or(app::WizardPage::Introduction)) {
    case app::WizardPage::DataSet: allowChange = LeaveDataPage(); break;
    case app::WizardPage::Conditions:
      // When a parent launched the wizard, the summary is written on leaving the conditions page;
      // otherwise LeaveFilePage writes it.
      if (LaunchedByParent()) ShowSummary();
      break;
    case app::WizardPage::StatementForm: run_.LeaveFormPage(); break;
    case app::WizardPage::OutputFile: allowChange = LeaveFilePage(); break;
    case app::WizardPage::Introduction:
    case app::WizardPage::Summary: break;
  }
}

// Refuses the move, with focus on the selection button, until the data check passes. When a parent
// launched the wizard, the parent's export file must also be accepted against the installation
// folders. Only after the run has left the data page are its period and tax setting read into the
// conditions page.
bool LinkWizardWindow::LeaveDataPage() {
  if (!app::DataPageComplete(dm_.User(), dm_.Sys().DataDir, dataRowsShown_)) {
    dataSelectionButton_->setFocus();
    return false;
  }
  if (LaunchedByParent() &&
      !app::ParentFileAccepted(
          dm_.User(), state_.exporter->exportFilePath,
          app::InstallationFolders(state_.environment, dm_.Sys(), dm_.Sys().DataDir)))
    return false;
  run_.LeaveDataPage();
  // The lambda replaces the selector's whole model with the run's period.
  periodSelector_->ChangeSelection([this](acc::TKikanModel& model) { model = run_.Kikan(); });
  // Runs after the model changes, so the text beside the selector shows the new period.
  ShowPeriodRange();
  (run_.TaxExcluded() ? taxExcludedButton_ : taxIncludedButton_)->setChecked(true);
  breakdownCheck_->setChecked(app::BreakdownChosen(dm_));
  // The product's text ends in a line break that its fixed-place form spent on empty space; in
  // the page's layout it would push the advice a line down, so it is left out.
  formPageLead_->setText(
      QStringLiteral("「決算処理」＞「法人事業概況書（資料）」の設定情報で概況書の連動を行います。"));
  formPageAdvice_->setText(QStringLiteral("[次へ]をクリックしてください。"));
  // The user does not choose the form kind here: the group is hidden, FormKind 0 checks the old
  // form and any other value checks the new one.
  formKindGroup_->hide();
  const int formKind = state_.exporter->TukibetuUriage()->FormKind;
  (formKind == 0 ? oldFormButton_ : newFormButton_)->setChecked(true);
  return true;
}

// The replacing question is asked only once the file checks pass, because || stops at the first
// failing operand. On either failure, the Next caption goes back to the wizard's NextButtonCap and
// the page stays. On success, the breakdown choice is saved and given to the run, and the summary
// is written.
bool LinkWizardWindow::LeaveFilePage() {
  const std::string path = CoreText(outputFileEdit_->text());
  const auto protectedFolders =
      app::InstallationFolders(state_.environment, dm_.Sys(), dm_.Sys().DataDir);
  const bool breakdown = breakdownCheck_->isChecked();
  if (!app::FilePageComplete(dm_.User(), path, state_.environment.initialFileDir,
                             protectedFolders, breakdown) ||
      !app::ReplacingFileConfirmed(
          dm_.User(), app::IntermediateFilePath(path, state_.environment.initialFileDir),
          state_.exporter->komonsakiName)) {
    nextButton_->setText(pageControl_->NextButtonCap);
    return false;
  }
  app::RememberBreakdownChoice(dm_, breakdown);
  run_.SetWriteBreakdown(breakdown);
  ShowSummary();
  return true;
}

// Copies the period and tax choice into the run on every call, so a summary written after the
// conditions changed lists the new choices. When a parent launched the wizard, the run's output
// file is left as it is.
void LinkWizardWindow::ShowSummary() {
  run_.SetKikan(periodSelector_->Model());
  run_.SetTaxExcluded(!taxIncludedButton_->isChecked());
  if (!LaunchedByParent()) {
    // The file goes where the summary says it goes, a bare name into the folder for files.
    run_.SetOutputFile(app::IntermediateFilePath(CoreText(outputFileEdit_->text()),
                                                 state_.environment.initialFileDir));
  }
  QStringList lines;
  for (const std::string& line :
       run_.SummaryLines(!LaunchedByParent(), state_.environment.initialFileDir))
    lines << ProductText(line);
  summaryText_->setPlainText(lines.join(QLatin1Char('\n')));
}

// Only the last page's Next (finalState true) starts the generation.
void LinkWizardWindow::NextClick(bool finalState) {
  if (finalState) Generate();
}

// The outcome starts as failed. Each path restores the wait cursor before any message: after the
// progress window when the write succeeds, in the catch when it throws.
void LinkWizardWindow::Generate() {
  int outcome = app::kGenerationFailed;
  app::TLinkRun::Generation generation;
  try {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    dm_.User().RunWithProgress("連動データの作成中", "連動データの作成中です…",
                               [&] { generation = run_.WriteAndStore(); });
    QApplication::restoreOverrideCursor();
    // Told once the progress window has closed, as the last thing before the window closes.
    outcome = run_.TellOutcome(generation);
  } catch (const std::exception& error) {
    QApplication::restoreOverrideCursor();
    // The run reports the error and returns the outcome; whether the window then closes depends on
    // whether writing had begun.
    outcome = run_.TellPassedError(error);
    if (!run_.WritingStarted()) return;  // nothing written: the user stays on the summary
  }
  // Any outcome other than kGenerationFailed closes as written.
  CloseWithReturnCode(outcome == app::kGenerationFailed ? kReturnFailed : kReturnWritten);
}

// Arriving at the data page with nothing selected yet puts focus on the selection button.
void LinkWizardWindow::PageChanged() {
  if (CurrentPage() == app::WizardPage::DataSet && !dataRowsShown_)
    dataSelectionButton_->setFocus();
}

void LinkWizardWindow::ChooseDataSet() {
  // The run shows the selection through the port; the rows are refilled only when it reports a
  // choice.
  const bool chosen = run_.ChooseDataSet(ports_.ShowDataSelection);
  if (chosen) {
    const auto rows = run_.DataPageRows();
    dataSetSummary_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
      dataSetSummary_->setItem(r, 0, new QTableWidgetItem(ProductText(rows[r].first)));
      dataSetSummary_->setItem(r, 1, new QTableWidgetItem(ProductText(rows[r].second)));
    }
    dataRowsShown_ = true;
    // Enter now goes on to the next page instead of opening the selection again.
    nextButton_->setFocus();
  }
  // Checked whether or not a choice was made. With no data folder, the table goes back to one
  // empty row and the data page counts as not done, which makes LeaveDataPage refuse the move.
  if (dm_.Sys().DataDir.empty()) {
    dataSetSummary_->clearContents();
    dataSetSummary_->setRowCount(1);
    dataRowsShown_ = false;
  }
}

// Reshapes the selection by the period rule from the run's start slot, then refreshes the range
// text.
void LinkWizardWindow::PeriodClicked() {
  periodSelector_->ChangeSelection(
      [this](acc::TKikanModel& model) { acc::ApplyPeriodRule(model, run_.StartSlotIndex()); });
  ShowPeriodRange();
}

void LinkWizardWindow::ShowPeriodRange() {
  periodRangeText_->setText(ProductText(run_.PeriodText(periodSelector_->Model())));
}

// A save-mode dialog that opens in the folder for files; setDefaultSuffix adds .xml to a name
// typed without a suffix.
void LinkWizardWindow::BrowseForFile() {
  QFileDialog dialog(this, QStringLiteral("中間ﾌｧｲﾙの指定"),
                     QString::fromStdString(state_.environment.initialFileDir.string()));
  dialog.setObjectName(QStringLiteral("SaveDialog1"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters(
      {QStringLiteral("中間ﾌｧｲﾙ (*.xml *.XML)"), QStringLiteral("すべてのﾌｧｲﾙ (*)")});
  dialog.setDefaultSuffix(QStringLiteral("xml"));
  // Qt's translation gives the rest; these are the product's own words for the file page.
  dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("保存する場所:"));
  dialog.setLabelText(QFileDialog::FileName, QStringLiteral("ファイル名:"));
  dialog.setLabelText(QFileDialog::FileType, QStringLiteral("ファイルの種類:"));
  dialog.setLabelText(QFileDialog::Accept, QStringLiteral("保存(&S)"));
  dialog.setLabelText(QFileDialog::Reject, QStringLiteral("キャンセル"));
  // Choosing an existing file asks nothing: the generation replaces it.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  // Room in the side bar for "コンピュータ" and the folder names under it.
  if (auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter")))
    splitter->setSizes({160, 480});
  // The error_code overload reports a failure instead of throwing, so a missing or unreadable path
  // just preselects nothing.
  std::error_code ignored;
  if (std::filesystem::is_regular_file(CoreText(outputFileEdit_->text()), ignored))
    dialog.selectFile(outputFileEdit_->text());
  // Cancelling leaves the field as it was.
  if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
    outputFileEdit_->setText(dialog.selectedFiles().first());
}

// Yes closes with the cancelled code; No leaves the wizard on its page.
void LinkWizardWindow::CancelClick() {
  const MessageAnswer answer = dm_.User().ShowMessage(
      MessageKind::Information,
      "[キャンセル]ボタンが押されました。\r連動データの作成ウィザードを終了してもよろしいですか？\r",
      MessageButtons::YesNo);
  if (answer == MessageAnswer::Yes) CloseWithReturnCode(kReturnCancelled);
}

// closing_ is set before done() so that closeEvent and reject, if they follow, neither replace the
// code nor ask again.
void LinkWizardWindow::CloseWithReturnCode(int code) {
  state_.returnCode = code;
  closing_ = true;
  done(code == kReturnWritten ? QDialog::Accepted : QDialog::Rejected);
}

void LinkWizardWindow::closeEvent(QCloseEvent* event) {
  // The window's close box: the user ends the wizard without a file.
  if (!closing_) state_.returnCode = kReturnCancelled;
  // Set before the base handler, which calls reject(); with closing_ already true, reject closes
  // without the cancel question.
  closing_ = true;
  QDialog::closeEvent(event);
}

// Esc asks as the cancel button does instead of closing at once.
void LinkWizardWindow::reject() {
  // Once a close is under way the dialog just closes; otherwise the user is asked first.
  if (closing_) return QDialog::reject();
  CancelClick();
}

}  // namespace suirei::ui
