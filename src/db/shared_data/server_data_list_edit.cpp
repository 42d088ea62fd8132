// Upkeep of the shared-server lists: writing a data area's row or member row, removing member
// rows, and the name of the next numbered data area.
#include <algorithm>
#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

#include "core/paths.h"
#include "db/data_list/data_list_columns.h"
#include "db/data_list/data_list_io.h"
#include "db/fb/statement.h"
#include "db/fb/transaction_scope.h"
#include "db/module/data_module.h"
#include "db/shared_data/server_data_list.h"
#include "platform/network_drives.h"

namespace suirei::db {
namespace {

namespace fs = std::filesystem;


// Answers the folder above `folder`: "/mnt/share/sv0001" gives "/mnt/share", "/sv0001" gives "/",
// and a name without "/" gives "".
std::string ParentFolder(const std::string& folder) {
  const auto slash = folder.rfind('/');
  return slash == std::string::npos || slash == 0 ? folder.substr(0, slash == 0 ? 1 : 0)
                                                  : folder.substr(0, slash);
}

// The columns an update writes; the member's GASSAN is left out: the record carries the
// in-memory mark of a member, not the stored kind.
std::string Assignments(bool writeNames, bool child) {
  // The keys GROUPID, DRIVELETTER, REC and ROWNO are never in the SET list; they select the row in
  // WriteRow's WHERE.
  std::string sql =
      "PASNAME=:PASNAME,DATATYPE=:DATATYPE,CODETYPE=:CODETYPE,NENDO=:NENDO,KISHU=:KISHU,"
      "KIMATU=:KIMATU,DATALOCK=:DATALOCK,TANTOU=:TANTOU,VER_MAJOR=:VER_MAJOR,"
      "VER_MINOR1=:VER_MINOR1,VER_MINOR2=:VER_MINOR2,VER_TEXT=:VER_TEXT,UPDATE_LOCK=:UPDATE_LOCK,";
  if (!child) sql += "GASSAN=:GASSAN,";
  sql += "DATACODE=:DATACODE,DATA_STATUS=:DATA_STATUS,YOBI1=:YOBI1,YOBI2=:YOBI2,YOBI3=:YOBI3";
  if (writeNames) sql += ",ENTTEXT=:ENTTEXT,SHOUGOU=:SHOUGOU";
  return sql;
}

// The INSERT always lists names and GASSAN, which is why WriteRow binds every column for a new
// row.
std::string InsertStatement(bool child) {
  const std::string table = child ? "CHILD_SERVERDATALIST" : "SERVERDATALIST";
  const std::string keys = child ? "GROUPID,DRIVELETTER,REC,ROWNO," : "GROUPID,DRIVELETTER,REC,";
  const std::string columns =
      "ENTTEXT,SHOUGOU,PASNAME,DATATYPE,CODETYPE,NENDO,KISHU,KIMATU,DATALOCK,TANTOU,VER_MAJOR,"
      "VER_MINOR1,VER_MINOR2,VER_TEXT,UPDATE_LOCK,GASSAN,DATACODE,DATA_STATUS,YOBI1,YOBI2,YOBI3";
  std::string values = ":" + keys + columns;
  // Each "," becomes ",:", so ":GROUPID,DRIVELETTER" becomes ":GROUPID,:DRIVELETTER"; stepping two
  // places skips the inserted pair so no comma is found twice.
  for (std::size_t at = 0; (at = values.find(',', at)) != std::string::npos; at += 2)
    values.replace(at, 1, ",:");
  return "INSERT INTO " + table + " (" + keys + columns + ") VALUES (" + values + ")";
}

// The number of a numbered data area "<folder>/sv%.4d"; 0 for any other folder.
int AreaNumber(const std::string& path, const std::string& folder) {
  // Expects `path` to start with `folder` plus "/", which the STARTING WITH query ensures. With
  // folder "/mnt/share", "/mnt/share/sv0012" gives 12, while "sv12", "svbackup" or "sv0001/x" give
  // 0.
  const std::string_view name = std::string_view(path).substr(folder.size() + 1);
  if (name.size() != 6 || !name.starts_with("sv")) return 0;
  int number = 0;
  for (const char digit : name.substr(2)) {
    if (digit < '0' || digit > '9') return 0;
    number = number * 10 + (digit - '0');
  }
  return number;
}

}  // namespace

// With `report` off, Fail rethrows, so a failed write raises out of this seam.
void TServerDataList::UpdateServerDataListRecord(const TDataListRec& rec) {
  // The row was just refreshed from its folder's information file: its names are the folder's.
  UpdateServerDataListRecord(rec, true, false);
}

bool TServerDataList::UpdateServerDataListRecord(const TDataListRec& rec, bool writeNames,
                                                 bool report) {
  // Rows not on the shared server need no list row and count as success; members go to the child
  // table.
  if (rec.NETDRIVE != 1) return true;
  if (rec.IsChild()) return UpdateServerDataListChildRecord(rec, writeNames, report);
  try {
    const std::string drive = DriveLetter(rec.PASNAME);
    // A folder on no network drive has no key in these lists, so nothing is written.
    if (drive.empty()) return true;
    fb::TransactionScope scope(dm_.IBTransactionDEF);
    WriteRow(drive, rec, writeNames, false);
    scope.Commit();
    return true;
  } catch (const std::exception& e) {
    // Answers false after reporting, or rethrows when `report` is off.
    return Fail(e, "UpdateServerDataListRecord", "共有データリストの更新に失敗しました。", report);
  }
}

bool TServerDataList::UpdateServerDataListChildRecord(const TDataListRec& child, bool writeNames,
                                                      bool report) {
  if (child.NETDRIVE != 1) return true;
  try {
    const std::string drive = DriveLetter(child.PASNAME);
    if (drive.empty()) return true;
    fb::TransactionScope scope(dm_.IBTransactionDEF);
    WriteRow(drive, child, writeNames, true);
    scope.Commit();
    return true;
  } catch (const std::exception& e) {
    return Fail(e, "UpdateServerDataListChildRecord", "共有(子)データリストの更新に失敗しました。",
                report);
  }
}

void TServerDataList::WriteRow(const std::string& drive, const TDataListRec& rec, bool writeNames,
                               bool child) {
  // The find, the duplicate removal and the update or insert run in the caller's transaction, so
  // they commit or fail together.
  const std::string table = child ? "CHILD_SERVERDATALIST" : "SERVERDATALIST";
  const std::string where = " WHERE (GROUPID=:GROUPID) AND (DRIVELETTER=:DRIVELETTER)";
  const int group = dm_.Sys().GroupId;
  auto keyed = [&](fb::Statement& st) {
    st.Set("GROUPID", group);
    st.Set("DRIVELETTER", drive);
  };
  // The rows of this folder: one is the folder's own, several are duplicates to drop.
  std::vector<std::pair<int, int>> found;
  {
    // The row is found by folder within the group and drive, not by the record's REC, since the
    // record may come from a rebuilt list with REC 0.
    fb::Statement st(dm_.IBTransactionDEF, "SELECT REC" + std::string(child ? ",ROWNO" : "") +
                                               " FROM " + table + where +
                                               " AND (PASNAME=:PASNAME)");
    keyed(st);
    st.Set("PASNAME", rec.PASNAME);
    st.Execute();
    while (st.Fetch()) found.emplace_back(st.GetInt("REC"), child ? st.GetInt("ROWNO") : 0);
  }
  // After deleting several rows of one folder, the record is handled as new and gets a fresh REC
  // below.
  if (found.size() > 1) {
    fb::Statement st(dm_.IBTransactionDEF,
                     "DELETE FROM " + table + where + " AND (PASNAME=:PASNAME)");
    keyed(st);
    st.Set("PASNAME", rec.PASNAME);
    st.Execute();
    found.clear();
  }
  // A row for a folder that is gone would offer an area nobody can open.
  if (!fs::is_directory(rec.PASNAME)) return;
  // Exactly one row: it is updated in place, under its REC (and ROWNO for a member).
  if (found.size() == 1) {
    fb::Statement st(dm_.IBTransactionDEF,
                     "UPDATE " + table + " SET " + Assignments(writeNames, child) + where +
                         " AND (REC=:REC)" + (child ? " AND (ROWNO=:ROWNO)" : ""));
    keyed(st);
    // Passed writeNames and !child, the same choices that built the SET list above.
    BindCommonListColumns(st, rec, writeNames, !child);
    st.Set("REC", found.front().first);
    if (child) st.Set("ROWNO", found.front().second);
    st.Execute();
    return;
  }
  int newRec = 0;
  {
    // A member takes the REC of its parent folder's row; a data area takes one above the drive's
    // highest, e.g. rows up to REC 7 give 8.
    fb::Statement st(dm_.IBTransactionDEF,
                     child ? "SELECT REC FROM SERVERDATALIST" + where + " AND (PASNAME=:PASNAME)"
                           : "SELECT MAX(REC) AS RECMAX FROM SERVERDATALIST" + where);
    keyed(st);
    if (child) st.Set("PASNAME", ParentFolder(rec.PASNAME));
    st.Execute();
    const bool any = st.Fetch();
    // A member belongs under its area's row: without one it has no REC to go by.
    if (child && !any) return;
    // When several rows share the parent folder, the first one fetched gives the REC.
    newRec = child ? st.GetInt("REC") : (any ? st.GetInt("RECMAX") : 0) + 1;
    // The query is closed before the insert statement is created on the same transaction.
    st.Close();
  }
  fb::Statement st(dm_.IBTransactionDEF, InsertStatement(child));
  keyed(st);
  BindCommonListColumns(st, rec, true, true);
  st.Set("REC", newRec);
  // A member keeps the ROWNO its record carries, as numbered when the folder was listed.
  if (child) st.Set("ROWNO", rec.ROWNO);
  st.Execute();
}

bool TServerDataList::DeleteServerDataListChildRecord(const TDataListRec& rec, bool report) {
  // Blank folders and rows not on the shared server are skipped as success.
  if (rec.NETDRIVE != 1 || IsBlank(rec.PASNAME)) return true;
  try {
    const std::string drive = DriveLetter(rec.PASNAME);
    if (drive.empty()) return true;
    fb::TransactionScope scope(dm_.IBTransactionDEF);
    // A member deletes its own row by REC and ROWNO; a parent deletes every member row under its
    // REC. The REC comes from the record, not from a lookup.
    const bool one = rec.IsChild();
    fb::Statement st(dm_.IBTransactionDEF,
                     std::string("DELETE FROM CHILD_SERVERDATALIST WHERE GROUPID=:GROUPID AND "
                                 "DRIVELETTER=:DRIVELETTER AND REC=:REC") +
                         (one ? " AND ROWNO=:ROWNO" : ""));
    st.Set("GROUPID", dm_.Sys().GroupId);
    st.Set("DRIVELETTER", drive);
    st.Set("REC", rec.REC);
    if (one) st.Set("ROWNO", rec.ROWNO);
    st.Execute();
    scope.Commit();
    return true;
  } catch (const std::exception& e) {
    return Fail(e, "DeleteServerDataListChildRecord", "共有(子)データリストの削除に失敗しました。",
                report);
  }
}

std::string TServerDataList::GetServerFolderName(const std::string& sharedPath, int increment) {
  int highest = 0;
  try {
    const std::string drive = DriveLetter(sharedPath);
    if (drive.empty()) return platform::ServerFolderName(1);
    // Trims trailing slashes the same way as TrimmedFolder, so the prefix matches stored PASNAME
    // values.
    std::string folder = ToNativeSeparators(sharedPath);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    fb::TransactionScope scope(dm_.IBTransactionDEF);
    // The highest of the areas' numbers, not the last of their names: an area named
    // "svbackup" sorts above "sv0007" and would give a number that is already taken.
    fb::Statement st(dm_.IBTransactionDEF,
                     "SELECT PASNAME FROM SERVERDATALIST WHERE (GROUPID=:GROUPID) AND "
                     "(DRIVELETTER=:DRIVELETTER) AND (PASNAME STARTING WITH :PASNAME)");
    st.Set("GROUPID", dm_.Sys().GroupId);
    st.Set("DRIVELETTER", drive);
    // The "/sv" prefix narrows the rows; AreaNumber then drops names that are not "sv" and four
    // digits.
    st.Set("PASNAME", folder + "/sv");
    st.Execute();
    while (st.Fetch()) highest = std::max(highest, AreaNumber(st.GetString("PASNAME"), folder));
    scope.Commit();
  } catch (const std::exception&) {
    // Any failure, including a lost connection, falls back to number 1.
    return platform::ServerFolderName(1);
  }
  return platform::ServerFolderName(highest + increment);
}

}  // namespace suirei::db
