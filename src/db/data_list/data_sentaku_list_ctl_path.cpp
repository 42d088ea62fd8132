// Data folders and list rows: the highest row number, registered folders, the shared folder
// behind a working copy, the list keys of a folder, and list values from information records.
#include <charconv>

#include "core/paths.h"
#include "db/data_list/data_infomation.h"
#include "db/data_list/data_list_columns.h"
#include "db/data_list/data_sentaku_list_ctl.h"
#include "db/fb/statement.h"
#include "db/fb/transaction_scope.h"
#include "db/module/data_module.h"
#include "platform/network_file_system.h"

namespace suirei::db {
namespace {

// The whole text must be a decimal number: "125" gives 125, while "", "12a" or a value out of int
// range give 0. A leading minus is accepted.
int NumberOf(const std::string& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

// Whether a parent or member row of the group has the folder (case-insensitive), in the running
// transaction of the system database.
bool RowHoldsFolder(TDM& dm, const std::string& folder) {
  // UNION drops duplicate rows, so when both counts are equal only one row comes back. The loop
  // therefore checks every fetched row. Only DATALIST and CHILD_DATALIST are consulted, without a
  // data place.
  fb::Statement count(dm.IBTransactionDEF,
                      "SELECT COUNT(REC) AS RECCNT FROM DATALIST WHERE (GROUPID=:GROUPID1) AND "
                      "(UPPER(PASNAME)=:PASNAME1) UNION SELECT COUNT(REC) AS RECCNT FROM "
                      "CHILD_DATALIST WHERE (GROUPID=:GROUPID2) AND (UPPER(PASNAME)=:PASNAME2)");
  // Each half of the union has its own pair of parameter names, both bound with the same group and
  // upper-cased folder.
  for (const char* suffix : {"1", "2"}) {
    count.Set(std::string("GROUPID") + suffix, dm.Sys().GroupId);
    count.Set(std::string("PASNAME") + suffix, UpperAscii(folder));
  }
  count.Execute();
  bool held = false;
  while (count.Fetch()) held = held || count.GetInt64("RECCNT") > 0;
  return held;
}

}  // namespace

// Answers the highest REC plus `increment`; a group with no rows answers `increment` itself. For
// example, a highest REC of 125 with increment 1 gives 126.
int TDataSentakuListCtl::GetDataFolderName(int increment) {
  std::string sql = "SELECT MAX(REC) AS MAXREC FROM " + TableName() + " WHERE (GROUPID=:GROUPID)";
  if (UsesPlace()) sql += " AND (DATAPLACEREC=:DATAPLACEREC)";
  try {
    fb::TransactionScope scope(dm_.IBTransactionDEF);
    fb::Statement st(dm_.IBTransactionDEF, sql);
    st.Set("GROUPID", dm_.Sys().GroupId);
    if (UsesPlace()) st.Set("DATAPLACEREC", dataPlace_);
    st.Execute();
    int highest = 0;
    if (st.Fetch()) {
      highest = st.GetInt("MAXREC");  // NULL (no row) reads as 0
      st.Close();
    }
    scope.Commit();
    return highest + increment;
  } catch (const std::exception& e) {
    Fail(e, "GetDataFolderName", "最大のレコー番号の取得に失敗しました。");
    return -1;
  }
}

bool TDataSentakuListCtl::IsDataPathToroku(const std::string& folder) {
  std::string sql = "SELECT COUNT(REC) AS RECCNT FROM " + TableName() +
                    " WHERE (GROUPID=:GROUPID) AND (UPPER(PASNAME)=:PASNAME)";
  if (UsesPlace()) sql += " AND (DATAPLACEREC=:DATAPLACEREC)";
  try {
    fb::TransactionScope scope(dm_.IBTransactionDEF);
    fb::Statement st(dm_.IBTransactionDEF, sql);
    st.Set("GROUPID", dm_.Sys().GroupId);
    // The folder is normalised to the platform's separators and upper-cased, to match
    // UPPER(PASNAME).
    st.Set("PASNAME", UpperAscii(ToNativeSeparators(folder)));
    if (UsesPlace()) st.Set("DATAPLACEREC", dataPlace_);
    st.Execute();
    bool registered = false;
    if (st.Fetch()) {
      registered = st.GetInt64("RECCNT") > 0;
      st.Close();
    }
    scope.Commit();
    return registered;
  } catch (const std::exception& e) {
    Fail(e, "IsDataPathToroku", "データリストの登録チェックに失敗しました。");
    // A failed check reads as "not registered" after the report.
    return false;
  }
}

bool TDataSentakuListCtl::ConvLocalPathToSharePath(const std::string& localFolder,
                                                   std::string& shareFolder, int& netDrive,
                                                   int& kyoyuLock) {
  // This platform has no separate network form of a path: a mounted share is a folder.
  const std::string folder = ToNativeSeparators(localFolder);
  shareFolder = folder;
  netDrive = 0;
  kyoyuLock = 0;
  // In client/server operation the folder is answered unchanged, with NETDRIVE and KYOYULOCK 0.
  if (NetMode != 0) return true;
  try {
    fb::TransactionScope scope(dm_.IBTransactionDEF);
    // Only a folder with no list row of its own, and not on a network file system, is looked up as
    // a working copy through its list key.
    if (!RowHoldsFolder(dm_, folder) && !platform::OnNetworkFileSystem(folder)) {
      const TDataListKey key = dm_.GetDataListKey(folder);
      // REC numbers a row within its group only.
      fb::Statement row(dm_.IBTransactionDEF,
                        "SELECT REC,PASNAME,NETDRIVE,KYOYULOCK FROM DATALIST WHERE REC=:REC AND "
                        "GROUPID=:GROUPID");
      row.Set("REC", key.REC);
      row.Set("GROUPID", dm_.Sys().GroupId);
      row.Execute();
      // With no key or no row, the outputs keep the folder itself and 0 for NETDRIVE and
      // KYOYULOCK.
      if (key.REC > 0 && row.Fetch()) {
        shareFolder = ToNativeSeparators(row.GetString("PASNAME"));
        // A member's copy maps to the parent's shared folder plus the copy's own last folder name.
        if (key.ROWNO > 0) shareFolder += "/" + LastComponent(folder);
        netDrive = row.GetInt("NETDRIVE");
        kyoyuLock = row.GetInt("KYOYULOCK");
        row.Close();
      }
    }
    scope.Commit();
    return true;
  } catch (const std::exception& e) {
    Fail(e, "ConvLocalPathToSharePath", "");
    return false;
  }
}

bool TDataSentakuListCtl::GetLocalPathToData(const std::string& folder, TDataListRec& rec) {
  const std::string path = ToNativeSeparators(folder);
  try {
    fb::TransactionScope scope(dm_.IBTransactionDEF);
    // A folder that already has a row of its own is left as the record gives it.
    if (!RowHoldsFolder(dm_, path)) {
      const std::string last = LastComponent(path);
      if (!rec.IsChild()) {
        fb::Statement row(dm_.IBTransactionDEF,
                          "SELECT REC,PASNAME,NETDRIVE FROM DATALIST WHERE REC=:REC AND "
                          "GROUPID=:GROUPID");
        // A parent's working folder is named by its REC. For example, a folder ending in "125"
        // selects row 125, and a non-numeric name selects REC 0.
        row.Set("REC", NumberOf(last));
        row.Set("GROUPID", dm_.Sys().GroupId);
        row.Execute();
        if (row.Fetch()) {
          rec.REC = row.GetInt("REC");
          rec.PASNAME = ToNativeSeparators(row.GetString("PASNAME"));
          rec.NETDRIVE = row.GetInt("NETDRIVE");
          row.Close();
        }
      } else {
        fb::Statement rows(dm_.IBTransactionDEF,
                           "SELECT PASNAME FROM CHILD_DATALIST WHERE REC=:REC AND "
                           "GROUPID=:GROUPID ORDER BY ROWNO");
        rows.Set("REC", rec.REC);
        rows.Set("GROUPID", dm_.Sys().GroupId);
        rows.Execute();
        // When several member folders end in the same name, the last one by ROWNO wins. When none
        // does, PASNAME stays as given.
        while (rows.Fetch()) {
          const std::string candidate = ToNativeSeparators(rows.GetString("PASNAME"));
          if (LastComponent(candidate) == last) rec.PASNAME = candidate;
        }
      }
      // SetLocalFolder runs whether or not a row was found.
      SetLocalFolder(rec);
    }
    scope.Commit();
    return true;
  } catch (const std::exception& e) {
    Fail(e, "GetLocalPathToData", "");
    return false;
  }
}

int TDataSentakuListCtl::GetRecNoFromPath(const std::string& folder) {
  // An empty folder, or one of spaces and tabs only, answers 0 without a lookup.
  if (folder.find_first_not_of(" \t") == std::string::npos) return 0;
  if (NetMode == 0) return dm_.GetDataListKey(ToNativeSeparators(folder)).REC;
  TDataListRec rec;
  rec.PASNAME = folder;
  // In client/server operation the folder is matched through GetDataListRecord by path. A miss or
  // a failure (reported) answers 0.
  return GetDataListRecord(rec, true) ? rec.REC : 0;
}

// The folder is compared exactly, case included, unlike IsDataPathToroku. Errors are not caught
// here and reach the caller. It answers the first matching REC, or 0.
int TDataSentakuListCtl::FolderRec(const std::string& folder) {
  std::string sql = "SELECT REC FROM " + TableName() + " WHERE (PASNAME=:PASNAME)";
  if (UsesPlace()) sql += " AND (DATAPLACEREC=:DATAPLACEREC)";
  sql += " AND (GROUPID=:GROUPID)";
  fb::TransactionScope scope(dm_.IBTransactionDEF);
  fb::Statement st(dm_.IBTransactionDEF, sql);
  st.Set("PASNAME", folder);
  st.Set("GROUPID", dm_.Sys().GroupId);
  if (UsesPlace()) st.Set("DATAPLACEREC", dataPlace_);
  st.Execute();
  int rec = 0;
  if (st.Fetch()) {
    rec = st.GetInt("REC");
    st.Close();
  }
  scope.Commit();
  return rec;
}

bool TDataSentakuListCtl::GetFolderDataListRecord(const std::string& localFolder,
                                                  TDataSentakuRec& rec) {
  // The record is reset first, so every false answer leaves an empty record.
  rec = TDataSentakuRec{};
  rec.LocalFolder = ToNativeSeparators(localFolder);
  if (!ConvLocalPathToSharePath(rec.LocalFolder, rec.PASNAME, rec.NETDRIVE, rec.KYOYULOCK))
    return false;
  try {
    // Standalone tries the working copy's key first. Client/server, or a key of 0, falls back to
    // the shared folder's row.
    rec.REC = NetMode == 0 ? dm_.GetDataListKey(rec.LocalFolder).REC : 0;
    if (rec.REC == 0) rec.REC = FolderRec(rec.PASNAME);
    if (rec.REC <= 0) {
      rec = TDataSentakuRec{};
      return false;
    }
    // With reporting off, a database error is raised and caught below, which empties the record.
    if (!GetDataListRecord(rec, false, false)) {
      rec = TDataSentakuRec{};
      return false;
    }
    // The members are loaded on a best-effort basis: a failure still answers true with the parent
    // row.
    GetDataListChildRecord(rec, false);
    return true;
  } catch (const std::exception&) {
    rec = TDataSentakuRec{};
    return false;
  }
}

void TDataSentakuListCtl::SetRecordFromInfo(const TDataInfomationRec& info,
                                            TDataListRec& rec) const {
  // The list's own entry name is kept aside so that it can win back over the file's name below.
  const std::string listName = rec.ENTTEXT;
  rec.DATACODE = info.CODE;
  rec.ENTTEXT = info.DATALISTNAME;
  rec.SHOUGOU = info.SHOUGOU;
  rec.NENDO = info.NENDO;
  rec.KISHU = ParseSlashDate(info.KISHU);
  rec.KIMATU = ParseSlashDate(info.KIMATU);
  rec.PeriodText = PeriodText(rec.KISHU, rec.KIMATU);
  rec.DATATYPE = info.DATAKBN;
  rec.CODETYPE = info.CODEKBN;
  rec.TANTOU = info.TANTO;
  rec.VER_MAJOR = info.VerMajor;
  rec.VER_MINOR1 = info.VerMinor1;
  rec.VER_MINOR2 = info.VerMinor2;
  rec.VER_TEXT = info.VERSION2;
  rec.UPDATE_LOCK = info.UPDATE_LOCK;
  rec.DATALOCK = 0;
  if (rec.ROWNO > 0) rec.GASSAN = kGassanChild;
  // For example, GroupId 3 gives a base of 30000, and OPCODE 30012 gives DATALOCK 12. GroupId 0
  // keeps OPCODE as it is.
  const int groupBase = dm_.Sys().GroupId * 10000;
  if (info.STATUS == kStatusDataLock && info.OPCODE != 0)
    rec.DATALOCK = groupBase != 0 ? info.OPCODE % groupBase : info.OPCODE;
  // KYOYULOCK is only raised to 1 here, never cleared.
  if (info.SHARE_STATUS == 2 && info.SHARE_OPCODE == dm_.Sys().OpCode) rec.KYOYULOCK = 1;
  // The file's entry name wins only over an empty name or a placeholder of a server row.
  const bool serverRow = ServerList || rec.NETDRIVE == 1;
  if (!listName.empty() && !(serverRow && IsPlaceholderName(listName)))
    rec.ENTTEXT = listName;
  rec.DisplayName = rec.ENTTEXT;
}

}  // namespace suirei::db
