/*
 * Carries out the operator logon against the system database and reports refusals through the data
 * module's user port. LogonOperator checks the typed code and, for client/server, the server
 * settings. It then connects, optionally clears the terminal's stale logon entries, and runs
 * LOGONUSERTEST in a transaction scope on IBTransactionDEF. An accepted answer writes the operator
 * code, job level and name into the module's Sys record. A failed connection yields Refused, and
 * errors during the check yield Failed.
 */
#include "db/logon/logon.h"

#include <charconv>

#include "core/display_name.h"
#include "db/errors/err_fb_access.h"
#include "db/errors/fb_error_text.h"
#include "db/fb/engine_lock_folder.h"
#include "db/fb/fb_error.h"
#include "db/fb/statement.h"
#include "db/fb/transaction_scope.h"
#include "db/logon/stale_logon.h"
#include "db/module/data_module.h"

namespace suirei::db {
namespace {

constexpr const char* kWrongCode =
    "コードまたはパスワードが違います。\r正しいコードまたはパスワードを入力して下さい。";
constexpr const char* kServerSettings = "[サーバー設定]ボタンを押して正しい情報を入力して下さい。";

int OperatorCode(const std::string& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number. "12" gives 12, while "", " 12" or "12a" give 0, which the
  // caller refuses as a wrong code.
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

// Why the system database did not open, as the logon dialog explains it in the structured box.
void TellConnectFailure(UserPort& user, const fb::FbError& error, int mode) {
  const long code = error.StatusCode();
  // Input/output and network codes get a list of likely causes, shorter for standalone mode 0 than
  // for client/server. Any other code is shown with its number and description.
  if (code == fb::kIscIoError || code == fb::kIscNetworkError) {
    if (mode == 0)
      return ShowLines(user, kMsg2Information,
                       {"ログイン処理に失敗しました。以下の理由が考えられます。",
                        "１）データファイルが見つからない。", "２）別のプロセスがデータファイルを使用中。"});
    return ShowLines(user, kMsg2Information,
                     {"ログイン処理に失敗しました。以下の理由が考えられます。",
                      "１）サーバー上でFireBirdサービスが起動しているか確認して下さい。",
                      "２）ログイン画面の[サーバー設定]ボタンを押して正しい情報が設定されているか確認して下さい。",
                      "３）Windowsファイヤーウォール(市販のセキュリティソフト含む)が有効の場合は、"
                      "このアプリケーションがサーバーと通信できる状態か確認して下さい。"});
  }
  char codeText[64];
  std::snprintf(codeText, sizeof codeText, "(IBXエラーコード:%ld) ", code);
  ShowLines(user, kMsg2Information,
            {"財務システムデータベースの接続処理に失敗しました。", "[例外内容]",
             codeText + FbErrorDescription(code, error.SqlCode())});
}

bool ConnectSystemDatabase(TDM& dm, int mode) {
  // An open connection is closed first, so each logon connects anew.
  if (dm.IBDatabaseDEF.IsConnected()) dm.IBDatabaseDEF.Disconnect();
  // Standalone, the engine runs in this process and locks through the machine's lock folder: a
  // folder this user may not use fails every opening with a bare code, so it is told first.
  if (mode == 0) {
    // The folder is prepared before it is checked, so only a problem that remains after preparing
    // stops the logon.
    fb::PrepareEngineLockFolder(fb::EngineLockFolder());
    if (const auto problem = fb::EngineLockFolderProblem(fb::EngineLockFolder())) {
      dm.User().ShowMessage(MessageKind::Error, *problem, MessageButtons::Ok);
      return false;
    }
  }
  try {
    return dm.fnAccDefConnected("", false);
  } catch (const fb::FbError& error) {
    TellConnectFailure(dm.User(), error, mode);
  } catch (const std::exception& error) {
    ShowLines(dm.User(), kMsg2Information,
              {"財務システムデータベースの接続処理に失敗しました。", "[例外内容]", error.what()});
  }
  return false;
}

struct TLogonAnswer {
  int num = 0;
  int loginCode = 0;
  int jobLevel = 0;
};

TLogonAnswer RunLogonUserTest(TDM& dm, const TLogonRequest& request, int opCode) {
  TLogonAnswer answer;
  fb::TransactionScope scope(dm.IBTransactionDEF);
  fb::Statement st(dm.IBTransactionDEF,
                   "SELECT NUM,LOGINCODE,JOBLEVEL FROM "
                   "LOGONUSERTEST(:PCNAME,:GROUPID,:OPCODE,:APPVERSION,:PASWORD)");
  st.Set("PCNAME", request.terminalName);
  st.Set("GROUPID", dm.Sys().GroupId);
  st.Set("OPCODE", opCode);
  st.Set("APPVERSION", 2);
  st.Set("PASWORD", request.password);
  st.Execute();
  // The last fetched row wins, and a NULL column reads as 0.
  while (st.Fetch()) {
    answer.num = st.IsNull("NUM") ? 0 : st.GetInt("NUM");
    answer.loginCode = st.IsNull("LOGINCODE") ? 0 : st.GetInt("LOGINCODE");
    answer.jobLevel = st.IsNull("JOBLEVEL") ? 0 : st.GetInt("JOBLEVEL");
  }
  scope.Commit();
  return answer;
}

// The operator's name; a failure leaves it empty, as the product does.
void ReadOperatorName(TDM& dm, int loginCode) {
  try {
    fb::TransactionScope scope(dm.IBTransactionDEF);
    fb::Statement st(dm.IBTransactionDEF,
                     "SELECT OPNAME,JIMUSHO,OKINIIRI FROM OPERATOR "
                     "WHERE GROUPID=:GROUPID AND OPCODE=:OPCODE");
    st.Set("GROUPID", dm.Sys().GroupId);
    st.Set("OPCODE", loginCode);
    // With no matching row, OpName keeps what it held before.
    st.Execute();
    while (st.Fetch()) dm.Sys().OpName = st.IsNull("OPNAME") ? "" : st.GetString("OPNAME");
    scope.Commit();
  } catch (const std::exception&) {
  }
}

}  // namespace

TLogonOutcome LogonOperator(TDM& dm, const TLogonRequest& request) {
  UserPort& user = dm.User();
  const int opCode = OperatorCode(request.opCodeText);
  // Codes of 9 or below, including the 0 of unparsable text, are refused before any connection is
  // made.
  if (opCode <= 9) {
    user.ShowMessage(MessageKind::Error, kWrongCode, MessageButtons::Ok);
    return TLogonOutcome::WrongCode;
  }
  if (request.mode != 0) {
    if (dm.Sys().HostName.empty()) {
      user.ShowMessage(MessageKind::Error,
                       std::string("データサーバーのコンピュータ名が設定されていません。\r") + kServerSettings,
                       MessageButtons::Ok);
      return TLogonOutcome::Refused;
    }
    if (dm.Sys().SysDir.empty()) {
      user.ShowMessage(MessageKind::Error,
                       std::string("データサーバー上のデータパスが設定されていません。\r") + kServerSettings,
                       MessageButtons::Ok);
      return TLogonOutcome::Refused;
    }
  }
  if (!ConnectSystemDatabase(dm, request.mode)) return TLogonOutcome::Refused;
  // Removal follows the connection because it deletes through the connected system database. It
  // also comes before the check, so the check sees the terminal without those entries.
  if (request.removeStaleEntries) RemoveStaleLogonEntries(dm, request.terminalName);

  const std::string failed = std::string("ログイン処理に失敗しました。\r") + kDisplayName + "を終了します。";
  try {
    const TLogonAnswer answer = RunLogonUserTest(dm, request, opCode);
    // -1 counts as a wrong code and -3 gets a refusal with its own message. Only 0 and 1 log on,
    // and any other value is refused.
    if (answer.num == -3) {
      user.ShowMessage(MessageKind::Error,
                       "指定したユーザーは既にシステムへログインしているため、ログインできませんでした。",
                       MessageButtons::Ok);
      return TLogonOutcome::Refused;
    }
    if (answer.num == -1) {
      user.ShowMessage(MessageKind::Error, kWrongCode, MessageButtons::Ok);
      return TLogonOutcome::WrongCode;
    }
    if (answer.num != 0 && answer.num != 1) return TLogonOutcome::Refused;
    TSysInfo& sys = dm.Sys();
    // Group 3 with login code 15 gives 30015.
    sys.OpCode = sys.GroupId * 10000 + answer.loginCode;
    sys.JobLevel = answer.jobLevel;
    // Reading the name cannot fail the logon, because ReadOperatorName drops its own errors.
    ReadOperatorName(dm, answer.loginCode);
    return TLogonOutcome::LoggedOn;
  } catch (const fb::FbError& error) {
    // Engine errors after connecting make the outcome Failed, which ends the program.
    ErrFbAccess(dm, error, "TLogonBox.OKBtnClick", failed, false);
  } catch (const std::exception& error) {
    ShowErrorDetail(user, failed, error.what(), MessageKind::Error);
  }
  return TLogonOutcome::Failed;
}

}  // namespace suirei::db
