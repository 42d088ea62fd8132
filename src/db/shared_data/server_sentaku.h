#pragma once
// The shared-data selection without its window: the shared drives, the list of the chosen
// drive's data areas as its grid shows them (members indented below their area, each area's
// state from the information file in its folder), sorting by column, the incremental search,
// the function keys that apply to a row, the choice of an area and the adding of one. The
// dialog shows these rows and calls these operations; every message goes through the module's
// user port.

#include <optional>
#include <string>
#include <vector>

#include "db/data_list/data_list_rec.h"
#include "db/data_list/data_sentaku.h"
#include "db/data_list/data_sentaku_list_ctl.h"
#include "db/shared_data/server_data_list.h"

namespace suirei::db {

class TDM;

struct TServerSentakuRow {
  const TDataListRec* rec = nullptr;
  int area = 0;         // index of the area (the top row) in Areas()
  bool member = false;  // a member of a consolidated area, shown indented below it
  bool hasData = false;  // the folder holds the user database
  int state = 1;         // of the folder's information file: 1 free, 2 in use, 10 damaged ...
  int holder = 0;        // operator number holding the state (in use)
  std::string holderName;
  bool damaged() const { return state == 10; }
  bool inUse() const { return state == 2; }
};

// The search conditions of the shared-data selection ("検索"): an area is listed when its data
// set meets every condition given; 0 and "" give none. A search lists data sets only, so free
// areas drop out while it is active.
struct TServerSearch {
  int Year = 0;  // with Month: the fiscal period holds that month (Month 0: any month of it)
  int Month = 0;
  std::string NamePart{};    // occurs in the name
  int DataType = 0;        // 1 法人, 2 個人, 3 医療法人
  std::string Version{};     // the data version starts with it ("8", "8.1")
  std::string CodePrefix{};  // the code starts with it, letters regardless of case
  bool Active() const;
  bool operator==(const TServerSearch&) const = default;
};

// Whether the area's data set meets the conditions.
bool MatchesSearch(const TDataListRec& rec, const TServerSearch& search);

// What the data selection keeps for the shared-data selection between its openings: the drive
// used last, the automatic list update and the search.
struct TServerSentakuKept {
  std::optional<char> lastDrive;
  bool autoUpdate = false;
  TServerSearch search;
};

// What the function keys do on a row ("" where the key does nothing).
struct TServerSentakuKeys {
  std::string F2;   // "F2:コピー", "F2:貼り付け" or ""
  std::string F4;   // "F4:領域追加" or ""
  std::string F5;   // "F5:ﾃﾞｰﾀ削除" or ""
  std::string F8;   // "F8:印刷"
  std::string F12;  // "F12:選択" or ""
};

class TServerSentaku {
 public:
  static constexpr int kMaxAreas = 2000;

  // `shareDir`: ShareDir of AppInfo.ini.
  TServerSentaku(TDM& dm, std::string shareDir);

  // Each opening: no search, the drive list and the list of the drive used last (its letter,
  // or the first drive).
  // With automatic update, or when the loaded list is empty, the list is rebuilt from the
  // folders. Answers false when the list could not be read (reported).
  bool Prepare(std::optional<char> lastDrive, bool autoUpdate);

  // "D:" ... of the drives whose shared data area exists, or the single entry telling that
  // none has it.
  std::vector<std::string> DriveEntries() const;
  bool HasDrive() const { return !drives_.empty(); }
  int ChosenDrive() const { return drive_; }
  std::optional<char> ChosenDriveLetter() const;
  // Loads the list of another drive (an index of DriveEntries()).
  bool ChooseDrive(int index, bool autoUpdate);
  // The shared data area of the chosen drive; "" without a drive.
  std::string SharedPath() const;

  // Loads the list again from the lists, or rebuilds it from the folders.
  bool Load(bool rebuild);

  // The grid's columns 1 to 6 sort; a second click on the sorting column reverses it.
  void SortByColumn(int column);
  int SortColumn() const { return sortColumn_; }
  bool Descending() const { return descending_; }
  // "▲" or "▼" after the caption of the sorting column.
  std::string HeaderCaption(int column, const std::string& caption) const;

  const std::vector<TServerSentakuRow>& Rows() const { return rows_; }
  // The row after `current` (wrapping to the top) whose code starts with `typed`, letters
  // compared in lower case; nothing when none does.
  std::optional<int> FindByCode(const std::string& typed, int current) const;
  // The character a key typed into the grid adds to the search: ASCII letters and digits.
  static std::optional<char> SearchKey(char32_t typed);

  TServerSentakuKeys Keys(int row) const;

  // F12 on a row: the checks before the area is taken; true when the dialog closes with OK,
  // ChosenFolder() and ChosenName() then name the area.
  bool Select(int row);
  const std::string& ChosenFolder() const { return chosenFolder_; }
  const std::string& ChosenName() const { return chosenName_; }

  // Before a copy or a deletion: false (told why) when the folder holds no data set (and
  // `needData`), or when its state is neither free nor damaged.
  bool StateCheck(const std::string& folder, bool needData);

  // F5 on a row: the state check, the agreement, then the data set's files and members go and
  // the area stays as a free area; the list is rebuilt. False when nothing was deleted.
  bool DeleteArea(int row);

  // The search ("検索" sets it, "検索解除" sets the empty one); the list is shown again.
  void SetSearch(const TServerSearch& search);
  const TServerSearch& Search() const { return search_; }

  // The update button: asks first (telling that a search is lifted), then lifts the search and
  // rebuilds the list from the folders under the progress window "更新中". False when the user
  // declined or the list could not be read.
  bool UpdateList();

  // "情報": the details of a row's data set; nothing on an area without one. The status
  // clearing is not offered: an area in use here is one another workstation is creating.
  std::optional<TDataSentakuDetails> Details(int row);
  // The details dialog closed with OK: a changed list name or update lock goes into the area's
  // information file and the shared data list.
  void ApplyDetails(int row, const TDataSentakuDetailChanges& changes);

  // F8: whether there is a list to print; an empty one is told.
  bool CanPrint();

  // The map-network-drive button: how shares come to this machine.
  void TellHowSharesAreMounted();

  // F2 on a row (server_sentaku_copy.cpp). The first press on a row with a data set takes it
  // as the source (marked as being copied); a press on the source again cancels; a press on
  // another row pastes the source's data set there after the checks and the user's consent.
  // Answers the row to focus afterwards.
  std::optional<int> CopyOrPaste(int row);
  bool CopyPending() const { return !copySource_.empty(); }
  // The name the copy gets: the source's name + "～コピー", within 40 bytes.
  const std::string& CopyName() const { return copyName_; }
  // Esc or closing while a copy is pending: the source is free again.
  void CancelCopy();

  // F4: the folder name the list proposes for a new area.
  std::string ProposedAreaName();
  // F4 with the name the user gave: creates the folder (lower case, trimmed) in the shared
  // data area and adds it as "新しい領域"; answers the new row's index, or nothing (told why).
  std::optional<int> AddArea(const std::string& name);

 private:
  void CompareWithFolders();
  void ApplySearch();
  bool DeleteDataSetFiles(const std::string& folder);
  bool TargetAgreed(const std::string& target, bool damaged);
  bool Paste(const std::string& target, bool damaged);

  TDM& dm_;
  std::string shareDir_;
  TDataSentakuListCtl list_;
  TServerDataList server_;
  std::vector<TDataSentakuRec> areas_;  // the loaded rows as their folders hold them now
  std::vector<char> drives_;  // letters
  int drive_ = 0;
  int sortColumn_ = 5;
  bool descending_ = false;
  TServerSearch search_;
  std::vector<TServerSentakuRow> listed_;  // every area as its folder holds it
  std::vector<TServerSentakuRow> rows_;    // those the search shows
  std::string copySource_;  // folder of the pending copy's source
  std::string copyName_;
  std::string chosenFolder_;
  std::string chosenName_;
};

}  // namespace suirei::db
