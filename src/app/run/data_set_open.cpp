#include "app/run/data_set_open.h"

#include "app/startup/database_folder_name.h"
#include "app/startup/version_check.h"
#include "db/data_list/data_infomation.h"
#include "db/module/data_module.h"
#include "link/assignment_store.h"
#include "platform/folders.h"
#include "text/sjis.h"

namespace suirei::app {
namespace {

constexpr const char* kChooseAnother = "データ選択画面を開き、別のデータを選択しますか？\r";

// The text of the selection's status box for a refused status.
std::string StatusBoxText(const db::TDM& dm, const std::string& folder,
                          const db::TDataInfomationRec& rec, const std::string& inUseAdvice) {
  std::string text = "選択データの状態\r";
  text += "このデータは、" + db::DataStatusName(rec.STATUS) + "のため処理が行えません。";
  if (rec.STATUS == db::kStatusInUse) text += inUseAdvice;
  const int holder = rec.OPCODE % (dm.Sys().GroupId * 10000);
  text += "\r【データフォルダ】\r　" + folder + "\r\r【オペレータ】\r　" + std::to_string(holder) +
          "\r\r【オペレータ名】\r　" + rec.OPERATOR;
  return text;
}

bool StatusAccepted(int netMode, int status) {
  return status == db::kStatusFree || (netMode != 0 && status == db::kStatusInUse);
}

// Asks whether to choose another data set; true for OK.
bool AskToChooseAgain(db::TDM& dm, const std::string& reason) {
  return dm.User().ShowMessage(MessageKind::Confirmation, reason + kChooseAnother,
                               MessageButtons::OkCancel) == MessageAnswer::Ok;
}

}  // namespace

bool AcceptDataFolder(db::TDM& dm, const std::string& folder, const std::string& inUseAdvice) {
  UserPort& user = dm.User();
  const std::string noData = "このフォルダには財務データがありません。\r";
  if (text::TrimZenkaku(folder).empty()) {
    user.ShowMessage(MessageKind::Warning, noData, MessageButtons::Yes);
    return false;
  }
  if (const std::string refusal = RefuseDatabaseFolderName(folder); !refusal.empty()) {
    user.ShowMessage(MessageKind::Warning, refusal, MessageButtons::Yes);
    return false;
  }
  if (dm.Sys().NetMode == 0) {
    if (const auto reason = platform::UnreadableFolderReason(folder)) {
      user.ShowMessage(MessageKind::Warning,
                       "このフォルダを読み込めません。\r" + folder + "\r" + *reason + "\r",
                       MessageButtons::Yes);
      return false;
    }
  }
  if (!dm.OpFExist(folder + "/" + dm.Settings().dataFile, dm.Sys().NetMode)) {
    user.ShowMessage(MessageKind::Warning, noData + folder + "\r", MessageButtons::Yes);
    return false;
  }
  db::TDataInfomation info(dm);
  db::TDataInfomationRec rec;
  db::TDataInfomation::InitRecord(rec);
  if (!info.ReadIniFile(folder, rec)) {
    user.ShowMessage(MessageKind::Warning, noData, MessageButtons::Yes);
    return false;
  }
  if (StatusAccepted(dm.Sys().NetMode, rec.STATUS)) return true;
  // The dialog refuses "unknown" and "damaged" by leaving the row unselectable; here the
  // user gets the status box for every refused status.
  user.ShowMessage(MessageKind::Warning, StatusBoxText(dm, folder, rec, inUseAdvice),
                   MessageButtons::Ok);
  return false;
}

namespace {

TOpenedDataSet OpenDataSetSteps(db::TDM& dm, const std::string& folder,
                                const std::filesystem::path& workingFile) {
  TOpenedDataSet opened;
  dm.Sys().DataDir = folder;
  bool infoRead = false;
  dm.User().RunWithProgress("接続中", "会計データに接続中です…", [&] {
    opened.databaseOpen = dm.fnAccDatConnected(dm.Sys().HostName, folder, true);
    infoRead = opened.databaseOpen && dm.fnGetAccInfo();
  });
  // The questions come once the progress window has closed.
  if (!opened.databaseOpen) {
    opened.chooseAgain = AskToChooseAgain(dm, "データの接続に失敗しました。\r");
    return opened;
  }
  if (!infoRead) {
    opened.chooseAgain = AskToChooseAgain(dm, "データの接続に失敗しました。\r");
    return opened;
  }
  const auto release = [&] {
    dm.fnAccDatDisconnect(folder, true, false);
    opened.databaseOpen = false;
  };
  if (!dm.HasDataPermission()) {
    opened.chooseAgain = AskToChooseAgain(dm, "このデータを扱う権限がありません。\r");
    release();
    return opened;
  }
  opened.dataVersion = dm.fnGetDataBaseVer();
  if (!VersionSatisfies(opened.dataVersion, kMinimumDataVersion)) {
    opened.chooseAgain =
        AskToChooseAgain(dm, std::string("このプログラムで処理できるデータバージョンに達していません。\r"
                                         "データバージョン:") +
                                 kMinimumDataVersion + "以降のデータを選択して下さい。\r\r");
    release();
    return opened;
  }
  link::LoadLinkSettingsText(dm, workingFile);
  opened.selected = true;
  return opened;
}

// After an opening that failed on the engine's word that the file is damaged: released, then
// validated, which marks it damaged in the list and its information file as the connection's
// own damage check does. Answers whether it did.
bool CheckDamageSeen(db::TDM& dm, const std::string& folder, TOpenedDataSet& opened) {
  if (!dm.TakeDamageSeen()) return false;
  if (dm.HasUserDatabaseParams()) dm.fnAccDatDisconnect(folder, true, false);
  opened.databaseOpen = false;
  // Not quiet: the verdict is what the user needs to read among the failed reads' reports.
  dm.CheckDataBroken(dm.Sys().HostName, folder, false, false);
  return true;
}

}  // namespace

TOpenedDataSet OpenDataSet(db::TDM& dm, const std::string& folder,
                           const std::filesystem::path& workingFile) {
  dm.TakeDamageSeen();
  TOpenedDataSet opened;
  try {
    opened = OpenDataSetSteps(dm, folder, workingFile);
  } catch (...) {
    CheckDamageSeen(dm, folder, opened);
    throw;
  }
  // A damaged data set is not chosen again in the same breath.
  if (!opened.selected && CheckDamageSeen(dm, folder, opened)) opened.chooseAgain = false;
  return opened;
}

}  // namespace suirei::app
