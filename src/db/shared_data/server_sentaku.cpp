/*
 * Drives the shared-server data choice. It finds the network drives that hold the shared data
 * area, loads or rebuilds that drive's list through the list control and TServerDataList, and
 * checks each area and member against its folder and information file. It then answers the grid's
 * rows, function keys, searches and actions. drives_ and drive_ pick the drive, areas_ copies the
 * list control's rows, listed_ holds one row per area and member pointing into areas_, and rows_
 * is listed_ filtered by search_. Prepare runs first. Every Load rebuilds areas_ and listed_, so
 * row indices and record pointers handed out earlier are stale after any call that loads.
 */
#include "db/shared_data/server_sentaku.h"

#include <filesystem>
#include <system_error>

#include "core/ascii_case.h"
#include "core/paths.h"
#include "db/data_list/data_infomation.h"
#include "db/data_list/data_sentaku_rows.h"
#include "db/files/shell_operations.h"
#include "db/module/data_module.h"
#include "db/shared_data/data_set_copy.h"
#include "platform/network_drives.h"
#include "text/sjis.h"

namespace suirei::db {
namespace {

namespace fs = std::filesystem;

constexpr const char* kBlank = "　";

bool IsParent(const TDataListRec& rec) { return rec.GASSAN == 1 || rec.GASSAN == 2; }

bool FolderExists(const std::string& folder) {
  std::error_code error;
  return fs::is_directory(ToNativeSeparators(folder), error);
}

void Inform(TDM& dm, const std::string& text) {
  dm.User().ShowMessage(MessageKind::Information, text, MessageButtons::Ok);
}

void Warn(TDM& dm, const std::string& text) {
  dm.User().ShowMessage(MessageKind::Warning, text, MessageButtons::Yes);
}

// A folder name the user typed must name one folder right inside the shared data area.
bool IsPlainFolderName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos;
}

}  // namespace

// The list control gets server_ as its server-list port and is switched to the shared lists, so
// its ServerExecute reads SERVERDATALIST.
TServerSentaku::TServerSentaku(TDM& dm, std::string shareDir)
    : dm_(dm), shareDir_(std::move(shareDir)), list_(dm), server_(dm, list_) {
  list_.SetServerLists(&server_);
  list_.ServerList = true;
}

// Clears the search and picks `lastDrive` when it is still among the drives holding the shared
// area; otherwise the first drive.
bool TServerSentaku::Prepare(std::optional<char> lastDrive, bool autoUpdate) {
  search_ = {};
  drives_.clear();
  drive_ = 0;
  for (const platform::NetworkDrive& drive : platform::DrivesWithSharedDataArea(shareDir_)) {
    if (lastDrive && drive.Letter == *lastDrive) drive_ = static_cast<int>(drives_.size());
    drives_.push_back(drive.Letter);
  }
  return ChooseDrive(drive_, autoUpdate);
}

// With no drive found, a single entry carries the "not found" message instead of drive letters.
std::vector<std::string> TServerSentaku::DriveEntries() const {
  if (drives_.empty()) return {"[" + shareDir_ + "]が見つかりません"};
  std::vector<std::string> entries;
  for (char letter : drives_) entries.push_back(std::string(1, letter) + ":");
  return entries;
}

std::optional<char> TServerSentaku::ChosenDriveLetter() const {
  if (drives_.empty()) return std::nullopt;
  // drive_ always indexes drives_ when drives_ is not empty: Prepare sets it from the list and
  // ChooseDrive accepts only in-range indices.
  return drives_[drive_];
}

// An out-of-range index keeps the current drive. If a plain load gives no rows on a real drive,
// the list is rebuilt once from the folders, e.g. on first use of a drive whose list was never
// built.
bool TServerSentaku::ChooseDrive(int index, bool autoUpdate) {
  if (index >= 0 && index < static_cast<int>(drives_.size())) drive_ = index;
  if (!Load(autoUpdate)) return false;
  return !rows_.empty() || autoUpdate || !HasDrive() || Load(true);
}

// Empty when no drive is chosen or its mount folder cannot be found.
std::string TServerSentaku::SharedPath() const {
  const std::optional<char> letter = ChosenDriveLetter();
  if (!letter) return {};
  const std::optional<fs::path> folder = platform::DriveFolder(*letter);
  return folder ? platform::SharedDataArea(*folder, shareDir_).string() : std::string();
}

bool TServerSentaku::Load(bool rebuild) {
  listed_.clear();
  rows_.clear();
  // No drive means an empty grid, which counts as success.
  if (!HasDrive()) return true;
  list_.ServerPath = SharedPath();
  const int sortKind = SortKindOfColumn(sortColumn_);
  if (!list_.ServerExecute(rebuild, list_.ServerPath, sortKind, descending_)) return false;
  if (rebuild) {
    // The rebuilt rows are bare folders: their names and periods come from the folders.
    CompareWithFolders();
    if (!list_.ServerExecute(false, list_.ServerPath, sortKind, descending_)) return false;
  }
  CompareWithFolders();
  ApplySearch();
  return true;
}

// Active when any field differs from a default-constructed search.
bool TServerSearch::Active() const { return !(*this == TServerSearch{}); }

// With an active search, unnamed and placeholder areas never match. Year and Month give a range
// that the area's period must overlap: 2023 month 4 gives 2023/04/01–2023/04/30, which period
// 2022/05/01–2023/04/30 meets and 2023/05/01–2024/04/30 does not. Month 0 means the whole year.
bool MatchesSearch(const TDataListRec& rec, const TServerSearch& search) {
  if (!search.Active()) return true;
  if (rec.ENTTEXT.empty() || IsPlaceholderName(rec.ENTTEXT)) return false;
  if (search.Year != 0) {
    if (IsZeroDate(rec.KISHU) || IsZeroDate(rec.KIMATU)) return false;
    using namespace std::chrono;
    const unsigned first = search.Month != 0 ? static_cast<unsigned>(search.Month) : 1;
    const unsigned last = search.Month != 0 ? static_cast<unsigned>(search.Month) : 12;
    const Date from{year{search.Year}, month{first}, day{1}};
    const Date to{year_month_day_last{year{search.Year}, month_day_last{month{last}}}};
    if (sys_days(to) < sys_days(rec.KISHU) || sys_days(rec.KIMATU) < sys_days(from)) return false;
  }
  // The name test is a case-sensitive substring test; the version must be a prefix of the version
  // text, and the code a prefix ignoring ASCII case.
  if (!search.NamePart.empty() && rec.ENTTEXT.find(search.NamePart) == std::string::npos)
    return false;
  if (search.DataType != 0 && rec.DATATYPE != search.DataType) return false;
  if (!search.Version.empty() && DataVersionText(rec).rfind(search.Version, 0) != 0) return false;
  if (!search.CodePrefix.empty() &&
      UpperAscii(rec.DATACODE).rfind(UpperAscii(search.CodePrefix), 0) != 0)
    return false;
  return true;
}

// The grid's rows: the listed areas whose data set meets the search, with their members.
void TServerSentaku::ApplySearch() {
  // Each row is tested by its area's record, so members are kept or dropped together with their
  // area.
  rows_.clear();
  for (const TServerSentakuRow& row : listed_)
    if (MatchesSearch(areas_[static_cast<std::size_t>(row.area)], search_)) rows_.push_back(row);
}

void TServerSentaku::SetSearch(const TServerSearch& search) {
  search_ = search;
  ApplySearch();  // the rows as read: a search reads no folder again
}

// Each row as its folder holds it now: a folder with the data set gives its information, a
// named row whose folder lost it becomes a free area under the same key and folder. The grid's
// rows take their state from the same reading of the folder's information file.
void TServerSentaku::CompareWithFolders() {
  TDataInfomation info(dm_);
  // The operator holding a folder is shown without the group part: with GroupId 3, OPCODE 30012
  // gives 12; GroupId 0 or OPCODE 0 keeps the code as stored.
  const int groupBase = dm_.Sys().GroupId * 10000;
  auto refresh = [&](TDataListRec& rec, int area, bool member) {
    const TDataListRec before = rec;
    TServerSentakuRow row;
    row.rec = &rec;
    row.area = area;
    row.member = member;
    const bool present = FolderExists(rec.PASNAME);
    std::error_code error;
    // hasData needs the folder and the user database file inside it; errors from the check count
    // as absent.
    row.hasData = present && fs::is_regular_file(fs::path(ToNativeSeparators(rec.PASNAME)) /
                                                     dm_.Settings().dataFile,
                                                 error);
    TDataInfomationRec folder;
    if (row.hasData) {
      info.ReadIniFile(rec.PASNAME, folder);
      // Placeholder names are cleared so the information file's name can replace them; if it
      // supplies none, the free-area name returns.
      if (rec.ENTTEXT.empty() || IsPlaceholderName(rec.ENTTEXT)) rec.ENTTEXT.clear();
      list_.SetRecordFromInfo(folder, rec);
      // Members keep their in-memory child mark; only areas take the consolidation kind from the
      // folder.
      if (!rec.IsChild()) rec.GASSAN = folder.GASSANKBN;
      if (rec.ENTTEXT.empty()) rec.ENTTEXT = rec.DisplayName = kFreeAreaName;
    } else {
      // An area being created holds its information file before its database.
      if (present) info.ReadIniSections(rec.PASNAME, folder);
      // A named row whose folder lost its data becomes a free area but keeps REC, ROWNO, GASSAN
      // and folder, so the write below updates the same list row.
      if (!rec.ENTTEXT.empty() && !IsPlaceholderName(rec.ENTTEXT)) {
        TDataListRec empty;
        empty.REC = rec.REC;
        empty.ROWNO = rec.ROWNO;
        empty.GASSAN = rec.GASSAN;
        empty.NETDRIVE = 1;
        empty.PASNAME = rec.PASNAME;
        empty.ENTTEXT = empty.DisplayName = kFreeAreaName;
        rec = empty;
      }
    }
    // State and holder come only from an existing folder; a vanished folder keeps the row's
    // defaults.
    if (present) {
      row.state = folder.STATUS;
      row.holder =
          groupBase != 0 && folder.OPCODE != 0 ? folder.OPCODE % groupBase : folder.OPCODE;
      row.holderName = folder.OPERATOR;
    }
    listed_.push_back(row);
    // Unchanged rows that already have a REC are not written; rebuilt rows with REC 0 always are.
    // The writes run with `report` off, so a database error raises out of this call.
    if (rec == before && rec.REC != 0) return;
    if (rec.IsChild())
      server_.UpdateServerDataListChildRecord(rec, true, false);
    else
      server_.UpdateServerDataListRecord(rec, true, false);
  };
  // listed_ keeps pointers into areas_ and its Children, so areas_ must not be resized until the
  // next comparison replaces it.
  areas_ = list_.Rows();
  listed_.clear();
  for (std::size_t i = 0; i < areas_.size(); ++i) {
    TDataSentakuRec& area = areas_[i];
    area.NETDRIVE = 1;
    refresh(area, static_cast<int>(i), false);
    for (TDataListRec& member : area.Children) {
      member.NETDRIVE = 1;
      refresh(member, static_cast<int>(i), true);
    }
  }
}

// Only columns 1 to 6 sort. Clicking the sorted column again flips the direction; a new column
// starts ascending. The reload reads the list without rebuilding it.
void TServerSentaku::SortByColumn(int column) {
  if (column < 1 || column > 6) return;
  descending_ = column == sortColumn_ ? !descending_ : false;
  sortColumn_ = column;
  Load(false);
}

std::string TServerSentaku::HeaderCaption(int column, const std::string& caption) const {
  if (column != sortColumn_) return caption;
  return caption + (descending_ ? "▼" : "▲");
}

// Only ASCII letters and digits start a code search; other characters, kana included, are ignored.
std::optional<char> TServerSentaku::SearchKey(char32_t typed) {
  const bool digit = typed >= '0' && typed <= '9';
  const bool letter = (typed >= 'a' && typed <= 'z') || (typed >= 'A' && typed <= 'Z');
  if (!digit && !letter) return std::nullopt;
  return static_cast<char>(typed);
}

// Searches from the row after `current`, wrapping, and tests `current` last; with 5 rows and
// current 3 the order is 4, 0, 1, 2, 3. A negative `current` starts at row 0.
std::optional<int> TServerSentaku::FindByCode(const std::string& typed, int current) const {
  if (typed.empty() || rows_.empty()) return std::nullopt;
  const std::string wanted = LowerAscii(typed);
  const int count = static_cast<int>(rows_.size());
  for (int step = 1; step <= count; ++step) {
    const int row = ((current < 0 ? -1 : current) + step) % count;
    if (LowerAscii(rows_[row].rec->DATACODE).rfind(wanted, 0) == 0) return row;
  }
  return std::nullopt;
}

TServerSentakuKeys TServerSentaku::Keys(int row) const {
  // F4 offers adding an area only when a drive is chosen; the rest are filled per row below.
  TServerSentakuKeys keys{"F2:", HasDrive() ? "F4:領域追加" : "F4:", "F5:", "F8:印刷", "F12:"};
  if (row < 0 || row >= static_cast<int>(rows_.size())) return keys;
  const TServerSentakuRow& r = rows_[row];
  if (!r.member) keys.F12 = "F12:選択";
  if (!r.member && !r.inUse()) keys.F5 = "F5:ﾃﾞｰﾀ削除";
  // A pending copy turns F2 into paste on any row, ahead of the copy offer.
  if (CopyPending())
    keys.F2 = "F2:貼り付け";
  else if (r.hasData && !IsPlaceholderName(r.rec->ENTTEXT))
    keys.F2 = "F2:コピー";
  return keys;
}

bool TServerSentaku::Select(int row) {
  // Members cannot be chosen on their own; their area is chosen instead.
  if (row < 0 || row >= static_cast<int>(rows_.size()) || rows_[row].member) return false;
  const TServerSentakuRow& top = rows_[row];
  const TDataSentakuRec& area = areas_[top.area];
  // The choice is recorded before the checks below, so a refused selection still leaves these set.
  chosenFolder_ = area.PASNAME;
  chosenName_ = area.ENTTEXT;
  // An in-use area still under a placeholder name is probably being created.
  if (top.inUse() && IsPlaceholderName(area.ENTTEXT)) {
    ShowLines(dm_.User(), kMsg2Information,
              {"この領域は、現在データが作成されている可能性があるため選択できません。"});
    return false;
  }
  if (!FolderExists(area.PASNAME)) {
    ShowLines(dm_.User(), kMsg2Information,
              {"共有サーバーが起動していない、接続が切断されている または "
               "共有サーバー上のデータ領域が削除された可能性があります。",
               "共有サーバーが起動している場合は [更新]ボタンを押しデータリストの再作成を行って下さい。"});
    return false;
  }
  // A consolidated area's members follow it directly in rows_, so the scan stops at the first
  // non-member row; one damaged member stops the selection.
  if (IsParent(area)) {
    for (std::size_t i = row + 1; i < rows_.size() && rows_[i].member; ++i) {
      if (!rows_[i].damaged()) continue;
      TMessageBoxParams box = DataStatusBox(
          "共有サーバー上のデータが破損しているため、共有データの取得を中止します。\r"
          "データのバックアップを行っている場合は、適正な方法で破損前の状態へ戻して下さい。",
          {"【データフォルダ】", kBlank + rows_[i].rec->PASNAME, "", "【オペレータ】", "",
           "【オペレータ名】", ""});
      dm_.User().ShowMessageBox(box);
      return false;
    }
  }
  return true;
}

bool TServerSentaku::StateCheck(const std::string& folder, bool needData) {
  std::error_code error;
  if (needData &&
      !fs::is_regular_file(fs::path(ToNativeSeparators(folder)) / dm_.Settings().dataFile, error)) {
    Warn(dm_, "このフォルダには財務データがありません。\r");
    return false;
  }
  TDataInfomation info(dm_);
  TDataInfomationRec state;
  info.ReadIniFile(folder, state);
  // Free and broken data may be processed; any other status names its holder and refuses.
  if (state.STATUS == kStatusFree || state.STATUS == kStatusBroken) return true;
  const int groupBase = dm_.Sys().GroupId * 10000;
  const int holder = groupBase != 0 && state.OPCODE != 0 ? state.OPCODE % groupBase : state.OPCODE;
  TMessageBoxParams box = DataStatusBox(
      "このデータは、" + DataStatusName(state.STATUS) + "のため処理がおこなえません。",
      {"【データフォルダ】", kBlank + folder, "", "【オペレータ】", kBlank + std::to_string(holder),
       "", "【オペレータ名】", kBlank + state.OPERATOR});
  dm_.User().ShowMessageBox(box);
  return false;
}

bool TServerSentaku::DeleteDataSetFiles(const std::string& folder) {
  std::error_code error;
  // A folder that is already gone counts as deleted.
  if (!fs::is_directory(ToNativeSeparators(folder), error)) return true;
  bool deleted = true;
  for (const fs::path& file : DataSetFiles(ToNativeSeparators(folder), dm_.Settings().dataFile))
    deleted = ShellDelete(dm_.User(), file.string(), 3, false, true) && deleted;
  return deleted;
}

bool TServerSentaku::DeleteArea(int row) {
  if (row < 0 || row >= static_cast<int>(rows_.size()) || rows_[row].member) return false;
  const TDataSentakuRec& area = areas_[rows_[row].area];
  const std::string folder = area.PASNAME;
  if (!StateCheck(folder, true)) return false;
  TMessageBoxParams box;
  box.Kind = 2;
  box.Caption = "データの削除";
  box.MainText = "選択中のデータを削除します。";
  box.Lines = {"【データ名】", area.ENTTEXT, "", "【会計期間】", area.PeriodText, "",
               "【データフォルダ】", folder};
  box.AgreementCaption = "データの削除に同意します";
  if (dm_.User().ShowMessageBox(box) != MessageAnswer::Ok) return false;
  // Only the data sets' own files go: the area stays where the list and the other
  // workstations expect it, and whatever else a user keeps in these folders stays too. A
  // member's folder goes once it is empty.
  bool deleted = DeleteDataSetFiles(folder);
  for (const TDataListRec& member : area.Children) {
    deleted = DeleteDataSetFiles(member.PASNAME) && deleted;
    std::error_code ignored;
    // std::filesystem::remove deletes a directory only when it is empty, so a member folder
    // holding other files stays; errors are ignored.
    fs::remove(ToNativeSeparators(member.PASNAME), ignored);
  }
  // The list is rebuilt whether or not deletion succeeded, so the grid shows what the folders now
  // hold.
  Load(true);
  if (!deleted)
    dm_.User().ShowMessage(MessageKind::Error,
                           "データの削除に失敗しました。\r削除処理を中止しました。",
                           MessageButtons::Yes);
  return deleted;
}

bool TServerSentaku::UpdateList() {
  std::string question = "データリストの更新をおこないます。";
  if (search_.Active()) question += "検索実行中のため検索は解除されます。";
  question += "\rよろしいですか？";
  if (dm_.User().ShowMessage(MessageKind::Confirmation, question, MessageButtons::YesNo) !=
      MessageAnswer::Yes)
    return false;
  // The search is cleared before the rebuild, as the question told the user.
  search_ = {};
  bool loaded = false;
  // The rebuild cannot stop half way: a list half rebuilt would be worse than waiting.
  dm_.User().RunWithProgress("更新中", "データリストの更新中…", [&] { loaded = Load(true); });
  return loaded;
}

std::optional<TDataSentakuDetails> TServerSentaku::Details(int row) {
  // Rows without data have no details to show.
  if (row < 0 || row >= static_cast<int>(rows_.size()) || !rows_[row].hasData) return std::nullopt;
  const TDataListRec& rec = *rows_[row].rec;
  TDataInfomation info(dm_);
  TDataInfomationRec folder;
  // An unreadable information file shows the status as unknown instead of failing.
  if (!info.ReadIniFile(rec.PASNAME, folder)) folder.STATUS = kStatusUnknown;
  TDataSentakuDetails details = DetailsOf(rec, rec.PASNAME, folder, dm_.Sys().AllFacilities != 1);
  details.MayClearStatus = false;
  return details;
}

void TServerSentaku::ApplyDetails(int row, const TDataSentakuDetailChanges& changes) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  TDataListRec rec = *rows_[row].rec;
  const int lock = changes.UpdateLock ? 1 : 0;
  // Nothing is written when neither the list name nor the lock changed.
  if (changes.ListName == rec.ENTTEXT && lock == rec.UPDATE_LOCK) return;
  rec.ENTTEXT = changes.ListName;
  rec.UPDATE_LOCK = lock;
  TDataInfomation info(dm_);
  TDataInfomationRec folder;
  info.ReadIniSections(rec.PASNAME, folder);
  folder.DATALISTNAME = changes.ListName;
  folder.UPDATE_LOCK = lock;
  // The folder's information file is written first, then the list row, so the list agrees with the
  // folder.
  info.WriteIniFile(rec.PASNAME, "", folder);
  if (rec.IsChild())
    server_.UpdateServerDataListChildRecord(rec, true, false);
  else
    server_.UpdateServerDataListRecord(rec, true, false);
  // Reloads so the grid shows the written row; pointers held from before are stale afterwards.
  Load(false);
}

bool TServerSentaku::CanPrint() {
  if (!rows_.empty()) return true;
  dm_.User().ShowMessage(MessageKind::Information, "共有データリストが表示されていません。",
                         MessageButtons::Yes);
  return false;
}

void TServerSentaku::TellHowSharesAreMounted() {
  Inform(dm_,
         "このコンピュータでは、プログラムからネットワークドライブを割り当てることはできません。\r"
         "共有フォルダは、システムの機能でマウントして下さい(NFS、SMB/CIFS など)。\r"
         "マウントしたフォルダがネットワークドライブとして一覧に表示されます。");
}

std::string TServerSentaku::ProposedAreaName() {
  // One above the highest numbered area in the list, or number 1 when the list cannot be read.
  return server_.GetServerFolderName(SharedPath(), 1);
}

std::optional<int> TServerSentaku::AddArea(const std::string& name) {
  // The limit counts every listed area, including those a search hides.
  if (static_cast<int>(areas_.size()) >= kMaxAreas) {
    Warn(dm_, "これ以上の領域追加は行えません。(最大" + std::to_string(kMaxAreas) + "件)");
    return std::nullopt;
  }
  // The name is lowercased in ASCII, so "SV0009" becomes "sv0009".
  const std::string folderName = LowerAscii(text::TrimZenkaku(name));
  const std::string folder = SharedPath() + "/" + folderName;
  if (!IsPlainFolderName(folderName)) {
    Warn(dm_, "\"" + folderName + "\"はフォルダ名として使用できません。");
    return std::nullopt;
  }
  if (FolderExists(folder)) {
    Warn(dm_, "\"" + folder + "\"は既に作成されています。");
    return std::nullopt;
  }
  std::error_code error;
  // create_directory answers false when the folder already exists, e.g. when another workstation
  // created it after the check above.
  if (!fs::create_directory(folder, error) || error) {
    Warn(dm_, "\"" + folder + "\"の作成に失敗しました。");
    return std::nullopt;
  }
  TDataListRec area;
  area.NETDRIVE = 1;
  area.PASNAME = folder;
  area.ENTTEXT = area.DisplayName = kNewAreaName;
  // With `report` on, a failed list write is reported, not raised; the folder stays created.
  server_.UpdateServerDataListRecord(area, true, true);
  if (!Load(false)) return std::nullopt;
  // Answers the new area's grid row, or none when the active search hides it.
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].rec->PASNAME == folder) return static_cast<int>(i);
  return std::nullopt;
}

}  // namespace suirei::db
