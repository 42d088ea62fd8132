/*
 * Runs the link wizard as TForm1, a dialog that tells its pages apart by their object names.
 * NextClicking compares the current name with "page2", "page3", "page10" and "page4" and runs that
 * page's check, which may refuse the move. Leaving the data page loads the run's period, tax
 * setting, breakdown choice and form kind into later pages. ShowSummary writes the choices into
 * the run and the exporter's path, then lists them. The final Next writes through a progress
 * window supplied by the ports. Every exit shares closing_, so state_.returnCode is set once.
 */
#include "ui/wizard/main_form.h"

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

// Only kReturnWritten ends the dialog as Accepted; the other two end it as Rejected.
constexpr int kReturnWritten = 0;
constexpr int kReturnCancelled = 1;
constexpr int kReturnFailed = 2;

}  // namespace

// BuildWindow must have created Wizard1, the buttons and every widget member used here; the
// handlers are attached only afterwards.
TForm1::TForm1(app::MainFormState& state, db::TDM& dm, app::TLinkRun& run, TMainFormPorts ports,
               QWidget* parent)
    : QDialog(parent), state_(state), dm_(dm), run_(run), ports_(std::move(ports)) {
  setObjectName(QStringLiteral("Form1"));
  BuildWindow();
  FillTexts();
  Wizard1->SetNextButton(Button2);
  Wizard1->SetBackButton(Button1);
  Wizard1->OnNextClicking = [this](QObject*, bool, bool& allow) { NextClicking(allow); };
  Wizard1->OnNextClick = [this](QObject*, bool finalState) { NextClick(finalState); };
  connect(Wizard1, &QStackedWidget::currentChanged, this, [this] { PageChanged(); });
  connect(btnDataSentaku, &QPushButton::clicked, this, [this] { DataSentakuClick(); });
  connect(BitBtn4a, &QToolButton::clicked, this, [this] { FileChoiceClick(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { CancelClick(); });
  xKikanPanel3a->OnMouseUp = [this](Qt::MouseButton, Qt::KeyboardModifiers, QPoint) {
    KikanMouseUp();
  };
  Button2->setDefault(true);
}

TForm1::~TForm1() = default;

bool TForm1::LaunchedByParent() const { return state_.launch.launchedByParent; }

// Returns an empty string when the wizard shows no page; that name matches none of the checks in
// NextClicking.
QString TForm1::CurrentPage() const {
  return Wizard1->currentWidget() ? Wizard1->currentWidget()->objectName() : QString();
}

// Any name not listed, including the empty one, moves on without a check.
void TForm1::NextClicking(bool& allowChange) {
  const QString page = CurrentPage();
  allowChange = true;
  if (page == QLatin1String("page2")) {
    allowChange = LeaveDataPage();
  } else if (page == QLatin1String("page3")) {
    // When a parent launched the wizard, the summary is written here; otherwise LeaveFilePage
    // writes it.
    if (LaunchedByParent()) ShowSummary();
  } else if (page == QLatin1String("page10")) {
    run_.LeaveFormPage();
  } else if (page == QLatin1String("page4")) {
    allowChange = LeaveFilePage();
  }
}

// Stays on the page, with focus on the selection button, until the data check passes and, when a
// parent launched the wizard, its export file is accepted. Only after the run has left the data
// page are its period and tax setting copied to the conditions page.
bool TForm1::LeaveDataPage() {
  if (!app::DataPageComplete(dm_.User(), dm_.Sys().DataDir, dataRowsShown_)) {
    btnDataSentaku->setFocus();
    return false;
  }
  if (LaunchedByParent() &&
      !app::ParentFileAccepted(
          dm_.User(), state_.exporter->exportFilePath,
          app::InstallationFolders(state_.environment, dm_.Sys(), dm_.Sys().DataDir)))
    return false;
  run_.LeaveDataPage();
  xKikanPanel3a->ChangeSelection([this](acc::TKikanModel& model) { model = run_.Kikan(); });
  (run_.TaxExcluded() ? RadioButton3b : RadioButton3a)->setChecked(true);
  CheckBox4b->setChecked(app::BreakdownChosen(dm_));
  label10a->setText(
      QStringLiteral("「決算処理」＞「法人事業概況書（資料）」の設定情報で概況書の連動を行います。\n"));
  Label10b->setText(QStringLiteral("[次へ]をクリックしてください。"));
  // The form kind is not the user's choice: FormKind 0 checks the old form and any other value
  // checks the new one.
  GroupBox1->hide();
  const int formKind = state_.exporter->TukibetuUriage()->FormKind;
  (formKind == 0 ? rbtn10a : rbtn10b)->setChecked(true);
  return true;
}

// On a failed check, the Next caption returns to the wizard's NextButtonCap and the page stays. On
// success, the breakdown choice is saved and handed to the run, and the summary is written.
bool TForm1::LeaveFilePage() {
  const std::string path = CoreText(Edit4a->text());
  const auto protectedFolders =
      app::InstallationFolders(state_.environment, dm_.Sys(), dm_.Sys().DataDir);
  const bool breakdown = CheckBox4b->isChecked();
  if (!app::FilePageComplete(dm_.User(), path, state_.environment.initialFileDir,
                             protectedFolders, breakdown)) {
    Button2->setText(Wizard1->NextButtonCap);
    return false;
  }
  app::RememberBreakdownChoice(dm_, breakdown);
  run_.SetWriteBreakdown(breakdown);
  ShowSummary();
  return true;
}

// Copies the period and tax choice on every call, so the summary follows the latest conditions.
// The resolved path goes into exporter->exportFilePath, the field that FillTexts showed.
void TForm1::ShowSummary() {
  run_.SetKikan(xKikanPanel3a->Model());
  run_.SetTaxExcluded(!RadioButton3a->isChecked());
  if (!LaunchedByParent()) {
    // The file goes where the summary says it goes, a bare name into the folder for files.
    state_.exporter->exportFilePath =
        app::IntermediateFilePath(CoreText(Edit4a->text()), state_.environment.initialFileDir)
            .string();
  }
  QStringList lines;
  for (const std::string& line :
       run_.SummaryLines(!LaunchedByParent(), state_.environment.initialFileDir))
    lines << ProductText(line);
  Memo5b->setPlainText(lines.join(QLatin1Char('\n')));
}

void TForm1::NextClick(bool finalState) {
  if (finalState) Generate();
}

// The outcome starts as failed. The cursor is restored once on either path, before any message is
// shown.
void TForm1::Generate() {
  int outcome = app::kGenerationFailed;
  app::TLinkRun::Generation generation;
  try {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ports_.RunWithProgress(QStringLiteral("連動データの作成中"),
                           QStringLiteral("連動データの作成中です…"),
                           [&] { generation = run_.WriteAndStore(); });
    QApplication::restoreOverrideCursor();
    // Told once the progress window has closed, as the last thing before the window closes.
    outcome = run_.TellOutcome(generation);
  } catch (const std::exception& error) {
    QApplication::restoreOverrideCursor();
    // What the standard error display shows for an error no step caught.
    dm_.User().ShowMessage(MessageKind::Error, error.what(), MessageButtons::Ok);
    if (!run_.WritingStarted()) return;  // nothing written: the user stays on the summary
    // Once writing has begun, the outcome follows whether the file was written.
    outcome = run_.FileWritten() ? app::kGenerationWritten : app::kGenerationFailed;
  }
  // Only kGenerationWritten closes as written; any other outcome closes as failed.
  CloseWithReturnCode(outcome == app::kGenerationWritten ? kReturnWritten : kReturnFailed);
}

void TForm1::PageChanged() {
  if (CurrentPage() == QLatin1String("page2") && !dataRowsShown_) btnDataSentaku->setFocus();
}

// The rows are refilled only when the run reports a choice.
void TForm1::DataSentakuClick() {
  const bool chosen = run_.ChooseDataSet(ports_.ShowDataSelection);
  if (chosen) {
    const auto rows = run_.DataPageRows();
    listDataInfo->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
      listDataInfo->setItem(r, 0, new QTableWidgetItem(ProductText(rows[r].first)));
      listDataInfo->setItem(r, 1, new QTableWidgetItem(ProductText(rows[r].second)));
    }
    dataRowsShown_ = true;
  }
  // Checked either way: with no data folder, the table resets to one blank row and the data page
  // counts as not done.
  if (dm_.Sys().DataDir.empty()) {
    listDataInfo->clearContents();
    listDataInfo->setRowCount(1);
    dataRowsShown_ = false;
  }
}

// Reshapes the selection by the period rule from the run's start slot.
void TForm1::KikanMouseUp() {
  xKikanPanel3a->ChangeSelection(
      [this](acc::TKikanModel& model) { acc::ApplyPeriodRule(model, run_.StartSlotIndex()); });
}

// A save-mode dialog that opens in the folder for files, with .xml added to a name typed without a
// suffix.
void TForm1::FileChoiceClick() {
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
  std::error_code ignored;
  // The error_code overload does not throw, so a missing or unreadable path just preselects
  // nothing.
  if (std::filesystem::is_regular_file(CoreText(Edit4a->text()), ignored))
    dialog.selectFile(Edit4a->text());
  if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
    Edit4a->setText(dialog.selectedFiles().first());
}

void TForm1::CancelClick() {
  const MessageAnswer answer = dm_.User().ShowMessage(
      MessageKind::Information,
      "[キャンセル]ボタンが押されました。\r連動データの作成ウィザードを終了してもよろしいですか？\r",
      MessageButtons::YesNo);
  // Yes closes with the cancelled code; No leaves the wizard where it was.
  if (answer == MessageAnswer::Yes) CloseWithReturnCode(kReturnCancelled);
}

void TForm1::CloseWithReturnCode(int code) {
  state_.returnCode = code;
  // Set before done() so that a later closeEvent or reject neither replaces the code nor asks
  // again.
  closing_ = true;
  done(code == kReturnWritten ? QDialog::Accepted : QDialog::Rejected);
}

void TForm1::closeEvent(QCloseEvent* event) {
  // The window's close box: the user ends the wizard without a file.
  if (!closing_) state_.returnCode = kReturnCancelled;
  // QDialog::closeEvent calls reject(); because closing_ is already true, the dialog closes
  // without the question.
  closing_ = true;
  QDialog::closeEvent(event);
}

// Esc asks as the cancel button does instead of closing at once.
void TForm1::reject() {
  // Once a close is under way the dialog just closes; otherwise the user is asked first.
  if (closing_) return QDialog::reject();
  CancelClick();
}

}  // namespace suirei::ui
