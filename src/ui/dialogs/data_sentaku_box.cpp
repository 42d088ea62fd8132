/*
 * Shows the data list as a modal selection window over a db::TDataSentaku model. The model owns
 * the rows and carries out every action; this class turns its rows into grid items and its answers
 * into key captions and button states. After each model change, FillGrid rebuilds the grid around
 * a row to keep current and refreshes the keys. Execute runs Prepare (the model's Open) and then
 * exec; reject cancels the model, and done closes it once, guarded by closing_. serverKept_ is
 * handed to each shared-server dialog and copied back, and RunDataSentakuModule passes it to and
 * from its caller.
 */
#include "ui/dialogs/data_sentaku_box.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

#include "db/data_list/data_sentaku.h"
#include "db/module/data_module.h"
#include "ui/base/product_text.h"
#include "ui/dialogs/data_info_box.h"
#include "ui/dialogs/server_sentaku_box.h"
#include "ui/widgets/function_key_bar.h"
#include "ui/widgets/incremental_search.h"
#include "ui/widgets/selection_grid.h"

namespace suirei::ui {
namespace {

// A header caption and a pixel width; hidden columns have width 0.
struct Column {
  const char* caption;
  int width;
};
// 7 and 8 are the icon columns, 9 to 16 values the grid keeps for each row.
constexpr Column kColumns[] = {
    {"No", 40},          {"コード", 70},      {"データ名  ", 248}, {"会計年度", 80},
    {"会計期間", 180},   {"データフォルダ", 200}, {"バージョン", 90}, {"鍵", 32},
    {"共有", 32},        {"鍵", 0},           {"共有", 0},         {"バージョン", 0},
    {"データ更新", 0},   {"合算区分", 0},     {"", 0},             {"", 0},
    {"データステータス", 0}};
// 17 columns. CellTexts must yield exactly this many texts, because FillGrid reads cells[c] for
// every column.
constexpr int kColumnCount = static_cast<int>(std::size(kColumns));
constexpr int kFolderColumn = 5;
constexpr int kLockColumn = 7;
constexpr int kShareColumn = 8;
// These colours are given to WindowsColor like the caller's colours: 575 for greyed rows, 577 and
// 578 for client/server operation.
constexpr int kGreyText = 8421504;
// Client/server operation paints every other row and the selection in its own colours.
constexpr int kServerAlternateRow = 16773345;
constexpr int kServerSelection = 8404992;

// Builds the texts in column order. Child rows show no record number, and the two icon columns get
// empty text because FillGrid sets their icons.
QStringList CellTexts(const db::TDataSentakuRow& row, int recordIndex, int childIndex) {
  const db::TDataListRec& rec = *row.rec;
  QStringList cells;
  cells << (row.child ? QString() : QString::number(rec.REC));
  cells << ProductText(rec.DATACODE);
  cells << ProductText(rec.DisplayName);
  cells << (rec.NENDO != 0 ? QStringLiteral("%1 期").arg(rec.NENDO) : QString());
  cells << ProductText(rec.PeriodText);
  cells << ProductText(rec.LocalFolder);
  // A free row holds no data set, so no version either.
  cells << (rec.ENTTEXT.empty() ? QString() : ProductText(db::DataVersionText(rec)));
  cells << QString() << QString();
  cells << QString::number(rec.DATALOCK);
  // Any share-lock value other than 1 is stored as 0.
  cells << QString::number(rec.KYOYULOCK == 1 ? 1 : 0);
  cells << ProductText(db::DataVersionText(rec));
  cells << QString::number(row.greyed ? 1 : 0);
  cells << QString::number(rec.GASSAN);
  cells << QString::number(recordIndex);
  cells << QString::number(childIndex);
  // A damaged row reports status 1, whatever its DATA_STATUS holds.
  cells << QString::number(row.damaged ? 1 : rec.DATA_STATUS);
  return cells;
}

}  // namespace

// The caller's colours are copied, so the NetMode override below never touches them. The model is
// created here and lives exactly as long as the window.
TDataSentakuBox::TDataSentakuBox(db::TDM& dm, int dataListCnt, std::string shareDir,
                                 const TDataSentakuColors& colors, QWidget* parent)
    : TSelectionDialog(&dm, /*dialogBorder=*/false, parent),
      dm_(dm),
      shareDir_(std::move(shareDir)),
      colors_(colors),
      model_(std::make_unique<db::TDataSentaku>(dm, dataListCnt)) {
  setObjectName(QStringLiteral("DataSentakuBox"));
  // NetMode 1 replaces the alternate-row and selection colours; the background stays the caller's.
  if (dm.Sys().NetMode == 1) {
    colors_.AlternateRow = kServerAlternateRow;
    colors_.Selection = kServerSelection;
  }
  setWindowTitle(ProductText(model_->Caption()));
  BuildWindow();
}

TDataSentakuBox::~TDataSentakuBox() = default;

QWidget* TDataSentakuBox::BuildTopBand() {
  // Standalone means NetMode 0: it shows the auto-share box and the share buttons. Any other mode
  // shows the data-place panel instead.
  const bool standalone = dm_.Sys().NetMode == 0;
  auto* band = new QWidget(this);
  auto* layout = new QHBoxLayout(band);
  layout->setContentsMargins(8, 6, 8, 2);
  cboxAutoKyoyu_ = new QCheckBox(QStringLiteral("共有データの取得と保管を自動化する"), band);
  cboxAutoKyoyu_->setObjectName(QStringLiteral("cboxAutoKyoyu"));
  cboxAutoKyoyu_->setToolTip(QStringLiteral(
      "ﾁｪｯｸを入れると取得・保管ﾎﾞﾀﾝを使わずに共有ﾃﾞｰﾀを処理できます。空白行に共有ﾃﾞｰﾀを割り当てる場合や"
      "LANから切り離してﾃﾞｰﾀ持ち出す場合はﾁｪｯｸを外してください。"));
  cboxAutoKyoyu_->setVisible(standalone);
  layout->addWidget(cboxAutoKyoyu_);

  placePanel_ = new QWidget(band);
  placePanel_->setObjectName(QStringLiteral("pnlDataPlace"));
  auto* place = new QHBoxLayout(placePanel_);
  place->setContentsMargins(0, 0, 0, 0);
  place->addWidget(new QLabel(QStringLiteral("データの場所:"), placePanel_));
  auto* places = new QComboBox(placePanel_);
  places->setObjectName(QStringLiteral("cmbDataPlace"));
  places->addItem(QStringLiteral("データ"));
  places->setMinimumWidth(140);
  // Choosing another data place is the accounting product's data management.
  places->setEnabled(false);
  place->addWidget(places);
  // The data-place button stays disabled along with its combo.
  auto* placeSet = SpeedButton("btnDataPlace", "設定", placePanel_);
  placeSet->setEnabled(false);
  place->addWidget(placeSet);
  placePanel_->setVisible(!standalone);
  layout->addWidget(placePanel_);
  layout->addStretch(1);

  btnKyoyuGet_ = SpeedButton("btnKyoyuGet", "共有取得", band);
  btnKyoyuPut_ = SpeedButton("btnKyoyuPut", "共有保管", band);
  btnSearchCancel_ = SpeedButton("btnSearchCancel", "検索解除", band);
  btnSearch_ = SpeedButton("btnSearch", "検索", band);
  btnDataInfo_ = SpeedButton("btnDataInfo", "情報", band);
  btnListUpdate_ = SpeedButton("btnListUpdate", "更新", band);
  btnKyoyuGet_->setVisible(standalone);
  btnKyoyuPut_->setVisible(standalone);
  // Searching belongs to the data management of the accounting product; a pure selection list
  // keeps the conditions its caller gave.
  btnSearch_->setEnabled(false);
  btnSearchCancel_->setEnabled(false);
  btnDataInfo_->setToolTip(QStringLiteral("選択したデータの詳細情報を表示します。"));
  btnListUpdate_->setToolTip(QStringLiteral("データリストを最新の情報に更新します。"));
  btnKyoyuGet_->setToolTip(QStringLiteral("共有サーバーに保管されたデータを取得します。"));
  btnKyoyuPut_->setToolTip(QStringLiteral("取得したデータを共有サーバーに保管します。"));
  for (QToolButton* b :
       {btnKyoyuGet_, btnKyoyuPut_, btnSearchCancel_, btnSearch_, btnDataInfo_, btnListUpdate_})
    layout->addWidget(b);
  return band;
}

void TDataSentakuBox::BuildWindow() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(BuildTopBand());

  // The selection colour is fixed when the grid is created, so the NetMode override must run
  // before BuildWindow.
  grid_ = CreateSelectionGrid(
      this, kColumnCount, QStringLiteral("[F12]または[Enter]で選択したデータを処理します。"),
      WindowsColor(colors_.Selection), this);
  QPalette palette = grid_->palette();
  palette.setColor(QPalette::Base, WindowsColor(colors_.Background));
  grid_->setPalette(palette);
  const bool standalone = dm_.Sys().NetMode == 0;
  // Columns 0–6 always show. The lock column shows only outside standalone, the share column only
  // in standalone, and columns 9–16 never show but hold per-row values.
  for (int c = 0; c < kColumnCount; ++c) {
    grid_->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromUtf8(kColumns[c].caption)));
    grid_->setColumnWidth(c, kColumns[c].width);
    const bool shown = c < kLockColumn || (c == kLockColumn && !standalone) ||
                       (c == kShareColumn && standalone);
    grid_->setColumnHidden(c, !shown);
  }
  LetColumnTakeTheRest(grid_, kFolderColumn);
  layout->addWidget(grid_, 1);

  keys_ = AddSelectionFooter(this, layout, [this](int key) { OnKey(key); }).keys;
  setMinimumSize(992, 566);

  // Floats above the grid's top edge while a code is typed.
  search_ = new TIncrementalSearch(this);
  // The search starts from the current row, and a hit becomes current at the code column. With no
  // hit, the selection stays where it was.
  search_->OnSearch = [this](const QString& typed) {
    const std::optional<int> row = model_->FindByCode(CoreText(typed), CurrentRow());
    if (row) grid_->setCurrentCell(*row, 1);
  };

  connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
    if (column > 6) return;  // the icon columns do not sort
    // FillGrid makes current the row that SortByColumn returns for the current row.
    FillGrid(model_->SortByColumn(column, CurrentRow()));
  });
  connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { Select(); });
  connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int column) {
    // Lock clicks count only in NetMode 1; in other modes the lock column is either hidden or
    // display-only.
    if (column != kLockColumn || dm_.Sys().NetMode != 1) return;
    model_->ToggleLock(row);
    FillGrid(row);
  });
  connect(grid_, &QTableWidget::currentCellChanged, this, [this] { ShowKeys(); });
  connect(btnDataInfo_, &QToolButton::clicked, this, [this] { ShowDetails(); });
  connect(btnListUpdate_, &QToolButton::clicked, this, [this] {
    // The same row index is kept after the refresh, clamped by FillGrid. If the list changed, a
    // different record may now sit there.
    const int row = CurrentRow();
    model_->RefreshList();
    FillGrid(row);
  });
  connect(btnKyoyuGet_, &QToolButton::clicked, this, [this] { GetSharedData(); });
  connect(btnKyoyuPut_, &QToolButton::clicked, this, [this] {
    const int row = CurrentRow();
    model_->SendShare(row);
    FillGrid(row);
  });
  // Listens to clicked rather than toggled, so the setChecked in Prepare never calls SetAutoShare.
  connect(cboxAutoKyoyu_, &QCheckBox::clicked, this, [this](bool on) {
    model_->SetAutoShare(on);
    grid_->setFocus();
    ShowKeys();
  });
}

void TDataSentakuBox::SetParameters(const std::string& lines) { model_->SetParameters(lines); }

// Resets closing_ so a window opened again closes the model again. Any std::exception from Open is
// reported through TellInitFailure, and the method returns false.
bool TDataSentakuBox::Prepare() {
  closing_ = false;
  try {
    const std::optional<int> current = model_->Open();
    cboxAutoKyoyu_->setChecked(model_->AutoShare());
    FillGrid(current);
    // Scrolls the current row into view, since the focus row may lie far down the list.
    if (grid_->currentRow() >= 0) grid_->scrollToItem(grid_->item(grid_->currentRow(), 1));
    grid_->setFocus();
    return true;
  } catch (const std::exception&) {
    TellInitFailure(dm_);
    return false;
  }
}

// Returns -1 when preparation failed and the window was never shown; otherwise it returns the
// model's selected or cancelled result.
int TDataSentakuBox::Execute() {
  if (!Prepare()) return -1;
  return exec() == QDialog::Accepted ? db::TDataSentaku::kResultSelected
                                     : db::TDataSentaku::kResultCancelled;
}

// Rebuilds every item from the model's rows. The focus row is clamped: a focus of 12 with 10 rows
// gives row 9, and no focus gives row 0. An empty list sets no current row.
void TDataSentakuBox::FillGrid(std::optional<int> focus) {
  const auto& rows = model_->Rows();
  grid_->setRowCount(static_cast<int>(rows.size()));
  for (int c = 0; c <= 6; ++c) {
    QString caption = QString::fromUtf8(kColumns[c].caption).trimmed();
    // Trimming drops the padding in "データ名  " before the sort arrow is added.
    if (c == model_->SortColumn()) caption += model_->Descending() ? "▼" : "▲";
    grid_->horizontalHeaderItem(c)->setText(caption);
  }
  const QIcon shared = style()->standardIcon(QStyle::SP_DriveNetIcon);
  const QIcon lock = LockIcon();
  const std::vector<db::TDataSentakuRec>& loaded = model_->List().Rows();
  int recordIndex = 0;
  int childIndex = 0;
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const db::TDataSentakuRow& row = rows[r];
    // Counts members from 1 under their parent; a parent row restarts the count at 0.
    childIndex = row.child ? childIndex + 1 : 0;
    // A parent row points into the loaded list; its members follow it.
    if (!row.child)
      recordIndex =
          static_cast<int>(static_cast<const db::TDataSentakuRec*>(row.rec) - loaded.data());
    const QStringList cells = CellTexts(row, recordIndex, childIndex);
    const QColor background =
        WindowsColor(r % 2 == 1 ? colors_.AlternateRow : colors_.Background);
    for (int c = 0; c < kColumnCount; ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      item->setBackground(background);
      // Red for a damaged row wins over grey.
      if (row.damaged)
        item->setForeground(Qt::red);
      else if (row.greyed)
        item->setForeground(WindowsColor(kGreyText));
      if (c == 0 || c == 3) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      if (c == 5) item->setToolTip(cells[c]);
      grid_->setItem(r, c, item);
    }
    if (row.locked) grid_->item(r, kLockColumn)->setIcon(lock);
    if (row.heldOnServer) grid_->item(r, kShareColumn)->setIcon(shared);
  }
  if (!rows.empty())
    grid_->setCurrentCell(std::clamp(focus.value_or(0), 0, grid_->rowCount() - 1), 1);
  ShowKeys();
}

// Gives -1 when there is no current row or the grid holds more rows than the model. Every model
// call below may therefore receive -1.
int TDataSentakuBox::CurrentRow() const {
  const int row = grid_->currentRow();
  return row >= 0 && row < static_cast<int>(model_->Rows().size()) ? row : -1;
}

void TDataSentakuBox::ShowKeys() {
  keys_->SetCaption(FunctionKeyBar::kEsc, QStringLiteral("ESC:ｷｬﾝｾﾙ"));
  // F1 to F8 belong to the accounting product's data management.
  for (int key = 1; key <= 8; ++key) keys_->SetCaption(key, QString());
  // The F12 caption and both share buttons follow the model's answer for the current row, so this
  // runs on each current-cell change.
  keys_->SetCaption(12, ProductText(model_->F12Caption(CurrentRow())));
  btnKyoyuGet_->setEnabled(model_->SharedByHand(CurrentRow()));
  btnKyoyuPut_->setEnabled(model_->MaySendShare(CurrentRow()));
}

// Esc cancels and F12 selects; all other keys are ignored.
void TDataSentakuBox::OnKey(int key) {
  if (key == FunctionKeyBar::kEsc) return reject();
  if (key == 12) Select();
}

// A successful selection closes the window through accept(), which leads to done() and the model's
// Close.
void TDataSentakuBox::Select() {
  if (model_->Select(CurrentRow())) return accept();
  // A refusal may have marked the row damaged.
  FillGrid(CurrentRow());
}

void TDataSentakuBox::ShowDetails() {
  // A disabled grid means the list is not responding, so the details are refused with a warning.
  if (!grid_->isEnabled()) {
    dm_.User().ShowMessage(MessageKind::Warning,
                           "データリストが応答状態ではないので処理は行えません。",
                           MessageButtons::Ok);
    return;
  }
  const int row = CurrentRow();
  // The grid is rebuilt only when details were shown, keeping the same row.
  if (!ShowAndApplyDetails(dm_.User(), *model_, row, this)) return;
  FillGrid(row);
}

void TDataSentakuBox::GetSharedData() {
  const int row = CurrentRow();
  if (row < 0) return;
  // A row already held on the server is received directly; only other rows go through choosing a
  // shared area.
  if (model_->Rows()[row].heldOnServer) {
    model_->ReceiveShare(row);
    FillGrid(row);
    return;
  }
  if (!model_->MayAssignSharedArea(row)) return;
  TServerSentakuBox servers(dm_, shareDir_, this);
  // Prepare starts from the state kept last time. If it fails, nothing is shown and serverKept_ is
  // not changed.
  if (!servers.Prepare(serverKept_)) return;
  const bool chosen = servers.exec() == QDialog::Accepted;
  // Saved even when the dialog was cancelled, so the next opening starts where the user left off.
  serverKept_ = servers.Kept();
  if (!chosen) return;
  model_->AssignSharedArea(row, servers.ChosenFolder(), servers.ChosenName());
  FillGrid(row);
}

// The model decides which typed characters feed the incremental search.
std::optional<char> TDataSentakuBox::SearchKey(char32_t typed) const {
  return model_->SearchKey(typed);
}

void TDataSentakuBox::BeforeSearch() { PlaceSearchBox(); }

// Typed characters gather; a moment after the last one the next row whose code starts with
// them is selected. Each key gives the typist half a second more, up to one.
void TDataSentakuBox::PlaceSearchBox() {
  // 4 pixels plus a tenth of the grid's width in from its left edge, and 12 pixels above its top.
  // A grid at x 0 that is 900 wide puts the box at x 94.
  const QRect area = grid_->geometry();
  search_->Box()->move(area.left() + area.width() / 10 + 4, area.top() - 12);
}

// Keeps the floating search box in place when the window is resized.
void TDataSentakuBox::resizeEvent(QResizeEvent* event) {
  TSelectionDialog::resizeEvent(event);
  PlaceSearchBox();
}

void TDataSentakuBox::reject() {
  // Cancel runs only before closing has begun. The base reject then reaches done(), which closes
  // the model, so Cancel always comes before Close.
  if (!closing_) model_->Cancel();
  TSelectionDialog::reject();
}

void TDataSentakuBox::done(int result) {
  // closing_ ensures Close runs once, however many times done is reached before Prepare runs
  // again.
  if (!closing_) {
    closing_ = true;
    model_->Close();
  }
  TSelectionDialog::done(result);
}

TDataSentakuColors DataSentakuColors(const std::optional<std::array<int, 3>>& settings) {
  // With no settings, the colours are TDataSentakuColors' defaults. Otherwise the three values
  // fill its members in declaration order.
  if (!settings) return {};
  return {(*settings)[0], (*settings)[1], (*settings)[2]};
}

int RunDataSentakuModule(db::TDM& dm, int dataListCnt, const std::string& shareDir,
                         const std::string& lines, const TDataSentakuColors& colors,
                         db::TServerSentakuKept* serverKept, QWidget* parent) {
  TDataSentakuBox box(dm, dataListCnt, shareDir, colors, parent);
  if (serverKept != nullptr) box.SetServerKept(*serverKept);
  // The destructor copies the server state back on every return path. It is declared after box, so
  // it is destroyed first, while box still exists.
  struct KeepOnReturn {
    const TDataSentakuBox& box;
    db::TServerSentakuKept* kept;
    ~KeepOnReturn() {
      if (kept != nullptr) *kept = box.ServerKept();
    }
  } keep{box, serverKept};
  try {
    // A parameter error is shown, and -1 is returned without the window ever being shown.
    box.SetParameters(lines);
  } catch (const std::exception& error) {
    dm.User().ShowMessage(MessageKind::Error, error.what(), MessageButtons::Ok);
    return -1;
  }
  return box.Execute();
}

}  // namespace suirei::ui
