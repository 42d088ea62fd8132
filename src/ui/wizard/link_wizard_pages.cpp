// The wizard window's pages and their texts.
#include <QCheckBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/startup/startup.h"
#include "ui/base/product_text.h"
#include "ui/base/window_border.h"
#include "ui/widgets/kikan_panel16.h"
#include "ui/widgets/tx_wizard.h"
#include "ui/wizard/link_wizard_window.h"

namespace suirei::ui {
namespace {

// Family asked for by the summary page's font; BuildSummaryPage also sets the Monospace style
// hint, which lets Qt fall back to another fixed-pitch font when this family is not installed.
constexpr const char* kFixedPitchFamily = "Noto Sans Mono CJK JP";

// Sets the Qt object name from a Latin-1 string and returns the same pointer with its own type, so
// a widget can be built, named and stored in one expression: Named(new QPushButton, "Button1")
// still yields a QPushButton*.
template <typename T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// A named label with word wrap on; a caller that needs a single line, such as the period range
// beside the selector, turns wrapping off afterwards.
QLabel* Label(const char* name, const QString& text = {}) {
  auto* label = Named(new QLabel(text), name);
  label->setWordWrap(true);
  return label;
}

// A read-only text that looks like part of the page.
QPlainTextEdit* Memo(const char* name) {
  auto* memo = Named(new QPlainTextEdit, name);
  memo->setReadOnly(true);
  memo->setFrameShape(QFrame::NoFrame);
  // Tab passes over the memo as it would over a label.
  memo->setFocusPolicy(Qt::NoFocus);
  // FitToLines sizes the memo to its lines instead of letting it scroll.
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QPalette palette = memo->palette();
  // The text area's background takes the window's colour, so with no frame the memo cannot be told
  // apart from the page behind it.
  palette.setColor(QPalette::Base, palette.color(QPalette::Window));
  memo->setPalette(palette);
  return memo;
}

// A memo as tall as its lines.
void FitToLines(QPlainTextEdit* memo) {
  // Counts explicit line breaks plus one for the last line. The intro advice has six breaks, so it
  // is 7 lines; with a line spacing of 17 pixels the height is 17 × 7 + 12 = 131. Lines that the
  // widget wraps itself are not counted, and the text must already be set, as FillTexts does
  // before calling this.
  const int lines = static_cast<int>(memo->toPlainText().count(QLatin1Char('\n'))) + 1;
  memo->setFixedHeight(memo->fontMetrics().lineSpacing() * lines + 12);
}

// Stacks the widgets top to bottom in the order given. The trailing stretch keeps them at the top
// instead of spreading them over the page's height.
QWidget* Page(const std::initializer_list<QWidget*> widgets) {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(24, 20, 24, 12);
  layout->setSpacing(12);
  for (QWidget* w : widgets) layout->addWidget(w);
  layout->addStretch(1);
  return page;
}

}  // namespace

// Builds the dialog's frame: the wizard takes all spare height (stretch 1), followed by a sunken
// separator and a right-aligned row holding Back, Next and Cancel. AddPages runs last because it
// hands the pages to pageControl_, which must exist by then.
void LinkWizardWindow::BuildWindow() {
  setWindowTitle(QStringLiteral("翠嶺連動コンポーネント"));
  SetFixedMainWindowBorder(*this);
  setMinimumSize(677, 439);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 8);
  pageControl_ = Named(new TxWizard, "Wizard1");
  pageControl_->setMinimumSize(673, 385);
  layout->addWidget(pageControl_, 1);
  auto* line = new QFrame;
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  layout->addWidget(line);
  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(0, 4, 10, 0);
  buttons->addStretch(1);
  backButton_ = Named(new QPushButton, "Button1");
  nextButton_ = Named(new QPushButton, "Button2");
  cancelButton_ = Named(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ")), "btnCancel");
  for (QPushButton* b : {backButton_, nextButton_, cancelButton_}) {
    b->setMinimumSize(77, 25);
    // Auto-default is off, so focus on a button does not make it the default; the constructor
    // gives that role to Next alone.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  // The row holds the stretch at index 0 and Back, Next and Cancel at 1 to 3, so spacing inserted
  // at 3 puts 10 pixels between Next and Cancel.
  buttons->insertSpacing(3, 10);
  layout->addLayout(buttons);
  AddPages();
}

// Every page is built whether or not this run shows it, so every widget member is set before
// FillTexts and the handlers use it. Shown pages go into the wizard in this table's order;
// state_.pages only decides which of them are added.
void LinkWizardWindow::AddPages() {
  const std::pair<app::WizardPage, QWidget* (LinkWizardWindow::*)()> pages[] = {
      {app::WizardPage::Introduction, &LinkWizardWindow::BuildIntroductionPage},
      {app::WizardPage::DataSet, &LinkWizardWindow::BuildDataPage},
      {app::WizardPage::Conditions, &LinkWizardWindow::BuildConditionsPage},
      {app::WizardPage::StatementForm, &LinkWizardWindow::BuildFormPage},
      {app::WizardPage::OutputFile, &LinkWizardWindow::BuildFilePage},
      {app::WizardPage::Summary, &LinkWizardWindow::BuildSummaryPage}};
  for (const auto& [kind, build] : pages) {
    // Calls the builder through the member-function pointer on this window.
    QWidget* page = (this->*build)();
    const QString name = QString::fromLatin1(app::WizardPageName(kind));
    page->setObjectName(name);
    // The slot is the enum's value. CurrentPage maps the wizard's current widget back to its page
    // by searching these slots.
    pageWidgets_[static_cast<int>(kind)] = page;
    if (std::find(state_.pages.begin(), state_.pages.end(), kind) != state_.pages.end()) {
      pageControl_->AddPage(page, name);
    } else {
      // A page the start-up leaves out is never shown, but its controls live on: the texts are
      // filled and the conditions read the same way whichever pages this run shows.
      page->setParent(this);
      page->hide();
    }
  }
}

// Both memos start empty. FillTexts later puts in texts that depend on the program names and on
// how the wizard was launched, then sizes them.
QWidget* LinkWizardWindow::BuildIntroductionPage() {
  introText_ = Memo("Memo1a");
  introAdvice_ = Memo("Memo1b");
  return Page({introText_, introAdvice_});
}

QWidget* LinkWizardWindow::BuildDataPage() {
  dataPageLead_ = Label("Label2a");
  dataSelectionButton_ = Named(new QPushButton(QStringLiteral("データ選択を開く")), "btnDataSentaku");
  dataSelectionButton_->setFixedSize(161, 26);
  // One row and two columns. ChooseDataSet puts each reported row's first text in column 0 and its
  // second in column 1, and goes back to one empty row when no data folder is set.
  dataSetSummary_ = Named(new QTableWidget(1, 2), "listDataInfo");
  dataSetSummary_->horizontalHeader()->hide();
  dataSetSummary_->verticalHeader()->hide();
  // Column 0 keeps 150 pixels; the last column stretches over the rest of the 417-pixel maximum
  // width.
  dataSetSummary_->setColumnWidth(0, 150);
  dataSetSummary_->horizontalHeader()->setStretchLastSection(true);
  // Rows are selected whole and never edited, because the table only shows what the run reports.
  dataSetSummary_->setSelectionBehavior(QAbstractItemView::SelectRows);
  dataSetSummary_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab passes through the rows to the buttons instead of walking their cells.
  dataSetSummary_->setTabKeyNavigation(false);
  dataSetSummary_->setMinimumSize(417, 129);
  dataSetSummary_->setMaximumWidth(417);
  auto* label2c = Label("Label2c", QStringLiteral("対象のデータが正しく指定されているか確認し、[次へ]をクリックしてください。"));
  return Page({dataPageLead_, dataSelectionButton_, dataSetSummary_, label2c});
}

QWidget* LinkWizardWindow::BuildConditionsPage() {
  auto* box3a = Named(new QGroupBox(QStringLiteral("計算対象期間")), "GroupBox3a");
  // Its selection is replaced by the run's period on leaving the data page and reshaped by the
  // period rule on each mouse release.
  periodSelector_ = Named(new TxKikanPanel16, "xKikanPanel3a");
  periodSelector_->setFixedSize(248, 22);
  periodSelector_->SetKikanMove(false);
  periodSelector_->SetKBDMOUSE(true);
  periodRangeText_ = Label("lblPeriodRange");
  // Kept to one line so the range text stays beside the selector instead of growing downward.
  periodRangeText_->setWordWrap(false);
  auto* periodLayout = new QHBoxLayout(box3a);
  periodLayout->addWidget(periodSelector_);
  periodLayout->addSpacing(16);
  periodLayout->addWidget(periodRangeText_);
  periodLayout->addStretch(1);
  auto* box3b = Named(new QGroupBox(QStringLiteral("消費税計算区分")), "GroupBox3b");
  taxIncludedButton_ = Named(new QRadioButton(QStringLiteral("税込み")), "RadioButton3a");
  taxExcludedButton_ = Named(new QRadioButton(QStringLiteral("税抜き")), "RadioButton3b");
  // Only the starting state: LeaveDataPage checks whichever button matches the run's tax setting.
  taxIncludedButton_->setChecked(true);
  auto* taxLayout = new QHBoxLayout(box3b);
  taxLayout->addWidget(taxIncludedButton_);
  taxLayout->addSpacing(24);
  taxLayout->addWidget(taxExcludedButton_);
  taxLayout->addStretch(1);
  return Page({Label("Label3a", QStringLiteral("計算条件を指定してください。")), box3a, box3b,
               Label("Label3b", QStringLiteral("計算条件が正しく指定されているか確認し、[次へ]をクリックしてください。"))});
}

QWidget* LinkWizardWindow::BuildFormPage() {
  formPageLead_ = Label("label10a");
  formKindGroup_ = Named(new QGroupBox(QStringLiteral("様式の種類")), "GroupBox1");
  oldFormButton_ = Named(new QRadioButton(QStringLiteral("法人事業概況説明書　【旧様式】")), "rbtn10a");
  newFormButton_ = Named(new QRadioButton(QStringLiteral("法人事業概況説明書　【新様式】")), "rbtn10b");
  // Only the starting choice: LeaveDataPage picks the button from the exporter's form kind and
  // hides the whole group.
  newFormButton_->setChecked(true);
  auto* kinds = new QVBoxLayout(formKindGroup_);
  kinds->addWidget(oldFormButton_);
  kinds->addWidget(newFormButton_);
  formPageAdvice_ = Label("Label10b");
  return Page({formPageLead_, formKindGroup_, formPageAdvice_});
}

QWidget* LinkWizardWindow::BuildFilePage() {
  filePageLead_ = Label("Label4a");
  auto* box = Named(new QGroupBox(QStringLiteral("中間ﾌｧｲﾙ")), "GroupBox4a");
  // FillTexts fills this from the exporter's export path; LeaveFilePage and ShowSummary read it
  // back.
  outputFileEdit_ = Named(new QLineEdit, "Edit4a");
  outputFileEdit_->setMinimumWidth(433);
  browseButton_ = Named(new QToolButton, "BitBtn4a");
  browseButton_->setText(QStringLiteral("参照"));
  // With no focus on the browse button, Tab goes from the file name straight to the breakdown
  // check box.
  browseButton_->setFocusPolicy(Qt::NoFocus);
  browseButton_->setMinimumWidth(64);
  auto* fileLayout = new QHBoxLayout(box);
  fileLayout->addWidget(outputFileEdit_, 1);
  fileLayout->addWidget(browseButton_);
  // Checked from the remembered choice on leaving the data page; LeaveFilePage saves the choice
  // again and hands it to the run.
  breakdownCheck_ = Named(
      new QCheckBox(QStringLiteral("各数値の内訳（HTML と CSV）も中間ファイルの隣に作成する")),
      "CheckBox4b");
  return Page({filePageLead_, box, breakdownCheck_,
               Label("Label4b", QStringLiteral("中間ファイル名が正しく指定されているか確認し、[次へ]をクリックしてください。"))});
}

QWidget* LinkWizardWindow::BuildSummaryPage() {
  auto* memo5a = Memo("Memo5a");
  memo5a->setPlainText(QStringLiteral("以上で設定が完了しました。\n内容を確認し、よろしければ[完了]をクリックしてください。"));
  // The closing text has one break, so the memo is two lines tall.
  FitToLines(memo5a);
  summaryText_ = Named(new QPlainTextEdit, "Memo5b");
  summaryText_->setReadOnly(true);
  summaryText_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // With no wrapping and a fixed-pitch font, each summary line stays on one row and every
  // character takes the same width; longer lines scroll sideways.
  summaryText_->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont fixed(QString::fromLatin1(kFixedPitchFamily));
  fixed.setPixelSize(12);
  fixed.setStyleHint(QFont::Monospace);
  summaryText_->setFont(fixed);
  summaryText_->setMinimumHeight(240);
  QWidget* page = Page({memo5a, summaryText_});
  // The summary takes the page's height: with the breakdown's lines it is longer.
  static_cast<QVBoxLayout*>(page->layout())->setStretchFactor(summaryText_, 100);
  return page;
}

// Dereferences state_.exporter, so it must be set. Runs in the constructor before the window's
// size is fixed, so the fitted memos count in the size hint. The intro wording depends on whether
// a parent program launched the wizard.
void LinkWizardWindow::FillTexts() {
  const auto& exporter = *state_.exporter;
  const QString product = ProductText(exporter.programName);
  const QString target = ProductText(exporter.targetProgramName);
  if (LaunchedByParent())
    introText_->setPlainText(QStringLiteral("『%1』から『%2』へデータの連動をおこないます。").arg(product, target));
  else
    introText_->setPlainText(QStringLiteral("『%1』から『%2』へデータを連動させるための\n中間ファイルを作成します。")
                             .arg(product, target));
  introAdvice_->setPlainText(QStringLiteral("『%1』が起動している場合は終了してください。\n\n\n\n\n\n"
                                      "作成を始めるには[次へ]をクリックしてください。")
                           .arg(product));
  // Sized only after the texts are in, because FitToLines counts the lines of the current text.
  FitToLines(introText_);
  FitToLines(introAdvice_);
  dataPageLead_->setText(QStringLiteral("連動元となる対象データを「データ選択を開く」ボタンを押して指定します。"));
  filePageLead_->setText(QStringLiteral("連動先となる『%1』で使用する中間ファイルを指定します。").arg(target));
  // The file field starts at the exporter's export path, converted by ProductText into the QString
  // shown.
  outputFileEdit_->setText(ProductText(exporter.exportFilePath));
}

}  // namespace suirei::ui
