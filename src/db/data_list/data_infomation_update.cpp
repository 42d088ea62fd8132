// The information operations that go to the data set's user database: refreshing the file,
// writing the entry name and lock back, and the operator's right to use the data set.
#include <filesystem>

#include "core/paths.h"
#include "db/data_list/data_infomation.h"
#include "db/data_list/data_list_columns.h"
#include "db/data_list/data_list_rec.h"
#include "db/errors/err_fb_access.h"
#include "db/fb/fb_error.h"
#include "db/fb/statement.h"
#include "db/fb/transaction_scope.h"
#include "db/module/data_module.h"

namespace suirei::db {
namespace {

// Firebird errors (fb::FbError) go to ErrFbAccess with the context and message. Any other
// exception shows the message with its what() text as an error detail.
void ReportFailure(TDM& dm, const std::exception& error, const char* context,
                   const char* message) {
  if (const auto* fbError = dynamic_cast<const fb::FbError*>(&error))
    ErrFbAccess(dm, *fbError, context, message, true);
  else
    ShowErrorDetail(dm.User(), message, error.what(), MessageKind::Error);
}

}  // namespace

bool TDataInfomation::OpenOwnDatabase(const std::string& host, const std::string& folder,
                                      bool& connectedHere) {
  // Cleared first so that callers can always pass the flag to CloseOwnDatabase, which then does
  // nothing after a failed connect.
  connectedHere = false;
  // An empty folder means the current data folder. Both sides go through ToNativeSeparators, so
  // "\" and "/" spellings of one folder compare equal as text.
  const std::string wanted = ToNativeSeparators(folder.empty() ? dm_.Sys().DataDir : folder);
  // The open database is already this folder's: answer true with the flag false, so the caller's
  // later close leaves that connection open.
  if (dm_.IBDatabaseDAT.IsConnected() && ToNativeSeparators(dm_.Sys().DataDir) == wanted)
    return true;
  connectedHere = dm_.fnAccDatConnected(host, wanted, false);
  return connectedHere;
}

void TDataInfomation::CloseOwnDatabase(const std::string& folder, bool connectedHere) {
  // Only a connection this object made is dropped, so a database that was open before the call
  // stays open.
  if (connectedHere) dm_.fnAccDatDisconnect(folder, false, false);
}

bool TDataInfomation::RefreshInfo(const std::string& folder, const std::string& section) {
  // Outside standalone operation there is no information file to write, and the call counts as
  // done.
  if (NetMode != 0) return true;
  bool connectedHere = false;
  if (!OpenOwnDatabase("", folder, connectedHere)) return false;
  TDataInfomationRec rec;
  // The file's sections are read first because GetDataInfoRec fills only DATAINFO. WriteIniFile
  // then rewrites DATASTS with the status the file already held.
  ReadIniSections(folder, rec);
  const bool read = GetDataInfoRec(rec);
  // Closed before the result is checked, so a failed read does not leave the folder's database
  // connected.
  CloseOwnDatabase(folder, connectedHere);
  if (!read) return false;
  WriteIniFile(folder, section, rec);
  return true;
}

bool TDataInfomation::UpdateDataInfomation(const std::string& host, const std::string& folder,
                                           const TDataListRec& rec) {
  bool connectedHere = false;
  if (!OpenOwnDatabase(host, folder, connectedHere)) return false;
  bool done = false;
  try {
    // Commit is reached only when Execute succeeds. A thrown error skips it and lands in the catch
    // with done still false.
    fb::TransactionScope scope(dm_.IBTransactionDAT);
    fb::Statement st(dm_.IBTransactionDAT,
                     "UPDATE ACCDEF1 SET ENTTEXT=:ENTTEXT,DATALOCK=:DATALOCK WHERE REC=1");
    // Cut to the 40 bytes that ENTTEXT holds, as the list's own writes do.
    st.Set("ENTTEXT", CutEntryName(rec.ENTTEXT));
    st.Set("DATALOCK", rec.DATALOCK);
    st.Execute();
    scope.Commit();
    done = true;
  } catch (const std::exception& e) {
    ReportFailure(dm_, e, "TDM.UpdateDataInfomation", "データ情報の更新に失敗しました。");
  }
  // Runs after success and failure alike.
  CloseOwnDatabase(folder, connectedHere);
  return done;
}

// Counts every non-blank facility in SISETUMST and the operator's grants in OPDEFSISETU that match
// a facility there. Equal counts mean every facility is granted: 5 and 5 gives true, 5 and 4
// false, and no facilities at all (0 and 0) gives true. Errors propagate to the caller.
bool TDataInfomation::HasAllFacilities() {
  fb::TransactionScope scope(dm_.IBTransactionDAT);
  auto count = [&](const char* sql, bool withOperator) {
    fb::Statement st(dm_.IBTransactionDAT, sql);
    if (withOperator) st.Set("OPCODE", dm_.Sys().OpCode);
    st.Execute();
    // A query that returns no row counts as 0.
    const std::int64_t n = st.Fetch() ? st.GetInt64("CNT") : 0;
    st.Close();
    return n;
  };
  // The blank code stands for the company itself and is no facility.
  const std::int64_t all = count("SELECT COUNT(*) AS CNT FROM SISETUMST WHERE TRIM(SCODE)<>''", false);
  const std::int64_t own = count(
      "SELECT COUNT(*) AS CNT FROM OPDEFSISETU OD INNER JOIN SISETUMST S ON (S.SCODE=OD.SCODE) "
      "WHERE OD.OPCODE=:OPCODE AND TRIM(OD.SCODE)<>''",
      true);
  scope.Commit();
  return own == all;
}

bool TDataInfomation::IsUseData(const std::string& folder) {
  const TSysInfo& sys = dm_.Sys();
  std::error_code ignored;
  // A folder without the database file is allowed. The error_code overload makes an unreadable
  // path count as no file instead of throwing.
  if (!std::filesystem::is_regular_file(DatabasePath(folder), ignored)) return true;
  // These operators pass without connecting to the folder's database.
  if (sys.AllFacilities == 1 || sys.JobLevel == 9) return true;
  bool connectedHere = false;
  // A failed connect refuses without the warning below.
  if (!OpenOwnDatabase("", folder, connectedHere)) return false;
  bool permitted = false;
  bool failed = false;
  try {
    // The facility counts run only when HasDataPermission passes.
    permitted = dm_.HasDataPermission() && HasAllFacilities();
  } catch (const std::exception& e) {
    failed = true;
    ReportFailure(dm_, e, "TDataInfomation.IsUseData", "データ使用権限の問い合わせに失敗しました。");
  }
  CloseOwnDatabase(folder, connectedHere);
  // The refusal warning is shown only for a real refusal, because a failed query has already been
  // reported.
  if (!permitted && !failed)
    dm_.User().ShowMessage(MessageKind::Warning,
                           "このデータを扱う権限がありません。\r\r権限を付与するには、管理者で"
                           "ログインし「オペレータ登録」より[選択中のデータを処理します]にチェック"
                           "を入れて下さい。",
                           MessageButtons::Ok);
  return permitted;
}

}  // namespace suirei::db
