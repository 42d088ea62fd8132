// Loading the shared-server lists, rebuilding them from the folders of a shared path, and the
// drive letter that keys them.
#include "db/shared_data/server_data_list.h"

#include <map>
#include <stdexcept>

#include "core/paths.h"
#include "db/data_list/data_list_io.h"
#include "db/errors/err_fb_access.h"
#include "db/fb/statement.h"
#include "db/fb/transaction_scope.h"
#include "db/module/data_module.h"
#include "platform/folder_listing.h"
#include "platform/network_drives.h"

namespace suirei::db {
namespace {

// Both kinds of read share this column list and its group/drive filter; ReadRows appends the named
// or unnamed condition and the order.
constexpr const char* kServerColumns =
    "SELECT REC,ENTTEXT,SHOUGOU,PASNAME,DATATYPE,CODETYPE,NENDO,KISHU,KIMATU,DATALOCK,TANTOU,"
    "VER_MAJOR,VER_MINOR1,VER_MINOR2,VER_TEXT,UPDATE_LOCK,GASSAN,DATACODE,DATA_STATUS,YOBI1,"
    "YOBI2,YOBI3 FROM SERVERDATALIST WHERE (DRIVELETTER=:DRIVELETTER) AND (GROUPID=:GROUPID)";

// The placeholders are bound like any other value.
constexpr const char* kNamed = " AND (ENTTEXT<>'' AND ENTTEXT<>:FREENAME AND ENTTEXT<>:NEWNAME)";
// The complement of kNamed for non-null ENTTEXT: rows left empty or carrying the free or new-area
// name. Reading both sets covers each such row once.
constexpr const char* kUnnamed = " AND (ENTTEXT='' OR ENTTEXT=:FREENAME OR ENTTEXT=:NEWNAME)";

// For these sort kinds the named rows come first in the kind's order and the unnamed ones follow
// by folder; every other kind reads all rows in one query.
bool NamedFirst(int sortKind) {
  return sortKind == 2 || sortKind == 3 || sortKind == 4 || sortKind == 6 || sortKind == 7;
}

// Each order ends with PASNAME or REC so that rows with equal keys keep a fixed order. Kind 7,
// like any unlisted kind, falls to the data-code order; kind 3 descending gives "ORDER BY NENDO
// DESC,PASNAME DESC".
std::string NamedOrder(int sortKind, bool descending) {
  switch (sortKind) {
    case 2:
      return descending ? "ORDER BY ENTTEXT DESC,PASNAME DESC" : "ORDER BY ENTTEXT,PASNAME";
    case 3:
      return descending ? "ORDER BY NENDO DESC,PASNAME DESC" : "ORDER BY NENDO,PASNAME";
    case 4:
      return descending ? "ORDER BY KISHU DESC,PASNAME DESC" : "ORDER BY KISHU,PASNAME";
    case 6:
      return descending ? "ORDER BY VER_MAJOR DESC,VER_MINOR1 DESC,VER_MINOR2 DESC,REC DESC"
                        : "ORDER BY VER_MAJOR,VER_MINOR1,VER_MINOR2,REC";
    default:
      return descending ? "ORDER BY DATACODE DESC,REC DESC" : "ORDER BY DATACODE,REC";
  }
}

// Trailing slashes are dropped but a lone "/" is kept, so "/mnt/share//" and "/mnt/share" key the
// same folder.
std::string TrimmedFolder(const std::string& path) {
  std::string folder = ToNativeSeparators(path);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// A data area that holds nothing known yet.
TDataListRec Placeholder(const std::string& folder) {
  // A bare row made from the folder alone; CompareWithFolders fills its names and period from the
  // folder's information file.
  TDataListRec rec;
  rec.ENTTEXT = kFreeAreaName;
  rec.DisplayName = kFreeAreaName;
  rec.PeriodText = "～";
  rec.NETDRIVE = 1;
  rec.PASNAME = folder;
  return rec;
}

}  // namespace

// An empty string means the folder lies on no network drive; every caller treats that as "leave
// the lists alone".
std::string TServerDataList::DriveLetter(const std::string& sharedFolder) {
  const auto letter = platform::DriveLetterOf(TrimmedFolder(sharedFolder));
  return letter ? std::string(1, *letter) : std::string();
}

// The bare `throw;` rethrows the exception being handled, so this must only be called inside a
// catch block. With `report` on, the failure goes to ReportFailure under "TDataSentakuListCtl."
// plus the operation, and false is answered.
bool TServerDataList::Fail(const std::exception& error, const char* operation, const char* message,
                           bool report) const {
  if (!report) throw;
  ReportFailure(dm_, error, std::string("TDataSentakuListCtl.") + operation, message);
  return false;
}

bool TServerDataList::ServerExecute(bool rebuild, const std::string& sharedPath, int sortKind,
                                    bool descending, std::vector<TDataSentakuRec>& rows,
                                    std::vector<TDataListRec>& children) {
  // Both outputs are emptied at the start and again on failure, so a caller never sees a partial
  // list.
  rows.clear();
  children.clear();
  try {
    const std::string drive = DriveLetter(sharedPath);
    // Without a letter the lists have no key for this folder; rebuilding would lose track.
    if (drive.empty())
      throw std::runtime_error("「" + sharedPath + "」はネットワークドライブ上にありません。");
    // The rebuild's deletions and the reads run in one scope; an exception before Commit leaves
    // the transaction to the scope, which is how a failed folder listing keeps the old rows.
    fb::TransactionScope scope(dm_.IBTransactionDEF);
    if (rebuild)
      Rebuild(drive, TrimmedFolder(sharedPath), rows, children);
    else
      Load(drive, sortKind, descending, rows, children);
    scope.Commit();
    return true;
  } catch (const std::exception& e) {
    rows.clear();
    children.clear();
    // `report` is always on here, so ServerExecute answers false instead of throwing.
    return Fail(e, "ServerExecute", "共有データリストの取得に失敗しました。", true);
  }
}

// The record is reset first so no field from an earlier use carries over; ROWNO exists only in the
// child table.
void TServerDataList::ReadRecord(const fb::Statement& st, TDataListRec& rec, bool child) const {
  rec = TDataListRec{};
  rec.REC = st.GetInt("REC");
  rec.ROWNO = child ? st.GetInt("ROWNO") : 0;
  // The group comes from the logged-on session, which the query already filtered on.
  rec.GROUPID = dm_.Sys().GroupId;
  ReadCommonListColumns(st, rec, child);
  rec.PeriodText = list_.PeriodText(rec.KISHU, rec.KIMATU);
  rec.NETDRIVE = 1;  // every area lies on the shared server
}

void TServerDataList::ReadRows(const std::string& drive, const std::string& where,
                               const std::string& order, std::vector<TDataSentakuRec>& rows) const {
  // The where text starts with a space, and the order is separated by one, so an empty `where`
  // still gives valid SQL.
  fb::Statement st(dm_.IBTransactionDEF, std::string(kServerColumns) + where + " " + order);
  st.Set("DRIVELETTER", drive);
  st.Set("GROUPID", dm_.Sys().GroupId);
  // FREENAME and NEWNAME occur only in the named/unnamed conditions, so they are bound only when
  // one of them was appended.
  if (!where.empty()) {
    st.Set("FREENAME", kFreeAreaName);
    st.Set("NEWNAME", kNewAreaName);
  }
  st.Execute();
  // Rows are appended in fetch order, so two calls place the named block before the unnamed block.
  while (st.Fetch()) {
    rows.emplace_back();
    ReadRecord(st, rows.back(), false);
  }
}

void TServerDataList::Load(const std::string& drive, int sortKind, bool descending,
                           std::vector<TDataSentakuRec>& rows,
                           std::vector<TDataListRec>& children) const {
  if (NamedFirst(sortKind)) {
    ReadRows(drive, kNamed, NamedOrder(sortKind, descending), rows);
    ReadRows(drive, kUnnamed, "ORDER BY PASNAME", rows);
  } else {
    // Kind 5 is the only single-query order that honours `descending`.
    ReadRows(drive, "", sortKind == 5 && descending ? "ORDER BY PASNAME DESC" : "ORDER BY PASNAME",
             rows);
  }
  fb::Statement st(dm_.IBTransactionDEF,
                   "SELECT * FROM CHILD_SERVERDATALIST WHERE (DRIVELETTER=:DRIVELETTER) AND "
                   "(GROUPID=:GROUPID) ORDER BY REC,PASNAME");
  st.Set("DRIVELETTER", drive);
  st.Set("GROUPID", dm_.Sys().GroupId);
  st.Execute();
  // Maps each REC to its row. The pointers stay valid because `rows` is not resized again in this
  // call; with duplicate RECs the last row wins.
  std::map<int, TDataSentakuRec*> byRec;
  for (TDataSentakuRec& row : rows) byRec[row.REC] = &row;
  while (st.Fetch()) {
    children.emplace_back();
    ReadRecord(st, children.back(), true);
    // Each child is copied both into the flat `children` list and under its parent row; a child
    // whose REC has no row stays only in `children`.
    if (auto parent = byRec.find(children.back().REC); parent != byRec.end()) {
      parent->second->Children.push_back(children.back());
      ++parent->second->ChildCount;
    }
  }
}

void TServerDataList::Rebuild(const std::string& drive, const std::string& sharedPath,
                              std::vector<TDataSentakuRec>& rows,
                              std::vector<TDataListRec>& children) {
  // Both tables are emptied for this group and drive before the folders are listed;
  // ServerExecute's scope undoes this if listing throws.
  for (const char* table : {"SERVERDATALIST", "CHILD_SERVERDATALIST"}) {
    fb::Statement st(dm_.IBTransactionDEF, std::string("DELETE FROM ") + table +
                                               " WHERE (GROUPID=:GROUPID) AND "
                                               "(DRIVELETTER=:DRIVELETTER)");
    st.Set("GROUPID", dm_.Sys().GroupId);
    st.Set("DRIVELETTER", drive);
    st.Execute();
  }
  // A listing that fails leaves the lists as they were: the scope rolls the deletion back.
  for (const std::string& name : platform::ListSubfolders(sharedPath)) {
    TDataSentakuRec row;
    // Assigns only the TDataListRec part of the row; Children and ChildCount are filled below.
    static_cast<TDataListRec&>(row) = Placeholder(sharedPath + "/" + name);
    int position = 0;
    for (const std::string& member : platform::ListSubfolders(row.PASNAME)) {
      TDataListRec child = Placeholder(row.PASNAME + "/" + member);
      // Members are numbered from 1 in listing order: the third subfolder gets ROWNO 3.
      child.ROWNO = ++position;
      child.GASSAN = kGassanChild;
      row.Children.push_back(child);
      children.push_back(child);
    }
    // ChildCount equals the number of members found.
    row.ChildCount = position;
    rows.push_back(std::move(row));
  }
}

}  // namespace suirei::db
