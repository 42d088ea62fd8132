#pragma once
// The shared-server lists of a standalone installation: SERVERDATALIST keeps one row per
// numbered data area ("sv0001" ...) of a network drive's shared data area, CHILD_SERVERDATALIST
// the members of a consolidated area (its subfolders). Rows are keyed by the office group, the
// drive's letter (platform DriveLetterOf: the drive the folder lies on) and REC; a row's
// PASNAME is the full folder with "/" separators.
//
// Every operation runs in IBTransactionDEF under the transaction rule (start only when
// inactive, end only what it started). Failures go to ErrFbAccess with the operation's context
// ("TDataSentakuListCtl.ServerExecute" ...) and message and roll back what the operation
// started; with `report` off they are raised instead. Folders that lie on no network drive
// have no place in these lists: the upkeep leaves them alone.
//
// Folder names are bound as parameters everywhere; a folder prefix is matched with STARTING
// WITH, which keeps "%" and "_" of a folder name literal.

#include <string>
#include <vector>

#include "db/data_list/data_list_rec.h"
#include "db/data_list/data_sentaku_list_ctl.h"

namespace suirei::db {

class TDM;

class TServerDataList : public TServerListPort {
 public:
  // `list` gives the period texts of the rows in the operator's date form.
  TServerDataList(TDM& dm, const TDataSentakuListCtl& list) : dm_(dm), list_(list) {}

  // Loading (rebuild off): the rows of the drive `sharedPath` lies on, for the sort kinds 2, 3,
  // 4, 6 and 7 the named rows in the kind's order followed by the unnamed and placeholder rows
  // by folder, for kind 5 all rows by folder (descending with `descending`), otherwise all
  // rows by folder; each row with its children by folder, and every child in `children`.
  // Rebuilding (rebuild on): deletes the drive's rows of both lists, then gives one "空き領域"
  // row per subfolder of `sharedPath` in listing order with a child per subfolder of its own
  // (ROWNO its listing position from 1), REC 0 throughout: the caller fills them from the
  // folders' information files and writes them with UpdateServerDataListRecord. A shared path
  // on no network drive, or one that cannot be listed, fails and leaves the lists as they were.
  bool ServerExecute(bool rebuild, const std::string& sharedPath, int sortKind, bool descending,
                     std::vector<TDataSentakuRec>& rows,
                     std::vector<TDataListRec>& children) override;

  // For a row with NETDRIVE 1 (a child record goes to the child update): finds the list row of
  // its folder (several rows of one folder are all deleted, the record then counts as new),
  // and only while the folder exists updates it (ENTTEXT and SHOUGOU only with `writeNames`)
  // or inserts it, names included, under the drive's highest REC + 1.
  bool UpdateServerDataListRecord(const TDataListRec& rec, bool writeNames, bool report);
  // The same for a member; a new member is inserted with its ROWNO under the REC of the row
  // of its parent folder, and only when that row exists.
  bool UpdateServerDataListChildRecord(const TDataListRec& child, bool writeNames, bool report);
  // For NETDRIVE 1 and a folder: a child record deletes its own member row, a parent record
  // the member rows under its REC.
  bool DeleteServerDataListChildRecord(const TDataListRec& rec, bool report);
  // "sv%.4d" numbered `increment` above the highest numbered data area ("sv" and four digits;
  // other folder names do not count) the lists hold under `sharedPath`; "sv0001" on any
  // failure.
  std::string GetServerFolderName(const std::string& sharedPath, int increment);

  // The list control's seam: a changed row of the data list (names written, errors raised).
  void UpdateServerDataListRecord(const TDataListRec& rec) override;
  std::string DriveLetter(const std::string& sharedFolder) override;

 private:
  void Load(const std::string& drive, int sortKind, bool descending,
            std::vector<TDataSentakuRec>& rows, std::vector<TDataListRec>& children) const;
  void ReadRows(const std::string& drive, const std::string& where, const std::string& order,
                std::vector<TDataSentakuRec>& rows) const;
  void Rebuild(const std::string& drive, const std::string& sharedPath,
               std::vector<TDataSentakuRec>& rows, std::vector<TDataListRec>& children);
  void ReadRecord(const fb::Statement& st, TDataListRec& rec, bool child) const;
  void WriteRow(const std::string& drive, const TDataListRec& rec, bool writeNames, bool child);
  bool Fail(const std::exception& error, const char* operation, const char* message,
            bool report) const;

  TDM& dm_;
  const TDataSentakuListCtl& list_;
};

}  // namespace suirei::db
