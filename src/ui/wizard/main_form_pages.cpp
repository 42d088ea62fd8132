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

#include "app/startup/startup.h"
#include "ui/base/product_text.h"
#include "ui/widgets/kikan_panel16.h"
#include "ui/widgets/tx_wizard.h"
#include "ui/wizard/main_form.h"

namespace suirei::ui {
namespace {

// The summary's font family; BuildPage5 also gives it the Monospace style hint, so Qt picks
// another fixed-pitch font when this family is missing.
constexpr const char* kFixedPitchFamily = "Noto Sans Mono CJK JP";

// Sets the object name and hands back the same pointer with its own type, so a widget can be
// created, named and stored in a member in one expression.
template <typename T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// Labels wrap, so a long sentence breaks within the page's width instead of widening the window.
QLabel* Label(const char* name, const QString& text = {}) {
  auto* label = Named(new QLabel(text), name);
  label->setWordWrap(true);
  return label;
}

// A read-only text that looks like part of the page.
QPlainTextEdit* Memo(const char* name) {
  // Read-only, frameless, unfocusable and without a vertical scroll bar, with its base colour
  // taken from the window colour, so several lines of text read like a label.
  auto* memo = Named(new QPlainTextEdit, name);
  memo->setReadOnly(true);
  memo->setFrameShape(QFrame::NoFrame);
  memo->setFocusPolicy(Qt::NoFocus);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QPalette palette = memo->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::Window));
  memo->setPalette(palette);
  return memo;
}

// A memo as tall as its lines.
void FitToLines(QPlainTextEdit* memo) {
  // Counts only hard line breaks plus one; wrapped lines are not counted, and it must run after
  // the text is set. Memo1b's text has six breaks, so it gets 7 × lineSpacing + 12 pixels.
  const int lines = static_cast<int>(memo->toPlainText().count(QLatin1Char('\n'))) + 1;
  memo->setFixedHeight(memo->fontMetrics().lineSpacing() * lines + 12);
}

// Stacks the widgets top to bottom, and the trailing stretch takes the spare height, so the
// widgets keep their own sizes at the top of the page.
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

// The wizard takes all the spare height above a sunken line and the button row. AddPages comes
// last because each builder fills members and pages go into Wizard1, which must already exist.
void TForm1::BuildWindow() {
  setWindowTitle(QStringLiteral("翠嶺連動コンポーネント"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setMinimumSize(677, 439);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 8);
  Wizard1 = Named(new TxWizard, "Wizard1");
  Wizard1->setMinimumSize(673, 385);
  layout->addWidget(Wizard1, 1);
  auto* line = new QFrame;
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  layout->addWidget(line);
  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(0, 4, 10, 0);
  buttons->addStretch(1);
  Button1 = Named(new QPushButton, "Button1");
  Button2 = Named(new QPushButton, "Button2");
  btnCancel = Named(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ")), "btnCancel");
  for (QPushButton* b : {Button1, Button2, btnCancel}) {
    b->setMinimumSize(77, 25);
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  // After the stretch (index 0) and Button1, Button2 and btnCancel (1 to 3), index 3 places a
  // 10-pixel gap between Next and Cancel.
  buttons->insertSpacing(3, 10);
  layout->addLayout(buttons);
  AddPages();
}

void TForm1::AddPages() {
  // Pages are built and added in this order, so page10 falls between page3 and page4 whatever
  // order state_.pages lists them in.
  const std::pair<const char*, QWidget* (TForm1::*)()> pages[] = {
      {"page1", &TForm1::BuildPage1}, {"page2", &TForm1::BuildPage2},
      {"page3", &TForm1::BuildPage3}, {"page10", &TForm1::BuildPage10},
      {"page4", &TForm1::BuildPage4}, {"page5", &TForm1::BuildPage5}};
  for (const auto& [name, build] : pages) {
    QWidget* page = (this->*build)();
    page->setObjectName(QString::fromLatin1(name));
    bool shown = false;
    // A name listed twice in state_.pages still adds its page only once, because each page is
    // looked up once.
    for (const std::string& wanted : state_.pages) shown = shown || wanted == name;
    if (shown) {
      Wizard1->AddPage(page, QString::fromLatin1(name));
    } else {
      // A page the start-up leaves out is never shown, but its controls live on: the texts are
      // filled and the conditions read the same way whichever pages this run shows.
      page->setParent(this);
      page->hide();
    }
  }
}

QWidget* TForm1::BuildPage1() {
  Memo1a = Memo("Memo1a");
  Memo1b = Memo("Memo1b");
  return Page({Memo1a, Memo1b});
}

QWidget* TForm1::BuildPage2() {
  Label2a = Label("Label2a");
  btnDataSentaku = Named(new QPushButton(QStringLiteral("データ選択を開く")), "btnDataSentaku");
  btnDataSentaku->setFixedSize(161, 26);
  // One row of two columns: the first is 150 pixels wide, and the second stretches to the table's
  // 417-pixel cap. There are no headers, whole rows are selected and cells cannot be edited.
  listDataInfo = Named(new QTableWidget(1, 2), "listDataInfo");
  listDataInfo->horizontalHeader()->hide();
  listDataInfo->verticalHeader()->hide();
  listDataInfo->setColumnWidth(0, 150);
  listDataInfo->horizontalHeader()->setStretchLastSection(true);
  listDataInfo->setSelectionBehavior(QAbstractItemView::SelectRows);
  listDataInfo->setEditTriggers(QAbstractItemView::NoEditTriggers);
  listDataInfo->setMinimumSize(417, 129);
  listDataInfo->setMaximumWidth(417);
  auto* label2c = Label("Label2c", QStringLiteral("対象のデータが正しく指定されているか確認し、[次へ]をクリックしてください。"));
  return Page({Label2a, btnDataSentaku, listDataInfo, label2c});
}

QWidget* TForm1::BuildPage3() {
  auto* box3a = Named(new QGroupBox(QStringLiteral("計算対象期間")), "GroupBox3a");
  xKikanPanel3a = Named(new TxKikanPanel16, "xKikanPanel3a");
  xKikanPanel3a->setFixedSize(248, 22);
  xKikanPanel3a->SetKikanMove(false);
  xKikanPanel3a->SetKBDMOUSE(true);
  auto* periodLayout = new QHBoxLayout(box3a);
  periodLayout->addWidget(xKikanPanel3a);
  periodLayout->addStretch(1);
  auto* box3b = Named(new QGroupBox(QStringLiteral("消費税計算区分")), "GroupBox3b");
  RadioButton3a = Named(new QRadioButton(QStringLiteral("税込み")), "RadioButton3a");
  RadioButton3b = Named(new QRadioButton(QStringLiteral("税抜き")), "RadioButton3b");
  // Tax-included is the choice until the user changes it.
  RadioButton3a->setChecked(true);
  auto* taxLayout = new QHBoxLayout(box3b);
  taxLayout->addWidget(RadioButton3a);
  taxLayout->addSpacing(24);
  taxLayout->addWidget(RadioButton3b);
  taxLayout->addStretch(1);
  return Page({Label("Label3a", QStringLiteral("計算条件を指定してください。")), box3a, box3b,
               Label("Label3b", QStringLiteral("計算条件が正しく指定されているか確認し、[次へ]をクリックしてください。"))});
}

QWidget* TForm1::BuildPage10() {
  label10a = Label("label10a");
  GroupBox1 = Named(new QGroupBox(QStringLiteral("様式の種類")), "GroupBox1");
  rbtn10a = Named(new QRadioButton(QStringLiteral("法人事業概況説明書　【旧様式】")), "rbtn10a");
  rbtn10b = Named(new QRadioButton(QStringLiteral("法人事業概況説明書　【新様式】")), "rbtn10b");
  // The new form is the choice until the user changes it.
  rbtn10b->setChecked(true);
  auto* kinds = new QVBoxLayout(GroupBox1);
  kinds->addWidget(rbtn10a);
  kinds->addWidget(rbtn10b);
  Label10b = Label("Label10b");
  return Page({label10a, GroupBox1, Label10b});
}

QWidget* TForm1::BuildPage4() {
  Label4a = Label("Label4a");
  auto* box = Named(new QGroupBox(QStringLiteral("中間ﾌｧｲﾙ")), "GroupBox4a");
  Edit4a = Named(new QLineEdit, "Edit4a");
  Edit4a->setMinimumWidth(433);
  BitBtn4a = Named(new QToolButton, "BitBtn4a");
  BitBtn4a->setText(QStringLiteral("参照"));
  // With no focus the button drops out of the tab order, so Tab goes from the file name straight
  // to the check box.
  BitBtn4a->setFocusPolicy(Qt::NoFocus);
  BitBtn4a->setMinimumWidth(64);
  auto* fileLayout = new QHBoxLayout(box);
  fileLayout->addWidget(Edit4a, 1);
  fileLayout->addWidget(BitBtn4a);
  CheckBox4b = Named(
      new QCheckBox(QStringLiteral("各数値の内訳（HTML と CSV）も中間ファイルの隣に作成する")),
      "CheckBox4b");
  return Page({Label4a, box, CheckBox4b,
               Label("Label4b", QStringLiteral("中間ファイル名が正しく指定されているか確認し、[次へ]をクリックしてください。"))});
}

QWidget* TForm1::BuildPage5() {
  auto* memo5a = Memo("Memo5a");
  // This text does not depend on the product names, so it is set here rather than in FillTexts;
  // FitToLines then sizes the memo for its two lines.
  memo5a->setPlainText(QStringLiteral("以上で設定が完了しました。\n内容を確認し、よろしければ[完了]をクリックしてください。"));
  FitToLines(memo5a);
  Memo5b = Named(new QPlainTextEdit, "Memo5b");
  Memo5b->setReadOnly(true);
  Memo5b->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // No wrapping and a fixed-pitch font keep the summary's columns lined up; long lines scroll
  // sideways instead.
  Memo5b->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont fixed(QString::fromLatin1(kFixedPitchFamily));
  fixed.setPixelSize(12);
  fixed.setStyleHint(QFont::Monospace);
  Memo5b->setFont(fixed);
  Memo5b->setMinimumHeight(240);
  QWidget* page = Page({memo5a, Memo5b});
  // The summary takes the page's height: with the breakdown's lines it is longer.
  static_cast<QVBoxLayout*>(page->layout())->setStretchFactor(Memo5b, 100);
  return page;
}

void TForm1::FillTexts() {
  // Needs state_.exporter set and every page built, hidden ones included, because it writes to
  // Memo1a, Label2a, Label4a and Edit4a whichever pages this run shows.
  const auto& exporter = *state_.exporter;
  const QString product = ProductText(exporter.programName);
  const QString target = ProductText(exporter.targetProgramName);
  // The wording differs for a parent launch, where no file page is shown.
  if (LaunchedByParent())
    Memo1a->setPlainText(QStringLiteral("『%1』から『%2』へデータの連動をおこないます。").arg(product, target));
  else
    Memo1a->setPlainText(QStringLiteral("『%1』から『%2』へデータを連動させるための\n中間ファイルを作成します。")
                             .arg(product, target));
  Memo1b->setPlainText(QStringLiteral("『%1』が起動している場合は終了してください。\n\n\n\n\n\n"
                                      "作成を始めるには[次へ]をクリックしてください。")
                           .arg(product));
  FitToLines(Memo1a);
  FitToLines(Memo1b);
  Label2a->setText(QStringLiteral("連動元となる対象データを「データ選択を開く」ボタンを押して指定します。"));
  Label4a->setText(QStringLiteral("連動先となる『%1』で使用する中間ファイルを指定します。").arg(target));
  // The file page starts from the exporter's export file path, which the user may then edit.
  Edit4a->setText(ProductText(exporter.exportFilePath));
}

}  // namespace suirei::ui
