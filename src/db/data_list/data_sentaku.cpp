/*
 * Backs the data selection list. The caller's parameter lines become TDataSentakuParams. Open
 * loads the operator's conditions from KENSAKUJYOKEN, has the list control execute with them and
 * keeps the filtered rows in rows_. The row queries (folder lookup, code search, selectability)
 * all read rows_ and conditions_, so Open must run before them. SortByColumn reloads and finds the
 * previously selected folder again. Close writes the sort order back and saves the server data
 * place.
 */
#include "db/data_list/data_sentaku.h"

#include <stdexcept>

#include "core/ascii_case.h"
#include "db/errors/err_fb_access.h"
#include "db/fb/statement.h"
#include "db/fb/transaction_scope.h"
#include "db/module/data_module.h"
#include "db/shared_data/server_data_list.h"

namespace suirei::db {
namespace {

// The search conditions of the data selection are kept per list kind; this is the list of all
// data sets.
constexpr int kListTypeDataSelection = 0;

// std::stoi reads a leading number ("3x" gives 3); text with no number, or one out of int range,
// gives 0.
int ToInt(const std::string& text) {
  try {
    return std::stoi(text);
  } catch (const std::exception&) {
    return 0;
  }
}

// Names not handled here are ignored, and a later line with the same name overrides an earlier
// one.
void TakeParameter(TDataSentakuParams& params, const std::string& name, const std::string& value) {
  TDataKensakuRec& c = params.Conditions;
  if (name == "SyoriType") {
    params.SyoriType = ToInt(value);
    // Only values above 5 are refused; the exception leaves ParseDataSentakuParams and
    // SetParameters.
    if (params.SyoriType > 5)
      throw std::runtime_error("処理タイプに範囲外の値が設定されました。");
  } else if (name == "FormStyle") {
    params.FormStyle = ToInt(value);
  } else if (name == "JyokenSet") {
    // The presence of the key sets it, whatever its value, even "0".
    params.JyokenSet = true;
  } else if (name == "DataType") {
    c.DataType = ToInt(value);
  } else if (name == "CodeType") {
    c.CodeType = ToInt(value);
  } else if (name == "DataVer" || name == "DataVerMajor" || name == "DataVerMore") {
    // The last of the three present sets both the text and the mode.
    c.DataVer = value;
    // DataVerMajor gives mode 1, DataVerMore gives 2 and DataVer gives 0.
    c.DataVerMode = name == "DataVerMajor" ? 1 : name == "DataVerMore" ? 2 : 0;
  } else if (name == "ManualFree") {
    params.ManualFree = value == "1";
  }
}

}  // namespace

// Trailing slashes are dropped (a lone "/" stays) and ASCII letters are upper-cased, so "/d/Data/"
// matches "/D/DATA". Separators are not converted.
bool SameFolder(const std::string& a, const std::string& b) {
  const auto bare = [](std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return UpperAscii(folder);
  };
  return bare(a) == bare(b);
}

// Lines split at CR or LF. The empty piece between "\r\n" has no "=" and is skipped. The value is
// everything after the first "=". The `<=` bound handles a last line without a terminator, and
// empty input gives one empty line.
TDataSentakuParams ParseDataSentakuParams(const std::string& lines) {
  TDataSentakuParams params;
  std::size_t start = 0;
  while (start <= lines.size()) {
    std::size_t end = lines.find_first_of("\r\n", start);
    if (end == std::string::npos) end = lines.size();
    const std::string line = lines.substr(start, end - start);
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos)
      TakeParameter(params, line.substr(0, equals), line.substr(equals + 1));
    start = end + 1;
  }
  // The caller's conditions take effect only when JyokenSet was given.
  params.Conditions.Use = params.JyokenSet;
  return params;
}

// Parses to SyoriType 3, JyokenSet, DataType -13, CodeType 0, and DataVer "8" with mode 1
// (DataVerMajor).
std::string LinkProgramParamLines() {
  return "SyoriType=3\rJyokenSet=1\rDataType=-13\rCodeType=0\rDataVerMajor=8";
}

// server_ is built over *list_, and info_ uses the same module.
TDataSentaku::TDataSentaku(TDM& dm, int dataListCnt)
    : dm_(dm),
      list_(std::make_unique<TDataSentakuListCtl>(dm, dataListCnt)),
      server_(std::make_unique<TServerDataList>(dm, *list_)),
      info_(std::make_unique<TDataInfomation>(dm)) {
  // Client/server operation has no shared server of its own.
  if (dm.Sys().NetMode == 0) list_->SetServerLists(server_.get());
}

TDataSentaku::~TDataSentaku() = default;

void TDataSentaku::SetParameters(const std::string& lines) {
  params_ = ParseDataSentakuParams(lines);
}

int TDataSentaku::NetMode() const { return dm_.Sys().NetMode; }

std::string TDataSentaku::Caption() const {
  return NetMode() == 1 ? "データ選択（サーバー）" : "データ選択";
}

std::optional<int> TDataSentaku::Open() {
  // Trailing slashes are dropped as SameFolder does. The returned row is the current data
  // folder's, or none when the list does not show it.
  openingFolder_ = dm_.Sys().DataDir;
  while (openingFolder_.size() > 1 && openingFolder_.back() == '/') openingFolder_.pop_back();
  list_->SetDataPlace(dm_.Sys().ServerDataPlace);
  // The conditions must be in place before Load, which sorts and filters by them.
  LoadStoredConditions();
  Load();
  return RowOfFolder(dm_.Sys().DataDir);
}

// The operator's stored conditions, replaced by the caller's when it handed its own; the order
// is always the one the operator left.
void TDataSentaku::LoadStoredConditions() {
  // The defaults stand when the operator has no row or the query fails.
  TDataKensakuRec stored;
  try {
    fb::TransactionScope scope(dm_.IBTransactionDEF);
    fb::Statement st(dm_.IBTransactionDEF,
                     "SELECT JYOKENUSE,DATATYPE,CODETYPE,DATACODE,DATANAME,TANTO,DATAVER,SORTCOL,"
                     "SORTTYPE FROM KENSAKUJYOKEN WHERE OPCODE=:OPCODE AND LISTTYPE=:LISTTYPE");
    st.Set("OPCODE", dm_.Sys().OpCode);
    st.Set("LISTTYPE", kListTypeDataSelection);
    st.Execute();
    if (st.Fetch()) {
      stored.Use = st.GetInt("JYOKENUSE") != 0;
      // The filter columns are read only when the stored conditions are in use; the sort columns
      // are read in either case.
      if (stored.Use) {
        stored.DataType = st.GetInt("DATATYPE");
        stored.CodeType = st.GetInt("CODETYPE");
        stored.DataCode = st.GetString("DATACODE");
        stored.DataName = st.GetString("DATANAME");
        stored.Tanto = st.GetInt("TANTO");
        stored.DataVer = st.GetString("DATAVER");
      }
      stored.SortCol = st.GetInt("SORTCOL");
      stored.SortType = st.GetInt("SORTTYPE");
    }
    st.Close();
    scope.Commit();
  } catch (const std::exception& e) {
    ReportFailure(dm_, e, "TDataSentakuBox.GetKensakuJyoken", "検索条件の取得に失敗しました。");
  }
  // Caller-given conditions replace the stored ones whole.
  conditions_ = params_.JyokenSet ? params_.Conditions : stored;
  // A column the grid does not sort by lists in REC order (SortKindOfColumn).
  conditions_.SortCol = stored.SortCol;
  // Any stored SortType other than 1 is treated as ascending (0).
  conditions_.SortType = stored.SortType == 1 ? 1 : 0;
}

bool TDataSentaku::Load() {
  // Cleared first, so that a failed execute leaves an empty list.
  rows_.clear();
  const bool loaded =
      list_->Execute(false, SortKindOfColumn(conditions_.SortCol), {}, Descending());
  // SelectionRows applies the search conditions and the connection mode to the control's rows.
  if (loaded) rows_ = SelectionRows(list_->Rows(), conditions_, NetMode());
  return loaded;
}

std::optional<int> TDataSentaku::RowOfFolder(const std::string& folder) const {
  if (folder.empty()) return std::nullopt;
  for (int r = 0; r < static_cast<int>(rows_.size()); ++r)
    if (SameFolder(RowFolder(rows_[r]), folder)) return r;
  return std::nullopt;
}

std::string TDataSentaku::RowFolder(const TDataSentakuRow& row) const {
  return row.rec->LocalFolder;
}

std::optional<int> TDataSentaku::SortByColumn(int column, int selectedRow) {
  // Only grid columns 0 to 6 sort; anything else changes nothing and selects nothing.
  if (column < 0 || column > 6) return std::nullopt;
  // The selected folder is taken before the reload so that the selection can follow its row
  // afterwards.
  const std::string selected = IsRow(selectedRow) ? RowFolder(rows_[selectedRow]) : std::string();
  // Sorting by the same column again flips the order and a new column starts ascending: column 2
  // ascending, then 2 gives descending, 2 again ascending, and 4 gives column 4 ascending.
  conditions_.SortType = column == conditions_.SortCol ? 1 - conditions_.SortType : 0;
  conditions_.SortCol = column;
  Load();
  return RowOfFolder(selected);
}

std::optional<char> TDataSentaku::SearchKey(char32_t typed) const {
  // Only printable ASCII from 0x21 to 0x7E counts; space, controls and non-ASCII characters give
  // nothing, as does an empty list.
  if (typed <= 0x20 || typed >= 0x7F || Rows().empty()) return std::nullopt;
  const char c = static_cast<char>(typed);
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Starts after the current row and wraps, so every row is tried once with the current row last.
// With 5 rows and current 3 the order is 4, 0, 1, 2, 3. Without a valid current row it starts at
// 0. The match is an ASCII case-blind prefix of DATACODE.
std::optional<int> TDataSentaku::FindByCode(const std::string& typed, int current) const {
  if (typed.empty() || rows_.empty()) return std::nullopt;
  const std::string wanted = UpperAscii(typed);
  const int count = static_cast<int>(rows_.size());
  const int from = IsRow(current) ? current : -1;
  for (int step = 1; step <= count; ++step) {
    const int row = (from + step) % count;
    if (UpperAscii(rows_[row].rec->DATACODE).rfind(wanted, 0) == 0) return row;
  }
  return std::nullopt;
}

bool TDataSentaku::CanSelect(int row) const {
  if (!IsRow(row)) return false;
  const TDataSentakuRow& r = rows_[row];
  if (r.damaged) return false;
  // A damaged row is never selectable. In standalone operation a row held on the shared server is
  // selectable only with automatic sharing on.
  return !(NetMode() == 0 && r.heldOnServer && !AutoShare());
}

std::string TDataSentaku::F12Caption(int row) const {
  return CanSelect(row) ? "F12:選択" : "F12:";
}

bool TDataSentaku::AutoShare() const { return dm_.SysDef.AutoShareData(); }

void TDataSentaku::SetAutoShare(bool on) { dm_.SysDef.SetAutoShareData(on); }

void TDataSentaku::Close() {
  StoreSortConditions();
  // The server data place is kept only in client/server mode and reset to 0 otherwise, and
  // fnPutSysDef then saves the system settings.
  dm_.Sys().ServerDataPlace = NetMode() == 1 ? list_->DataPlace() : 0;
  dm_.fnPutSysDef();
}

void TDataSentaku::StoreSortConditions() {
  try {
    fb::TransactionScope scope(dm_.IBTransactionDEF);
    fb::Statement update(dm_.IBTransactionDEF,
                         "UPDATE KENSAKUJYOKEN SET SORTCOL=:SORTCOL,SORTTYPE=:SORTTYPE "
                         "WHERE OPCODE=:OPCODE AND LISTTYPE=:LISTTYPE");
    update.Set("SORTCOL", conditions_.SortCol);
    update.Set("SORTTYPE", conditions_.SortType);
    update.Set("OPCODE", dm_.Sys().OpCode);
    update.Set("LISTTYPE", kListTypeDataSelection);
    update.Execute();
    // No existing row for this operator and list kind: one is inserted, all within the same
    // transaction. Failures are reported and not thrown.
    if (update.AffectedRows() == 0) {
      fb::Statement insert(dm_.IBTransactionDEF,
                           "INSERT INTO KENSAKUJYOKEN (OPCODE,LISTTYPE,SORTCOL,SORTTYPE) "
                           "VALUES (:OPCODE,:LISTTYPE,:SORTCOL,:SORTTYPE)");
      insert.Set("OPCODE", dm_.Sys().OpCode);
      insert.Set("LISTTYPE", kListTypeDataSelection);
      insert.Set("SORTCOL", conditions_.SortCol);
      insert.Set("SORTTYPE", conditions_.SortType);
      insert.Execute();
    }
    scope.Commit();
  } catch (const std::exception& e) {
    ReportFailure(dm_, e, "TDataSentakuBox.PutKensakuJyoken", "検索条件の保存に失敗しました。");
  }
}

}  // namespace suirei::db
