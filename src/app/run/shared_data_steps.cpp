/*
 * Moves a data set between the shared server and its local folder: ReceiveSharedDataSet before the
 * set is opened, SendSharedDataSet after it is released. Both answer 1 when the step does not
 * apply (NetMode not 0, or the share conversion reports no network drive or another lock state)
 * and 0 after a warning; other values pass on from the list control's receive or send. Each
 * converts the local folder to its share path first and runs the transfer under a progress window,
 * turning an exception into a warning.
 */
#include "app/run/shared_data_steps.h"

#include <filesystem>

#include "app/run/data_check_hook.h"
#include "db/data_list/data_sentaku_list_ctl.h"
#include "db/module/data_module.h"
#include "db/shared_data/share_messages.h"

namespace suirei::app {
namespace {

constexpr const char* kMembersDamaged =
    "合算・分散データに破損したデータが存在するため、共有データの自動保管を中止します。";
constexpr const char* kRestoreAdvice =
    "データのバックアップを行っている場合は、適正な方法で破損前の状態へ戻して下さい。";

void Warn(db::TDM& dm, const std::string& text) {
  dm.User().ShowMessage(MessageKind::Warning, text, MessageButtons::Ok);
}


bool AutoSharing(db::TDM& dm) { return dm.SysDef.AutoShareData(); }

}  // namespace

int ReceiveSharedDataSet(db::TDM& dm, int dataListCnt, const std::string& folder,
                         std::string* reopenAt) {
  // With NetMode other than 0 no receiving happens, and the run goes on as if it had succeeded.
  if (dm.Sys().NetMode != 0) return 1;
  db::TDataSentakuListCtl list(dm, dataListCnt);
  std::string shared;
  int netDrive = 0, kyoyuLock = 0;
  if (!list.ConvLocalPathToSharePath(folder, shared, netDrive, kyoyuLock)) {
    Warn(dm, "共有データパスの変換に失敗しました。データ選択画面を開きます。");
    return 0;
  }
  // Only a set on a network drive with kyoyuLock 0 is received; sending in turn requires kyoyuLock
  // 1.
  if (netDrive != 1 || kyoyuLock != 0) return 1;
  if (!AutoSharing(dm)) {
    Warn(dm, "このデータは共有取得が行われていません。データ選択画面を開きます。");
    return 0;
  }
  db::TDataSentakuRec rec;
  int answer = 0;
  try {
    dm.User().RunWithProgress("共有データ受信中", "共有データから受信中…", [&] {
      list.GetFolderDataListRecord(folder, rec);
      answer = list.ReceiveShareData(rec, true);
    });
  } catch (const std::exception& error) {
    Warn(dm, error.what());
    return 0;
  }
  std::error_code ignored;
  const bool hasDatabase =
      std::filesystem::is_regular_file(std::filesystem::path(folder) / dm.Settings().dataFile, ignored);
  // Success needs both an answer of 1 and the database file now in the folder; an answer of 1
  // without the file falls through to the notice that the share could not be reached.
  if (answer == 1 && hasDatabase) return 1;
  if (answer != 0 && answer != 1) return answer;
  // The caller reopens the dialog at the record's local folder, or at `folder` when the record
  // names none.
  if (reopenAt != nullptr) *reopenAt = rec.LocalFolder.empty() ? folder : rec.LocalFolder;
  // The structured box: the user can copy the shared path with Ctrl+C.
  ShowLines(dm.User(), kMsg2Information,
            {db::kShareUnreachableText, "共有データパス: " + shared});
  return 0;
}

int SendSharedDataSet(db::TDM& dm, int dataListCnt, const std::string& folder) {
  if (dm.Sys().NetMode != 0 || folder.empty()) return 1;
  // A data set flagged as broken is never sent back, and 0 is answered.
  if (DataBrokenFlag()) return 0;
  if (!AutoSharing(dm)) return 1;
  db::TDataSentakuListCtl list(dm, dataListCnt);
  std::string shared;
  int netDrive = 0, kyoyuLock = 0;
  if (!list.ConvLocalPathToSharePath(folder, shared, netDrive, kyoyuLock)) {
    Warn(dm, "共有データパスの変換に失敗しました。共有データの自動保管は行えませんでした。");
    return 0;
  }
  if (netDrive != 1 || kyoyuLock != 1) return 1;
  bool sound = true;
  int answer = 0;
  try {
    dm.User().RunWithProgress("共有データ送信中", "共有データへ送信中…", [&] {
      db::TDataSentakuRec rec;
      list.GetFolderDataListRecord(folder, rec);
      // The check runs inside the progress window; when it fails, nothing is sent and 0 is
      // answered after the notice.
      sound = db::SoundForSending(dm, rec);
      if (sound) answer = list.SendShareData(rec, true);
    });
  } catch (const std::exception& error) {
    Warn(dm, error.what());
    return 0;
  }
  // Told once the progress window has closed.
  if (!sound) ShowLines(dm.User(), kMsg2Information, {kMembersDamaged, kRestoreAdvice});
  return answer;
}

}  // namespace suirei::app
