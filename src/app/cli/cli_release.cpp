/*
 * Clears, from the command line, a data folder's "in use" mark or a shared folder's leftover
 * claim. RunCliRelease checks --data, starts through StartCli (holding the instance mutex), forces
 * standalone mode, opens the data module and hands over to Release. Release looks for a share
 * claim first and takes the ReleaseShareClaim way when one exists. Otherwise it examines the
 * in-use mark and either refuses with a reason from Refusal, or shows the mark and asks through
 * Confirmed before clearing. ReleaseAdvice and ClearAdvice print the shell command that leads
 * here.
 */
#include "app/cli/cli_release.h"

#include <unistd.h>

#include <filesystem>
#include <ostream>

#include "app/cli/cli_exit_status.h"
#include "app/cli/cli_session.h"
#include "app/cli/stderr_user_port.h"
#include "app/run/run_interrupt.h"
#include "app/run/stale_in_use_mark.h"
#include "app/startup/module_settings.h"
#include "db/module/data_module.h"
#include "db/shared_data/share_claim.h"

namespace suirei::app {
namespace {

constexpr const char* kNotReleased = "データの状態は解除していません。";

// Single quotes for a POSIX shell, so the advice can be pasted whatever the folder holds.
std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  // Each quote becomes '\'' (close the quoting, an escaped quote, reopen), so it's gives
  // 'it'\''s'.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string MarkText(const db::TDM& dm, const std::string& folder,
                     const db::TDataInfomationRec& mark) {
  // The shown code is OPCODE modulo GroupId × 10000: with GroupId 2 the modulus is 20000 and
  // OPCODE 20015 shows as 15; with GroupId 0 the code is shown as stored.
  const int group = dm.Sys().GroupId * 10000;
  const int holder = group > 0 ? mark.OPCODE % group : mark.OPCODE;
  return "【データフォルダ】\r　" + folder + "\r\r【オペレータ】\r　" + std::to_string(holder) +
         "\r\r【オペレータ名】\r　" + mark.OPERATOR + "\r";
}

// Why the mark stays, or empty when it may be cleared.
std::string Refusal(TMarkVerdict verdict, const TStaleInUseMark& mark) {
  // Stale and NotInUse give no reason; Release handles NotInUse before calling here, so in
  // practice only Stale goes on to the question.
  switch (verdict) {
    case TMarkVerdict::Stale:
    case TMarkVerdict::NotInUse:
      return "";
    case TMarkVerdict::NoData:
      return "このフォルダには財務データがありません。\r" + mark.Folder() + "\r";
    case TMarkVerdict::OtherStatus:
      return "このデータは、" + db::DataStatusName(mark.Mark().STATUS) +
             "のため、このコマンドではデータの状態を解除できません。\r";
    case TMarkVerdict::NetworkFolder:
      return "このデータフォルダはネットワーク上にあるため、他のコンピュータで使用中の可能性があります。\r"
             "使用しているコンピュータがないことを確かめて、データの詳細情報でデータの状態をクリアして下さい。\r";
    case TMarkVerdict::DatabaseInUse:
      return "このデータのデータベースは他のプロセスが使用しているか、開くことができません。\r[詳細情報]\r" +
             mark.Detail() + "\r";
  }
  return "";
}

constexpr const char* kInUseQuestion =
    "このデータを使用しているプログラムは、このコンピュータで動いていません。\n"
    "データの状態を「使用中」から解除しますか？";

// True when the user agrees to `question` (or agreed in advance with --yes).
bool Confirmed(const TCliReleaseOptions& options, std::ostream& err,
               const char* question = kInUseQuestion) {
  // --yes skips the question even when standard input is a terminal.
  if (options.yes) return true;
  // Without a terminal nobody can answer, so nothing is read from a pipe or file and the release
  // is refused.
  if (!isatty(STDIN_FILENO)) {
    err << "確認ができないため、データの状態を解除しませんでした。確認なしで解除するには --yes "
           "を指定して下さい。"
        << std::endl;
    return false;
  }
  err << question << " [y/N] " << std::flush;
  const auto answer = ReadLineUnlessInterrupted(STDIN_FILENO);
  // Only y, Y or yes agree; an empty line, other text, end of input or Ctrl-C (no line at all)
  // count as no.
  return answer && (*answer == "y" || *answer == "Y" || *answer == "yes");
}

std::string ClaimText(const db::TDM& dm, const std::string& folder,
                      const db::TShareClaimHolder& holder) {
  const int group = dm.Sys().GroupId * 10000;
  const int code = group > 0 ? holder.opCode % group : holder.opCode;
  return "【共有データフォルダ】\r　" + folder + "\r\r【コンピュータ】\r　" + holder.workstation +
         "\r\r【オペレータ】\r　" + std::to_string(code) + "　" + holder.opName +
         "\r\r【ユーザー】\r　" + holder.user + "（プロセス " + std::to_string(holder.pid) +
         "）\r\r【取得日時】\r　" + holder.since + "\r";
}

// A shared folder whose claim a workstation left behind (it died, or will never give the copy
// back): the claim and the shared copy's share mark are cleared, after the user agreed.
int ReleaseShareClaim(db::TDM& dm, const TCliReleaseOptions& options, const std::string& folder,
                      const db::TShareClaimHolder& holder, UserPort& user, std::ostream& err) {
  user.ShowMessage(MessageKind::Information,
                   "選択データの状態\rこの共有データは、次のコンピュータが取得しています。\r" +
                       ClaimText(dm, folder, holder),
                   MessageButtons::Ok);
  if (!Confirmed(options, err,
                 "取得したコンピュータのプログラムが終了していて、作業したデータを保管しないことを"
                 "確かめて下さい。\n共有データの取得を解除しますか？")) {
    // After Ctrl-C the prompt line was never ended, so a newline goes before the message.
    if (InterruptRequested()) err << std::endl;
    user.ShowMessage(MessageKind::Information, kNotReleased, MessageButtons::Ok);
    return kExitFailed;
  }
  // The share status is written through a standalone information object (NetMode 0), and only then
  // is the claim itself cleared.
  db::TDataInfomation info(dm);
  info.NetMode = 0;
  info.SetShareStatus(folder, 1);
  db::ClearShareClaim(folder);
  user.ShowMessage(MessageKind::Information, "共有データの取得を解除しました。\r", MessageButtons::Ok);
  return kExitDone;
}

int Release(db::TDM& dm, const TCliReleaseOptions& options, UserPort& user, std::ostream& err) {
  // Absolute and normalised, so data, ./data and x/../data find the same claim and mark, and the
  // messages show a full path.
  const std::string folder = std::filesystem::absolute(options.dataFolder).lexically_normal().string();
  // A share claim takes precedence: the in-use mark is examined only when the folder has no claim.
  if (const auto claim = db::ReadShareClaim(folder))
    return ReleaseShareClaim(dm, options, folder, *claim, user, err);
  TStaleInUseMark mark(dm, folder);
  const TMarkVerdict verdict = mark.Examine();
  // Nothing to clear counts as success, exit 0.
  if (verdict == TMarkVerdict::NotInUse) {
    user.ShowMessage(MessageKind::Information, "このデータは使用中ではありません。\r", MessageButtons::Ok);
    return kExitDone;
  }
  const std::string refusal = Refusal(verdict, mark);
  // Every other verdict that gives a reason ends with exit 2, and the mark stays as it was.
  if (!refusal.empty()) {
    user.ShowMessage(MessageKind::Warning, refusal + kNotReleased, MessageButtons::Ok);
    return kExitFailed;
  }
  user.ShowMessage(MessageKind::Information,
                   "選択データの状態\rこのデータは、使用中になっています。\r" +
                       MarkText(dm, folder, mark.Mark()),
                   MessageButtons::Ok);
  if (!Confirmed(options, err)) {
    if (InterruptRequested()) err << std::endl;  // the answer's line was never ended
    user.ShowMessage(MessageKind::Information, kNotReleased, MessageButtons::Ok);
    return kExitFailed;
  }
  // Cleared only after the verdict was Stale and the user (or --yes) agreed.
  mark.Clear();
  user.ShowMessage(MessageKind::Information, "データの状態を解除しました。\r", MessageButtons::Ok);
  return kExitDone;
}

}  // namespace

std::string ReleaseAdvice(const std::string& dataFolder) {
  return "前回、異常終了した場合は、このデータを使用しているプログラムがないことを確かめて、次の"
         "コマンドでデータの状態をクリアして下さい。\r　suirei-rendo-cli release --data " +
         ShellQuoted(dataFolder);
}

std::string ClearAdvice(const std::string& dataFolder) {
  return "原因（ディスクの空き容量など）を取り除いてから、次のコマンドでデータの状態をクリアして下さい。"
         "\r　suirei-rendo-cli release --data " +
         ShellQuoted(dataFolder);
}

int RunCliRelease(const TCliReleaseOptions& options, std::ostream& err) {
  TStderrUserPort user(err);
  // Checked before StartCli, so a missing option takes no mutex and does no start-up work.
  if (options.dataFolder.empty()) {
    user.ShowMessage(MessageKind::Error, "--data に会計データのフォルダを指定して下さい。",
                     MessageButtons::Ok);
    return kExitFailed;
  }
  // Also the instance mutex: while a program of this family runs, nothing is cleared.
  const std::optional<TCliStart> start = StartCli(user);
  if (!start) {
    user.ShowMessage(MessageKind::Warning, kNotReleased, MessageButtons::Ok);
    return kExitFailed;
  }
  // The mark lives in the information file of standalone operation only.
  SysInfo().NetMode = 0;
  // The data module's construction can throw as well; any std::exception becomes its message plus
  // kNotReleased with exit 2, and start, holding the mutex, lives until the function returns.
  try {
    db::TDM dm(ModuleSettings(start->state->environment), user);
    return Release(dm, options, user, err);
  } catch (const std::exception& error) {
    user.ShowMessage(MessageKind::Error, std::string(error.what()) + "\r" + kNotReleased,
                     MessageButtons::Ok);
    return kExitFailed;
  }
}

}  // namespace suirei::app
