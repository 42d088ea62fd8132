#pragma once
// The list control of the data sets: loads the data list of the operator's office group from the
// system database (DATALIST, or DATALIST_EX for a data place in client/server operation, with
// the children of consolidated parents from CHILD_DATALIST), reads, adds, changes and removes
// its rows, and maps data folders to list rows and back.
//
// Every operation runs in IBTransactionDEF under the transaction rule (start only when inactive,
// end only what it started). Database failures go to ErrFbAccess with the operation's context
// ("TDataSentakuListCtl.Execute") and message, and the operation answers failure; the operations
// with a `report` argument re-raise the error instead when it is off.
//
// The shared-server lists of standalone installations (SERVERDATALIST, CHILD_SERVERDATALIST) are
// reached through TServerListPort only; without one the control lists nothing in server mode
// and leaves the shared-server rows alone.
//
// Split by concern: data_sentaku_list_ctl.cpp (settings, Execute, reading rows),
// data_sentaku_list_ctl_edit.cpp (insert, update, delete, children, renumbering),
// data_sentaku_list_ctl_path.cpp (folders and list keys, records from information files),
// data_sentaku_list_ctl_share.cpp (taking and giving back working copies of shared data sets).

#include <functional>
#include <string>
#include <vector>

#include "db/data_list/data_list_rec.h"

namespace suirei::db {

class TDM;
struct TDataInfomationRec;

namespace fb {
class Statement;
}

// The shared-server side of the list, built separately.
class TServerListPort {
 public:
  virtual ~TServerListPort() = default;
  // Loads the shared-server lists of the drive `sharedPath` lies on into the control's arrays
  // (rows with their children attached, and every child), or with `rebuild` empties them and
  // gives one placeholder row per subfolder of `sharedPath`; false after a reported failure.
  virtual bool ServerExecute(bool rebuild, const std::string& sharedPath, int sortKind,
                             bool descending, std::vector<TDataSentakuRec>& rows,
                             std::vector<TDataListRec>& children) = 0;
  // Brings the shared-server list in line with a changed row (NETDRIVE 1); throws on failure.
  virtual void UpdateServerDataListRecord(const TDataListRec& rec) = 0;
  // The DRIVELETTER key of the drive a shared folder lies on; "" when it lies on none.
  virtual std::string DriveLetter(const std::string& sharedFolder) = 0;
};

class TDataSentakuListCtl {
 public:
  // Takes NetMode, the data place and DataListCnt from the module's run-time record.
  explicit TDataSentakuListCtl(TDM& dm, int dataListCnt = 120);

  // Settings.
  int NetMode = 0;        // 0 standalone, 1 client/server, 2 terminal-server client
  int ListKind = 0;       // 0 all rows, 1 named rows only, 2 unnamed rows only
  int NendoFilter = 0;    // fiscal year, 0 none
  std::string ShougouFilter;  // company name, "" none
  bool ServerList = false;    // show the shared-server lists instead
  std::string ServerPath;     // ... of the drive this shared path lies on
  int DataListCnt = 120;      // base of the client/server renumbering (start-up setting)

  // Kept only in client/server operation; a place above 0 switches to DATALIST_EX.
  void SetDataPlace(int place);
  int DataPlace() const { return dataPlace_; }
  // "DATALIST" or "DATALIST_EX".
  std::string TableName() const;

  void SetServerLists(TServerListPort* port) { serverLists_ = port; }

  // Loads the list. `excludeShared` leaves out rows taken from the shared server (standalone
  // only). Sort kinds: 0 `customOrder` (a whole "ORDER BY ..." text), 1 REC, 2 entry name, 3
  // fiscal year, 4 start date, 5 folder, 6 data version, 7 data code; for 2 to 7 the unnamed
  // rows follow the named ones.
  bool Execute(bool excludeShared, int sortKind, const std::string& customOrder = {},
               bool descending = false);
  // The shared-server lists through the port (sort kinds 2 to 7 as for Execute, folder order
  // otherwise); nothing, and success, without a port.
  bool ServerExecute(bool rebuild, const std::string& sharedPath, int sortKind,
                     bool descending = false);
  const std::vector<TDataSentakuRec>& Rows() const { return rows_; }
  // Every child of the group, ordered by REC and folder (also attached to their parents).
  const std::vector<TDataListRec>& ChildRows() const { return children_; }

  // By keys (REC and ROWNO; ROWNO 0 a parent row) or by path (PASNAME, case-insensitive).
  bool GetDataListRecord(TDataListRec& rec, bool byPath, bool report = true);
  bool InsertDataListRecord(const TDataListRec& rec);
  bool UpdateDataListRecord(const TDataListRec& rec, bool report = true);
  bool DeleteDataListRecord(const TDataListRec& rec, bool report = true);
  // Standalone only (client/server: nothing, success).
  bool GetDataListChildRecord(TDataSentakuRec& parent, bool report = true);
  bool UpdateDataListChildRecord(const TDataListRec& child, bool report = true);
  // Updates the member's row, or inserts it (stored kind 0) when the group has none with its
  // REC and ROWNO: members rebuilt from a shared folder have lost their rows on the way.
  bool WriteDataListChildRecord(const TDataListRec& child, bool report = true);
  bool DeleteDataListChildRecord(const TDataListRec& rec, bool report = true);
  // Client/server: makes the REC above DataListCnt consecutive again (DataListCnt + 1, + 2 ...).
  bool RenumberDataList(bool report = true);

  // Highest REC of the group (and place) plus `increment`; -1 after a failure.
  int GetDataFolderName(int increment);
  // A row of the group (and place) has this folder (case-insensitive).
  bool IsDataPathToroku(const std::string& folder);
  // The shared folder behind a local working copy (standalone); the folder itself otherwise.
  bool ConvLocalPathToSharePath(const std::string& localFolder, std::string& shareFolder,
                                int& netDrive, int& kyoyuLock);
  // The list's folder for a record whose folder has no row of its own.
  bool GetLocalPathToData(const std::string& folder, TDataListRec& rec);
  int GetRecNoFromPath(const std::string& folder);
  // The list row behind a data folder the selection returned; false when none.
  bool GetFolderDataListRecord(const std::string& localFolder, TDataSentakuRec& rec);
  // List values from a data folder's information record.
  void SetRecordFromInfo(const TDataInfomationRec& info, TDataListRec& rec) const;

  // Working copies of a shared-server data set (standalone), for a record that names its shared
  // folder (PASNAME) and its working copy (LocalFolder), as GetFolderDataListRecord gives it.
  // Receiving refreshes the row (and a consolidated parent's members) from the shared folder's
  // information, takes the shared folder's claim (share_claim.h) and then the copy: 1 taken
  // (KYOYULOCK 1, the claim kept), 0 not taken (the shared area is unreachable or cannot be
  // written, or a copy failed; the shared share status is set free again), -1 refused (the
  // shared copy is damaged; another workstation holds the claim; or the share marks name
  // another holder: its files are then copied for reading). KYOYULOCK stays 0 on refusal.
  // Damaged and held copies are shown even when quiet; errors CopyFromShare raises when not
  // quiet pass to the caller.
  int ReceiveShareData(TDataSentakuRec& rec, bool quiet);
  // Gives the copy (and a consolidated parent's members) back while this workstation holds the
  // claim, and drops the claim once every copy landed: 1 given back (KYOYULOCK 0), 0 refused
  // (another workstation holds the claim) or the copy failed (KYOYULOCK and the share marks
  // stay as they were: still taken).
  int SendShareData(TDataSentakuRec& rec, bool quiet);

  // The folder naming: where a row's data set is opened. Corrects NETDRIVE to 0 for a row whose
  // folder is its own server folder.
  void SetLocalFolder(TDataListRec& rec) const;
  // "yyyy/mm/dd ～ yyyy/mm/dd" in the operator's date form; "" when both dates are unset.
  std::string PeriodText(const Date& start, const Date& end) const;

 private:
  bool UsesPlace() const { return dataPlace_ > 0; }
  std::string Filters(bool excludeShared) const;
  void BindFilters(fb::Statement& st) const;
  void ReadRows(const std::string& where, const std::string& order, bool excludeShared);
  void ReadChildren();
  void AttachChildren();
  void ReadRecord(const fb::Statement& st, TDataListRec& rec, bool child) const;
  void BindColumns(fb::Statement& st, const TDataListRec& rec) const;
  // A top-level row's key: its number in this operator group (and data place).
  void BindRowKey(fb::Statement& st, const TDataListRec& rec) const;
  // Writes the member row of `child` in the running transaction; false when there is none.
  bool UpdateChildRow(const TDataListRec& child);
  void DeleteChildren(const TDataListRec& rec);
  void RefreshFromShare(const TDataInfomationRec& info, TDataListRec& rec) const;
  bool RebuildSharedChildren(TDataSentakuRec& rec);
  void ReceiveMembers(TDataSentakuRec& rec);
  // The claim of a shared folder (share_claim.h), told to the user when not had.
  enum class TShareClaim { Taken, HeldElsewhere, Failed };
  TShareClaim ClaimForReceive(const std::string& sharedFolder);
  bool ClaimForGiveBack(const std::string& sharedFolder);
  void SendMembers(TDataSentakuRec& rec);
  void Renumber();
  int FolderRec(const std::string& folder);
  void Fail(const std::exception& error, const char* operation, const char* message) const;
  // Runs `work` in a transaction of the system database. A failure rolls back and is reported
  // with the operation's context and message (answering false), or raised when not `report`.
  bool InListTransaction(const char* operation, const char* message, bool report,
                         const std::function<void()>& work);

  TDM& dm_;
  int dataPlace_ = 0;
  TServerListPort* serverLists_ = nullptr;
  std::vector<TDataSentakuRec> rows_;
  std::vector<TDataListRec> children_;
};

// Before a data set goes back to the shared server: whether its user database and those of its
// members pass the damage check (quiet, not forced: it runs when the setting DataCheck asks).
// A damaged copy given back would replace the sound one there.
bool SoundForSending(TDM& dm, const TDataSentakuRec& rec);

// This workstation's name as the shared data's claims and the history give it: the terminal
// name of the settings, the computer's terminal name without one.
std::string WorkstationName(TDM& dm);

}  // namespace suirei::db
