#pragma once
// The data selection without its window: the parameters of the caller, the rows of the list as
// the grid shows them, sorting by column, the incremental code search, the choice of a row with
// every refusal, the cancel that returns to the folder chosen before, the data lock of a row
// (client/server), the automatic sharing switch, the list refresh and the details of a row.
// The dialog TDataSentakuBox shows these rows and calls these operations; every message goes
// through the module's user port, so the same checks run without a window.
//
// Split by concern: data_sentaku.cpp (parameters, list, sorting, search, closing),
// data_sentaku_choice.cpp (choice, cancel, status checks, data lock),
// data_sentaku_details.cpp (details of a row, list refresh, shared data by hand).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/user_port.h"
#include "db/data_list/data_infomation.h"
#include "db/data_list/data_sentaku_list_ctl.h"
#include "db/data_list/data_sentaku_rows.h"

namespace suirei::db {

class TDM;
class TServerDataList;

// The process name under which the program starts the data selection.
inline constexpr const char* kDataSentakuModuleName = "RkDataSenkaku";

// The name=value lines a caller hands over before the selection runs.
struct TDataSentakuParams {
  int SyoriType = 0;   // 0 to 5; this program opens processing type 3
  int FormStyle = 0;
  bool JyokenSet = false;  // the conditions below replace the operator's stored ones
  TDataKensakuRec Conditions;
  bool ManualFree = false;
};

// Parses lines separated by "\r" or "\n"; unknown names are ignored. Throws std::runtime_error
// with the product's text for a processing type above 5.
TDataSentakuParams ParseDataSentakuParams(const std::string& lines);

// Folders compared as the product compares them: letters regardless of case, without a
// trailing separator.
bool SameFolder(const std::string& a, const std::string& b);

// The lines this program hands over (processing type 3, data types 1 and 3, major version 8),
// joined by single carriage returns.
std::string LinkProgramParamLines();

// What the details dialog shows of one row and what it may change.
struct TDataSentakuDetails {
  std::string StatusName;  // "空き" ...
  std::string Folder;
  bool RestrictedPerOperator = false;
  bool UpdateLock = false;
  std::string Code;
  std::string DataTypeName;
  std::string Company;
  std::string CompanyKana;
  std::string ListName;
  int Nendo = 0;
  std::string PeriodText;
  int Tanto = 0;
  bool UsesBumon = false;
  bool UsesSiten = false;
  int EntryCount = 0;
  bool MayClearStatus = true;  // the status clearing is offered
};

// The changes of the details dialog closed with OK.
struct TDataSentakuDetailChanges {
  std::string ListName;
  bool UpdateLock = false;
  bool ClearStatus = false;
};

// The details of a data set as its list row and the information file in `folder` hold them.
TDataSentakuDetails DetailsOf(const TDataListRec& rec, const std::string& folder,
                              const TDataInfomationRec& info, bool restrictedPerOperator);
// OK of the details dialog with an empty list name: asks whether to take the company name.
bool AskCompanyNameForEmptyListName(UserPort& user);

class TDataSentaku {
 public:
  static constexpr int kResultSelected = 1;
  static constexpr int kResultCancelled = 2;

  TDataSentaku(TDM& dm, int dataListCnt);
  ~TDataSentaku();

  // Before Open. Throws std::runtime_error for a processing type out of range.
  void SetParameters(const std::string& lines);
  const TDataSentakuParams& Params() const { return params_; }

  // Opening: remembers the current folder for a cancel, takes the data place and the
  // conditions, loads the list. Answers the row of the current folder, when it is listed.
  std::optional<int> Open();
  // "データ選択", or "データ選択（サーバー）" in client/server operation.
  std::string Caption() const;
  int NetMode() const;

  // Loads the list again with the current conditions and order; false after a reported
  // failure (the list is then empty).
  bool Load();
  const std::vector<TDataSentakuRow>& Rows() const { return rows_; }
  std::optional<int> RowOfFolder(const std::string& folder) const;

  // Columns 0 to 6 sort: a second click on the sorting column reverses the order, another
  // column sorts ascending. The list is reloaded; answers the row of the folder that was
  // selected before, when it is still listed.
  std::optional<int> SortByColumn(int column, int selectedRow);
  int SortColumn() const { return conditions_.SortCol; }
  bool Descending() const { return conditions_.SortType == 1; }

  // The row after `current` (wrapping round to it) whose code starts with `typed`, compared
  // without regard to letter case; nothing when none does.
  std::optional<int> FindByCode(const std::string& typed, int current) const;
  // The character a key typed into the grid adds to the code search: digits, letters (as
  // capitals), the keypad's operators and the punctuation keys, while the list has rows.
  std::optional<char> SearchKey(char32_t typed) const;

  // Whether F12, Enter and a double click choose this row ("F12:選択" or "F12:").
  bool CanSelect(int row) const;
  std::string F12Caption(int row) const;

  // The choice of a row: true when the window closes with OK (SysInfo.DataDir and the list
  // path then name the row); false when it stays, told why where the product tells.
  bool Select(int row);
  // Esc or closing the window: the folder current at opening is taken again when it still
  // passes the checks of a choice.
  void Cancel();
  // For every result: the order goes into the operator's search conditions, the data place
  // into ServerDataPlace, and the operator's settings are saved.
  void Close();

  // A click on the lock cell (client/server).
  void ToggleLock(int row);

  // The switch "共有データの取得と保管を自動化する" (standalone only).
  bool AutoShare() const;
  void SetAutoShare(bool on);

  // The button "更新": asks, then re-reads every folder's information and its list row.
  bool RefreshList();

  // Whether "共有取得" acts on the row: with automatic sharing off, on a row held on the shared
  // server or on a free row a shared area may go to (standalone).
  bool SharedByHand(int row) const;
  // "共有取得" on a row held on the shared server (true when taken).
  bool ReceiveShare(int row);
  // Whether "共有保管" acts on the row: with automatic sharing off, on a data set this operator
  // took from the shared server (standalone).
  bool MaySendShare(int row) const;
  // "共有保管": refused when the data set or a member is damaged, otherwise asked and given back
  // (true when it went back).
  bool SendShare(int row);

  // "共有取得" on a row without a data set: whether a shared area may be assigned to it (told
  // why not), and the assignment of the area chosen in the shared-data selection, after which
  // its data set is received.
  bool MayAssignSharedArea(int row);
  bool AssignSharedArea(int row, const std::string& sharedFolder, const std::string& name);

  // "情報": the damage check, then the details of the row; nothing for an empty row.
  std::optional<TDataSentakuDetails> Details(int row);
  // The details dialog closed with OK.
  void ApplyDetails(int row, const TDataSentakuDetailChanges& changes);

  TDataSentakuListCtl& List() { return *list_; }

 private:
  void LoadStoredConditions();
  void StoreSortConditions();
  std::string RowFolder(const TDataSentakuRow& row) const;
  bool IsRow(int row) const { return row >= 0 && row < static_cast<int>(rows_.size()); }
  // Steps 3 and 4 of a choice: the folder holds a data set whose status may be used.
  bool FolderAccepted(const std::string& folder, int row);
  bool StatusAccepted(const std::string& folder, int row);
  void ShowStatusBox(const std::string& folder, const TDataInfomationRec& info,
                     const char* caption, const std::string& mainText);
  bool HasInfoFile(const std::string& folder) const;
  // The information file records the data set as damaged (standalone).
  bool RecordedBroken(const std::string& folder) const;
  void MarkDamaged(int row);

  TDM& dm_;
  std::unique_ptr<TDataSentakuListCtl> list_;
  std::unique_ptr<TServerDataList> server_;  // keeps the shared-server list in line with a row
  std::unique_ptr<TDataInfomation> info_;
  TDataSentakuParams params_;
  TDataKensakuRec conditions_;
  std::string openingFolder_;
  std::vector<TDataSentakuRow> rows_;
};

}  // namespace suirei::db
