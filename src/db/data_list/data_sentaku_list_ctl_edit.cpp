// Adding, changing and removing list rows and children, and the client/server renumbering.
#include <vector>

#include "db/data_list/data_list_columns.h"
#include "db/data_list/data_list_io.h"
#include "db/data_list/data_sentaku_list_ctl.h"
#include "db/fb/statement.h"
#include "db/fb/transaction_scope.h"
#include "db/module/data_module.h"

namespace suirei::db {
namespace {

// Every column a row update writes, from PASNAME to YOBI3. GASSAN is left out of a child's
// update: the child record carries the in-memory mark, not the stored kind.
std::string Assignments(bool child) {
  std::string sql =
      "PASNAME=:PASNAME,ENTTEXT=:ENTTEXT,SHOUGOU=:SHOUGOU,NETDRIVE=:NETDRIVE,DATATYPE=:DATATYPE,"
      "CODETYPE=:CODETYPE,NENDO=:NENDO,KISHU=:KISHU,KIMATU=:KIMATU,DATALOCK=:DATALOCK,"
      "KYOYULOCK=:KYOYULOCK,TANTOU=:TANTOU,VER_MAJOR=:VER_MAJOR,VER_MINOR1=:VER_MINOR1,"
      "VER_MINOR2=:VER_MINOR2,VER_TEXT=:VER_TEXT,UPDATE_LOCK=:UPDATE_LOCK,";
  // Without the GASSAN placeholder, a member's update leaves its stored kind as it was. A row that
  // WriteDataListChildRecord inserts therefore keeps the 0 its insert set.
  if (!child) sql += "GASSAN=:GASSAN,";
  return sql + "DATACODE=:DATACODE,DATA_STATUS=:DATA_STATUS,YOBI1=:YOBI1,YOBI2=:YOBI2,YOBI3=:YOBI3";
}

}  // namespace

// The key parameters are bound apart from these, by BindRowKey or by the caller for a member. That
// lets one binding serve the insert and both updates.
void TDataSentakuListCtl::BindColumns(fb::Statement& st, const TDataListRec& rec) const {
  // The stored kind of a member stays: its in-memory mark is never written.
  BindCommonListColumns(st, rec, true, !rec.IsChild());
  st.Set("NETDRIVE", rec.NETDRIVE);
  st.Set("KYOYULOCK", rec.KYOYULOCK);
}

// DATAPLACEREC is bound only under UsesPlace(), the same case in which the statements add the
// DATAPLACEREC column or condition.
void TDataSentakuListCtl::BindRowKey(fb::Statement& st, const TDataListRec& rec) const {
  st.Set("REC", rec.REC);
  st.Set("GROUPID", dm_.Sys().GroupId);
  if (UsesPlace()) st.Set("DATAPLACEREC", dataPlace_);
}

bool TDataSentakuListCtl::InsertDataListRecord(const TDataListRec& rec) {
  const std::string columns =
      "REC,GROUPID,PASNAME,ENTTEXT,SHOUGOU,NETDRIVE,DATATYPE,CODETYPE,NENDO,KISHU,KIMATU,"
      "DATALOCK,KYOYULOCK,TANTOU,VER_MAJOR,VER_MINOR1,VER_MINOR2,VER_TEXT,UPDATE_LOCK,GASSAN,"
      "DATACODE,DATA_STATUS,YOBI1,YOBI2,YOBI3";
  // Turns the column list into its parameter list by putting ":" before every name. For example,
  // "REC,GROUPID,PASNAME" becomes ":REC,:GROUPID,:PASNAME". Each comma is replaced by ",:" (two
  // characters), and `at += 2` steps past that pair so the search never finds the same comma
  // again: in ":REC,GROUPID" the comma at 4 is replaced and the next search starts at 6.
  std::string values = ":" + columns;
  for (std::size_t at = 0; (at = values.find(',', at)) != std::string::npos; at += 2)
    values.replace(at, 1, ",:");
  // DATALIST_EX carries DATAPLACEREC as an extra leading column, which BindRowKey binds only in
  // that case.
  const std::string sql = UsesPlace()
                              ? "INSERT INTO DATALIST_EX (DATAPLACEREC," + columns +
                                    ") VALUES (:DATAPLACEREC," + values + ")"
                              : "INSERT INTO DATALIST (" + columns + ") VALUES (" + values + ")";
  // Reporting is always on here, so an insert failure is reported and answered false, never
  // raised.
  return InListTransaction("InsertDataListRecord", "データリストの追加に失敗しました。", true, [&] {
    fb::Statement st(dm_.IBTransactionDEF, sql);
    BindColumns(st, rec);
    BindRowKey(st, rec);
    st.Execute();
  });
}

bool TDataSentakuListCtl::UpdateDataListRecord(const TDataListRec& rec, bool report) {
  // A row without a number or a folder answers false without touching the database or reporting
  // anything.
  if (rec.REC == 0 || IsBlank(rec.PASNAME)) return false;
  // Member records are written to CHILD_DATALIST through the member update, never to the top-level
  // table.
  if (rec.IsChild()) return UpdateDataListChildRecord(rec, report);
  return InListTransaction(
      "UpdateDataListRecord", "データリストの更新に失敗しました。", report, [&] {
        // REC numbers a row within its group only: the group keeps other groups' rows out.
        std::string sql = "UPDATE " + TableName() + " SET " + Assignments(false) +
                          " WHERE (REC=:REC) AND (GROUPID=:GROUPID)";
        if (UsesPlace()) sql += " AND (DATAPLACEREC=:DATAPLACEREC)";
        fb::Statement st(dm_.IBTransactionDEF, sql);
        BindColumns(st, rec);
        BindRowKey(st, rec);
        st.Execute();
        // An emptied row has no consolidated members left.
        if (rec.SHOUGOU.empty() && IsZeroDate(rec.KISHU) && IsZeroDate(rec.KIMATU)) {
          fb::Statement children(dm_.IBTransactionDEF,
                                 "DELETE FROM CHILD_DATALIST WHERE REC=:REC AND GROUPID=:GROUPID");
          children.Set("REC", rec.REC);
          children.Set("GROUPID", dm_.Sys().GroupId);
          children.Execute();
        }
        // UpdateServerDataListRecord throws on failure. Inside the transaction, that rolls back
        // the local update as well and goes to the report, or is raised when not `report`.
        if (rec.NETDRIVE == 1 && serverLists_ != nullptr)
          serverLists_->UpdateServerDataListRecord(rec);
      });
}

bool TDataSentakuListCtl::UpdateChildRow(const TDataListRec& child) {
  // The copy carries the member mark before binding. BindColumns decides by IsChild() whether the
  // stored kind is bound, and this statement has no GASSAN placeholder.
  TDataListRec marked = child;
  marked.GASSAN = kGassanChild;
  fb::Statement update(dm_.IBTransactionDEF,
                       "UPDATE CHILD_DATALIST SET " + Assignments(true) +
                           " WHERE REC=:REC AND ROWNO=:ROWNO AND GROUPID=:GROUPID");
  BindColumns(update, marked);
  update.Set("REC", child.REC);
  update.Set("ROWNO", child.ROWNO);
  update.Set("GROUPID", dm_.Sys().GroupId);
  update.Execute();
  // Zero affected rows means the group has no member row with this REC and ROWNO.
  // WriteDataListChildRecord takes that as its cue to insert one.
  return update.AffectedRows() != 0;
}

bool TDataSentakuListCtl::UpdateDataListChildRecord(const TDataListRec& child, bool report) {
  if (IsBlank(child.PASNAME)) return false;
  // The answer of UpdateChildRow is ignored here, so a member with no row still counts as success.
  return InListTransaction("UpdateDataListChildRecord", "(子)データリストの更新に失敗しました。",
                           report, [&] { UpdateChildRow(child); });
}

bool TDataSentakuListCtl::WriteDataListChildRecord(const TDataListRec& child, bool report) {
  if (IsBlank(child.PASNAME)) return false;
  return InListTransaction(
      "UpdateDataListChildRecord", "(子)データリストの更新に失敗しました。", report, [&] {
        // The failure context and message are those of UpdateDataListChildRecord, so a report
        // cannot tell the two operations apart.
        if (!UpdateChildRow(child)) {
          // The key first; the update that follows writes every other column.
          fb::Statement insert(dm_.IBTransactionDEF,
                               "INSERT INTO CHILD_DATALIST (REC,ROWNO,GROUPID,GASSAN) VALUES "
                               "(:REC,:ROWNO,:GROUPID,0)");
          insert.Set("REC", child.REC);
          insert.Set("ROWNO", child.ROWNO);
          insert.Set("GROUPID", dm_.Sys().GroupId);
          insert.Execute();
          // The second update now finds the freshly inserted key and writes every other column.
          // GASSAN stays at the inserted 0 because the member assignments leave it out.
          UpdateChildRow(child);
        }
      });
}

bool TDataSentakuListCtl::DeleteDataListRecord(const TDataListRec& rec, bool report) {
  if (IsBlank(rec.PASNAME)) return false;
  // In standalone operation a member is removed from CHILD_DATALIST only. In client/server
  // operation a member record falls through to the top-level delete by folder.
  if (NetMode == 0 && rec.IsChild()) return DeleteDataListChildRecord(rec, report);
  return InListTransaction(
      "DeleteDataListRecord", "データリストの削除に失敗しました。", report, [&] {
        // Rows up to the start-up's DataListCnt are the fixed rows of the list and stay.
        std::string sql = "DELETE FROM " + TableName() +
                          " WHERE (PASNAME=:PASNAME) AND (REC>:REC) AND (GROUPID=:GROUPID)";
        if (UsesPlace()) sql += " AND (DATAPLACEREC=:DATAPLACEREC)";
        fb::Statement st(dm_.IBTransactionDEF, sql);
        st.Set("PASNAME", rec.PASNAME);
        st.Set("REC", DataListCnt);
        st.Set("GROUPID", dm_.Sys().GroupId);
        if (UsesPlace()) st.Set("DATAPLACEREC", dataPlace_);
        st.Execute();
        // Standalone removes the parent's members; client/server closes the gap by renumbering.
        // Either way it happens in the same transaction as the delete.
        if (NetMode == 0) DeleteChildren(rec);
        if (NetMode != 0) Renumber();
      });
}

bool TDataSentakuListCtl::DeleteDataListChildRecord(const TDataListRec& rec, bool report) {
  // There are no member rows to remove in client/server operation, so it answers success without
  // touching the database.
  if (NetMode != 0) return true;
  if (IsBlank(rec.PASNAME)) return false;
  return InListTransaction("DeleteDataListChildRecord", "(子)データリストの削除に失敗しました。",
                           report, [&] { DeleteChildren(rec); });
}

void TDataSentakuListCtl::DeleteChildren(const TDataListRec& rec) {
  // A member record removes only its own row; a parent removes all members of its REC in the
  // group.
  const bool one = rec.IsChild();
  fb::Statement st(dm_.IBTransactionDEF,
                   one ? "DELETE FROM CHILD_DATALIST WHERE REC=:REC AND ROWNO=:ROWNO AND "
                         "GROUPID=:GROUPID"
                       : "DELETE FROM CHILD_DATALIST WHERE REC=:REC AND GROUPID=:GROUPID");
  st.Set("REC", rec.REC);
  if (one) st.Set("ROWNO", rec.ROWNO);
  st.Set("GROUPID", dm_.Sys().GroupId);
  st.Execute();
  // Shared-server members are cleaned up only for a row on the shared server (NETDRIVE 1), with a
  // port and a drive that the folder lies on.
  if (rec.NETDRIVE != 1 || serverLists_ == nullptr) return;
  const std::string drive = serverLists_->DriveLetter(rec.PASNAME);
  if (drive.empty()) return;
  // The members of a shared parent lie in sub-folders of its shared folder. STARTING WITH
  // keeps "%" and "_" of a folder name literal, as a LIKE pattern would not.
  fb::Statement server(dm_.IBTransactionDEF,
                       one ? "DELETE FROM CHILD_SERVERDATALIST WHERE GROUPID=:GROUPID AND "
                             "DRIVELETTER=:DRIVELETTER AND PASNAME=:PASNAME"
                           : "DELETE FROM CHILD_SERVERDATALIST WHERE GROUPID=:GROUPID AND "
                             "DRIVELETTER=:DRIVELETTER AND PASNAME STARTING WITH :PASNAME");
  server.Set("GROUPID", dm_.Sys().GroupId);
  server.Set("DRIVELETTER", drive);
  // The trailing "/" limits a parent's match to its sub-folders. For example, "/srv/a" searches
  // for "/srv/a/", which matches "/srv/a/x" but not "/srv/ab/x".
  server.Set("PASNAME", one ? rec.PASNAME : rec.PASNAME + "/");
  server.Execute();
}

// Runs inside the caller's transaction and starts none of its own.
void TDataSentakuListCtl::Renumber() {
  std::string place = UsesPlace() ? " AND (DATAPLACEREC=:DATAPLACEREC)" : "";
  std::vector<int> recs;
  {
    fb::Statement st(dm_.IBTransactionDEF, "SELECT REC FROM " + TableName() +
                                               " WHERE (REC>:REC) AND (GROUPID=:GROUPID)" + place +
                                               " ORDER BY REC");
    st.Set("REC", DataListCnt);
    st.Set("GROUPID", dm_.Sys().GroupId);
    if (UsesPlace()) st.Set("DATAPLACEREC", dataPlace_);
    st.Execute();
    while (st.Fetch()) recs.push_back(st.GetInt("REC"));
  }
  // Ascending: each new number is below the old one and already free.
  fb::Statement update(dm_.IBTransactionDEF, "UPDATE " + TableName() +
                                                 " SET REC=:NEWREC WHERE (REC=:OLDREC) AND "
                                                 "(GROUPID=:GROUPID)" +
                                                 place);
  // For example, with DataListCnt 120 and rows 121, 123 and 127: 121 is kept, 123 becomes 122 and
  // 127 becomes 123.
  int expected = DataListCnt;
  for (int rec : recs) {
    if (rec == ++expected) continue;
    update.Set("NEWREC", expected);
    update.Set("OLDREC", rec);
    update.Set("GROUPID", dm_.Sys().GroupId);
    if (UsesPlace()) update.Set("DATAPLACEREC", dataPlace_);
    update.Execute();
  }
}

bool TDataSentakuListCtl::RenumberDataList(bool report) {
  if (NetMode == 0) return true;
  // A failure is reported under the delete's context and message, since renumbering is also the
  // last step of a client/server delete.
  return InListTransaction("DeleteDataListRecord", "データリストの削除に失敗しました。", report,
                           [&] { Renumber(); });
}

}  // namespace suirei::db
