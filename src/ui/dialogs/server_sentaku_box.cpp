/*
 * Builds the window "共有データの選択" over TServerSentaku: a top band with the shared drive choice, the
 * auto-update box, a code search typed into a box and tool buttons, then an eight-column grid and
 * a function-key footer. The model holds the rows, sort, search, copy state and choice. Each user
 * action changes the model first, then FillGrid rebuilds every grid item from the model's rows and
 * calls ShowKeys to refresh buttons and key captions. Prepare must run before the window is shown:
 * it restores the drive, the auto-update flag and the search conditions, and Kept returns them for
 * the next opening.
 */
#include "ui/dialogs/server_sentaku_box.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdio>

#include "db/data_list/data_sentaku_rows.h"
#include "db/module/data_module.h"
#include "db/shared_data/server_sentaku.h"
#include "ui/base/product_text.h"
#include "ui/dialogs/data_info_box.h"
#include "ui/dialogs/data_list_kensaku_box.h"
#include "ui/widgets/function_key_bar.h"
#include "ui/widgets/incremental_search.h"
#include "ui/widgets/selection_grid.h"

namespace suirei::ui {
namespace {

struct Column {
  const char* caption;
  int width;
};
// Column captions and starting widths in display order. The folder column later takes the spare
// width, and the share column shows only an icon.
constexpr Column kColumns[] = {{"No", 40},           {"コード", 70},        {"データ名", 248},
                               {"会計年度", 80},     {"会計期間", 180},     {"データフォルダ", 200},
                               {"バージョン", 90},   {"共有", 32}};
// Indices into kColumns for the folder column (tooltip, spare width) and the share column (icon,
// left out of printing).
constexpr int kFolderColumn = 5;
constexpr int kShareColumn = 7;

// Colour values of the grid: light blue every other row, the focused row 804000.
const QColor kOddRow(0xE6, 0xF2, 0xFF);
const QColor kFocusedRow = WindowsColor(0x804000);

// Zero-pads each part, so year 5, month 4, day 1 becomes "0005/04/01"; a zero date gives an empty
// string so the period cell shows only the separator.
std::string SlashDate(const Date& date) {
  if (IsZeroDate(date)) return {};
  char text[16];
  std::snprintf(text, sizeof text, "%04d/%02u/%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

// Rows with member set get no number and an ideographic-space indent before the name. The year,
// period and version appear only for a row with data and a name that IsPlaceholderName does not
// reject; otherwise the period cell is just "～". The year cell also stays empty when NENDO is 0.
// The last cell is empty because FillGrid puts an icon there.
QStringList CellTexts(const db::TServerSentakuRow& row, int number) {
  const db::TDataListRec& rec = *row.rec;
  const bool named = !db::IsPlaceholderName(rec.ENTTEXT) && row.hasData;
  QStringList cells;
  cells << (row.member ? QString() : QString::number(number));
  cells << ProductText(rec.DATACODE);
  cells << (row.member ? QStringLiteral("　") : QString()) + ProductText(rec.ENTTEXT);
  cells << (named && rec.NENDO != 0 ? QStringLiteral("%1 期").arg(rec.NENDO) : QString());
  cells << (named ? ProductText(SlashDate(rec.KISHU) + " ～ " + SlashDate(rec.KIMATU))
                  : QStringLiteral("～"));
  cells << ProductText(rec.PASNAME);
  cells << (named ? ProductText(db::DataVersionText(rec)) : QString());
  cells << QString();
  return cells;
}

}  // namespace

// The model is created with the share directory; the window is built at once but stays empty until
// Prepare fills it.
TServerSentakuBox::TServerSentakuBox(db::TDM& dm, const std::string& shareDir, QWidget* parent)
    : TSelectionDialog(&dm, /*dialogBorder=*/true, parent),
      dm_(dm),
      model_(std::make_unique<db::TServerSentaku>(dm, shareDir)) {
  setObjectName(QStringLiteral("ServerSentakuBox"));
  setWindowTitle(QStringLiteral("共有データの選択"));
  BuildWindow();
}

TServerSentakuBox::~TServerSentakuBox() = default;

QWidget* TServerSentakuBox::BuildTopBand() {
  auto* band = new QWidget(this);
  auto* layout = new QHBoxLayout(band);
  layout->setContentsMargins(8, 6, 8, 2);
  layout->addWidget(new QLabel(QStringLiteral("共有ドライブ:"), band));
  cmbDrive_ = new QComboBox(band);
  cmbDrive_->setObjectName(QStringLiteral("cmbDrive"));
  cmbDrive_->setMinimumWidth(160);
  layout->addWidget(cmbDrive_);
  cboxDataListUpdate_ = new QCheckBox(QStringLiteral("データリストを自動更新する"), band);
  cboxDataListUpdate_->setObjectName(QStringLiteral("cboxDataListUpdate"));
  layout->addWidget(cboxDataListUpdate_);
  layout->addStretch(1);
  search_ = new TIncrementalSearch(band);
  // Each typed code goes to the model together with the current row; on a hit the focus moves to
  // that row's code column, and with no hit it stays where it is.
  search_->OnSearch = [this](const QString& typed) {
    const std::optional<int> row = model_->FindByCode(CoreText(typed), CurrentRow());
    if (row) grid_->setCurrentCell(*row, 1);
  };
  layout->addWidget(search_->Box());
  btnMount_ = SpeedButton("btnMount", "共有割当", band);
  btnSearchCancel_ = SpeedButton("btnSearchCancel", "検索解除", band);
  btnSearch_ = SpeedButton("btnSearch", "検索", band);
  btnDataInfo_ = SpeedButton("btnDataInfo", "情報", band);
  btnListUpdate_ = SpeedButton("btnListUpdate", "更新", band);
  // Search cancel starts disabled; ShowKeys enables it whenever the model's search is active.
  btnSearchCancel_->setEnabled(false);
  btnSearch_->setToolTip(QStringLiteral("条件に合うデータだけを表示します。"));
  btnSearchCancel_->setToolTip(QStringLiteral("検索を解除してすべてのデータを表示します。"));
  btnDataInfo_->setToolTip(QStringLiteral("選択したデータの詳細情報を表示します。"));
  btnMount_->setToolTip(QStringLiteral("ネットワークドライブの割り当て方法を表示します。"));
  btnListUpdate_->setToolTip(QStringLiteral("共有データリストを再作成します。"));
  for (QToolButton* b : {btnMount_, btnSearchCancel_, btnSearch_, btnDataInfo_, btnListUpdate_})
    layout->addWidget(b);
  return band;
}

void TServerSentakuBox::BuildWindow() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(BuildTopBand());

  grid_ = CreateSelectionGrid(
      this, static_cast<int>(std::size(kColumns)),
      QStringLiteral("[F12]または[Enter]で選択したデータを取得します。"), kFocusedRow, this);
  for (int c = 0; c < grid_->columnCount(); ++c) grid_->setColumnWidth(c, kColumns[c].width);
  // The folder column stretches with the window while the others keep the widths from kColumns.
  LetColumnTakeTheRest(grid_, kFolderColumn);
  layout->addWidget(grid_, 1);

  keys_ = AddSelectionFooter(this, layout, [this](int key) { OnKey(key); }).keys;
  setMinimumSize(992, 566);

  connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
    // Only columns 1 to 6 sort. Clicks on No (0) and on the share icon column (7) are ignored.
    if (column < 1 || column > 6) return;
    model_->SortByColumn(column);
    FillGrid();
  });
  connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { Select(); });
  connect(grid_, &QTableWidget::currentCellChanged, this, [this] { ShowKeys(); });
  connect(cmbDrive_, &QComboBox::activated, this, [this](int index) {
    // filling_ ignores drive activations while Prepare is refilling the combo box. The checkbox
    // state tells the model whether to renew the list for the new drive.
    if (filling_) return;
    model_->ChooseDrive(index, cboxDataListUpdate_->isChecked());
    FillGrid();
  });
  connect(btnMount_, &QToolButton::clicked, this, [this] { model_->TellHowSharesAreMounted(); });
  connect(btnListUpdate_, &QToolButton::clicked, this, [this] {
    // The grid is rebuilt only when the model reports that the list was renewed.
    if (model_->UpdateList()) FillGrid();
  });
  connect(btnSearch_, &QToolButton::clicked, this, [this] { Search(); });
  connect(btnDataInfo_, &QToolButton::clicked, this, [this] { ShowDetails(); });
  // Empty conditions end the search. lastConditions_ is left as it is, so the next Search dialog
  // opens with the previous conditions.
  connect(btnSearchCancel_, &QToolButton::clicked, this, [this] {
    model_->SetSearch({});
    FillGrid();
  });
}

// filling_ is cleared on both exits, including the exception path. Any std::exception from the
// model is reported through TellInitFailure and makes Prepare return false.
bool TServerSentakuBox::Prepare(const db::TServerSentakuKept& kept) {
  try {
    filling_ = true;
    lastConditions_ = kept.search;
    cboxDataListUpdate_->setChecked(kept.autoUpdate);
    model_->Prepare(kept.lastDrive, kept.autoUpdate);
    cmbDrive_->clear();
    for (const std::string& entry : model_->DriveEntries()) cmbDrive_->addItem(ProductText(entry));
    // The index comes from the model, so ChosenDrive must count in the same order as DriveEntries.
    cmbDrive_->setCurrentIndex(model_->ChosenDrive());
    filling_ = false;
    FillGrid();
    return true;
  } catch (const std::exception&) {
    filling_ = false;
    TellInitFailure(dm_);
    return false;
  }
}

// The headers are rebuilt each time because HeaderCaption is asked for every column. Numbering
// counts only rows without member, so rows plain, member, plain show 1, blank, 2. Damaged rows are
// drawn in red, and the share icon is the warning icon while the row is in use.
void TServerSentakuBox::FillGrid(std::optional<int> focus) {
  const auto& rows = model_->Rows();
  grid_->setRowCount(static_cast<int>(rows.size()));
  for (int c = 0; c < grid_->columnCount(); ++c) {
    auto* header = new QTableWidgetItem(ProductText(model_->HeaderCaption(c, kColumns[c].caption)));
    grid_->setHorizontalHeaderItem(c, header);
  }
  const QIcon shared = style()->standardIcon(QStyle::SP_DriveNetIcon);
  const QIcon inUse = style()->standardIcon(QStyle::SP_MessageBoxWarning);
  int number = 0;
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const db::TServerSentakuRow& row = rows[r];
    if (!row.member) ++number;
    const QStringList cells = CellTexts(row, number);
    for (int c = 0; c < cells.size(); ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      item->setBackground(r % 2 == 1 ? kOddRow : QColor(Qt::white));
      if (row.damaged()) item->setForeground(Qt::red);
      if (c == 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      if (c == kFolderColumn) item->setToolTip(cells[c]);
      grid_->setItem(r, c, item);
    }
    if (row.hasData) grid_->item(r, kShareColumn)->setIcon(row.inUse() ? inUse : shared);
  }
  // The focus goes to the requested row or else the first, always in the code column.
  if (!rows.empty()) grid_->setCurrentCell(focus.value_or(0), 1);
  ShowKeys();
}

int TServerSentakuBox::CurrentRow() const {
  // An empty grid reports -1, which passes the comparison and comes back unchanged as "no row".
  return grid_->currentRow() < static_cast<int>(model_->Rows().size()) ? grid_->currentRow() : -1;
}

void TServerSentakuBox::ShowDetails() {
  const int row = CurrentRow();
  // The grid is refilled at the same row only when ShowAndApplyDetails returns true.
  if (!ShowAndApplyDetails(dm_.User(), *model_, row, this)) return;
  FillGrid(row);
}

void TServerSentakuBox::Search() {
  TDataListKensakuBox conditions(lastConditions_, this);
  if (conditions.exec() != QDialog::Accepted) return;
  lastConditions_ = conditions.Conditions();
  model_->SetSearch(lastConditions_);
  FillGrid();
  grid_->setFocus();
}

void TServerSentakuBox::ShowKeys() {
  btnSearchCancel_->setEnabled(model_->Search().Active());
  const int row = CurrentRow();
  // The info button needs a current row that has data. The F-key captions come from the model for
  // that row, so they change as the focus moves.
  btnDataInfo_->setEnabled(row >= 0 && model_->Rows()[row].hasData);
  const db::TServerSentakuKeys keys = model_->Keys(CurrentRow());
  keys_->SetCaption(FunctionKeyBar::kEsc, QStringLiteral("ESC:ｷｬﾝｾﾙ"));
  keys_->SetCaption(2, ProductText(keys.F2));
  keys_->SetCaption(4, ProductText(keys.F4));
  keys_->SetCaption(5, ProductText(keys.F5));
  keys_->SetCaption(8, ProductText(keys.F8));
  keys_->SetCaption(12, ProductText(keys.F12));
}

void TServerSentakuBox::OnKey(int key) {
  const int row = CurrentRow();
  switch (key) {
    case FunctionKeyBar::kEsc:
      reject();
      return;
    case 2:
      // CopyOrPaste returns the row to focus after its step.
      FillGrid(model_->CopyOrPaste(row));
      return;
    case 4:
      AddArea();
      return;
    case 5:
      model_->DeleteArea(row);
      // The focus stays in range after a delete: deleting row 4, the last of five, leaves four
      // rows, and min(4, 3) focuses row 3.
      FillGrid(std::min(row, static_cast<int>(model_->Rows().size()) - 1));
      return;
    case 8:
      Print();
      return;
    case 12:
      Select();
      return;
    default:
      return;
  }
}

// Prefills the model's proposed name and caps it at 40 characters through the dialog's line edit
// when one is found. The grid is refilled and focused on the new row only when the model returns
// one.
void TServerSentakuBox::AddArea() {
  QInputDialog input(this);
  input.setObjectName(QStringLiteral("AreaNameInput"));
  input.setWindowTitle(QStringLiteral("データの領域追加"));
  input.setLabelText(QStringLiteral("新しく作成するフォルダ名を入力して下さい。"));
  input.setTextValue(ProductText(model_->ProposedAreaName()));
  // Qt's own buttons would speak English.
  input.setOkButtonText(QStringLiteral("OK"));
  input.setCancelButtonText(QStringLiteral("キャンセル"));
  input.setToolTip(QStringLiteral("ﾌｫﾙﾀﾞ名を指定して［OK］するとﾃﾞｰﾀ領域が追加されます。"));
  if (auto* edit = input.findChild<QLineEdit*>()) edit->setMaxLength(40);
  if (input.exec() != QDialog::Accepted) return;
  const std::optional<int> added = model_->AddArea(CoreText(input.textValue()));
  if (added) FillGrid(added);
}

void TServerSentakuBox::Select() {
  // The model decides whether the row may be taken; the window closes only when it agrees.
  if (model_->Select(CurrentRow())) accept();
}

void TServerSentakuBox::Print() {
  // Nothing happens when the model refuses printing; otherwise the list goes to the printer chosen
  // in the print dialog.
  if (!model_->CanPrint()) return;
  QPrinter printer;
  printer.setDocName(QStringLiteral("DataSentakuList"));
  QPrintDialog dialog(&printer, this);
  dialog.setWindowTitle(QStringLiteral("共有データリストの印刷"));
  dialog.setToolTip(QStringLiteral("共有データリストを印刷します。"));
  if (dialog.exec() == QDialog::Accepted) PrintList(printer);
}

void TServerSentakuBox::PrintList(QPrinter& printer) const { ListDocument()->print(&printer); }

// Builds an HTML table of the grid as it stands, with its search and sort, and the drive text as
// the subtitle. The share column is left out, the captions are taken from kColumns, and all texts
// are escaped.
std::unique_ptr<QTextDocument> TServerSentakuBox::ListDocument() const {
  QString html = QStringLiteral("<h3>共有データリスト</h3><p>%1</p>"
                                "<table border='1' cellspacing='0' cellpadding='3'><tr>")
                     .arg(cmbDrive_->currentText().toHtmlEscaped());
  for (int c = 0; c < kShareColumn; ++c)
    html += QStringLiteral("<th>%1</th>").arg(QString::fromUtf8(kColumns[c].caption));
  html += QStringLiteral("</tr>");
  for (int r = 0; r < grid_->rowCount(); ++r) {
    html += QStringLiteral("<tr>");
    for (int c = 0; c < kShareColumn; ++c)
      html += QStringLiteral("<td>%1</td>").arg(grid_->item(r, c)->text().toHtmlEscaped());
    html += QStringLiteral("</tr>");
  }
  html += QStringLiteral("</table>");
  auto document = std::make_unique<QTextDocument>();
  document->setDefaultFont(font());
  document->setHtml(html);
  return document;
}

std::optional<char> TServerSentakuBox::SearchKey(char32_t typed) const {
  return db::TServerSentaku::SearchKey(typed);
}

void TServerSentakuBox::reject() {
  // While a copy is pending, Esc or closing only cancels the copy and keeps the window open; a
  // second reject then closes it.
  if (model_->CopyPending()) {
    model_->CancelCopy();
    FillGrid(CurrentRow());
    return;
  }
  TSelectionDialog::reject();
}

const std::string& TServerSentakuBox::ChosenFolder() const { return model_->ChosenFolder(); }
const std::string& TServerSentakuBox::ChosenName() const { return model_->ChosenName(); }
// Returns the drive letter, the auto-update flag and the last conditions in the form that Prepare
// takes at the next opening.
db::TServerSentakuKept TServerSentakuBox::Kept() const {
  return {model_->ChosenDriveLetter(), cboxDataListUpdate_->isChecked(), lastConditions_};
}

}  // namespace suirei::ui
