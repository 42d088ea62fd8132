// The choice of a row and the cancel, with the checks both share, and the data lock of a row.
#include <filesystem>
#include <system_error>

#include "core/message_box_record.h"
#include "db/data_list/data_sentaku.h"
#include "db/errors/err_fb_access.h"
#include "db/module/data_module.h"
#include "text/sjis.h"

namespace suirei::db {
namespace {

constexpr const char* kBadFolder = "データフォルダパスが不正です。\r処理を中止します。";
constexpr const char* kFullWidthBlank = "　";
// The lines of the product's message 4113.
constexpr const char* kUpdateLockedText =
    "このデータは、「データの更新」処理を行うことが禁止されています。\r"
    "データを選択したい場合は、「データ選択」画面の[情報]ボタンを押し「データの詳細情報」画面を\r"
    "開き、[データの更新: 禁止する]項目のチェックを外して下さい。";
// The processing types in which a grey row (update lock and an update pending) is refused.
bool RefusesGreyRows(int syoriType) { return syoriType == 0 || syoriType == 1; }

bool IsBlank(const std::string& folder) { return text::TrimZenkaku(folder).empty(); }

// The operator's own number within the office group, as the list records a lock.
int OperatorNumber(const TSysInfo& sys, int code) {
  const long long group = static_cast<long long>(sys.GroupId) * 10000;
  return group > 0 ? static_cast<int>(code % group) : code;
}

}  // namespace

bool TDataSentaku::Select(int row) {
  if (!CanSelect(row)) return false;
  const TDataListRec& rec = *rows_[row].rec;
  if (rec.NETDRIVE == 1 && rec.KYOYULOCK != 1 && !AutoShare()) {
    dm_.User().ShowMessage(MessageKind::Warning,
                           "このデータは、共有サーバーに保管されています。\r"
                           "共有取得を実行してから選択して下さい。",
                           MessageButtons::Ok);
    return false;
  }
  const std::string folder = rec.LocalFolder;
  // A data set on the shared server comes to this workstation only once it is chosen: the
  // caller receives it before opening it, so its folder here may still be empty.
  const bool receivedAfterChoice = rec.NETDRIVE == 1 && rec.KYOYULOCK != 1 && AutoShare();
  if (receivedAfterChoice && !IsBlank(folder)) {
    dm_.Sys().DataDir = folder;
    dm_.Sys().DataListPath = rec.PASNAME;
    return true;
  }
  if (IsBlank(folder)) {
    // Type 3 only lists data sets; a free row there is simply not a choice.
    if (params_.SyoriType != 3)
      dm_.User().ShowMessage(MessageKind::Error, kBadFolder, MessageButtons::Ok);
    return false;
  }
  if (!FolderAccepted(folder, row)) return false;
  if (RefusesGreyRows(params_.SyoriType) && rows_[row].greyed) {
    dm_.User().ShowMessage(MessageKind::Information, kUpdateLockedText, MessageButtons::Ok);
    return false;
  }
  dm_.Sys().DataDir = folder;
  dm_.Sys().DataListPath = rec.PASNAME;
  return true;
}

void TDataSentaku::Cancel() {
  if (IsBlank(openingFolder_)) return;
  const std::optional<int> row = RowOfFolder(openingFolder_);
  if (!FolderAccepted(openingFolder_, row.value_or(-1))) return;
  dm_.Sys().DataDir = openingFolder_;
  dm_.Sys().DataListPath.clear();
}

bool TDataSentaku::FolderAccepted(const std::string& folder, int row) {
  try {
    const std::string database = folder + "/" + dm_.Settings().dataFile;
    if (!dm_.OpFExist(database, NetMode())) {
      dm_.User().ShowMessage(MessageKind::Warning, "このフォルダには財務データがありません。\r",
                             MessageButtons::Yes);
      return false;
    }
    if (NetMode() < 0 || NetMode() > 2) {
      dm_.User().ShowMessage(MessageKind::Error,
                             "製品タイプ不整合のためデータを起動できませんでした。\r",
                             MessageButtons::Ok);
      return false;
    }
    return StatusAccepted(folder, row);
  } catch (const std::exception&) {
    if (dm_.CheckDataBroken(dm_.Sys().HostName, folder, false, false) == 0) MarkDamaged(row);
    return false;
  }
}

bool TDataSentaku::StatusAccepted(const std::string& folder, int row) {
  const bool hadInfoFile = HasInfoFile(folder);
  TDataInfomationRec info;
  if (!info_->ReadIniFile(folder, info)) info.STATUS = kStatusUnknown;
  if (info.STATUS == kStatusFree || (NetMode() == 1 && info.STATUS == kStatusInUse)) return true;
  // Without its information file the read opened the database; a damage the check found there
  // is recorded in the file it leaves behind.
  if (info.STATUS == kStatusBroken || (!hadInfoFile && RecordedBroken(folder))) MarkDamaged(row);
  if (info.STATUS == kStatusUnknown || info.STATUS == kStatusBroken) return false;
  std::string text = "このデータは、" + DataStatusName(info.STATUS) + "のため処理が行えません。";
  if (info.STATUS == kStatusInUse)
    text += "\r前回、異常終了した場合は情報ボタンを押してデータの状態をクリアして下さい。";
  ShowStatusBox(folder, info, "選択データの状態", text);
  return false;
}

void TDataSentaku::ShowStatusBox(const std::string& folder, const TDataInfomationRec& info,
                                 const char* caption, const std::string& mainText) {
  const std::string blank = kFullWidthBlank;
  TMessageBoxParams box = DataStatusBox(
      mainText, {"【データフォルダ】", blank + folder, "", "【オペレータ】",
                 blank + std::to_string(OperatorNumber(dm_.Sys(), info.OPCODE)), "",
                 "【オペレータ名】", blank + info.OPERATOR});
  box.Caption = caption;
  dm_.User().ShowMessageBox(box);
}

bool TDataSentaku::HasInfoFile(const std::string& folder) const {
  std::error_code ignored;
  return std::filesystem::is_regular_file(folder + "/" + dm_.Settings().dataIniFile, ignored);
}

bool TDataSentaku::RecordedBroken(const std::string& folder) const {
  if (NetMode() != 0 || !HasInfoFile(folder)) return false;
  TDataInfomationRec info;
  try {
    info_->ReadIniSections(folder, info);
  } catch (const std::exception&) {
    return false;
  }
  return info.STATUS == kStatusBroken;
}

void TDataSentaku::MarkDamaged(int row) {
  if (IsRow(row)) rows_[row].damaged = true;
}

void TDataSentaku::ToggleLock(int row) {
  if (NetMode() != 1 || !IsRow(row) || rows_[row].child) return;
  TDataListRec rec = *rows_[row].rec;
  const std::string folder = rec.LocalFolder;
  TDataInfomationRec info;
  if (!info_->ReadIniFile(folder, info)) info.STATUS = kStatusUnknown;
  if (info.STATUS != kStatusFree && info.STATUS != kStatusDataLock) {
    ShowStatusBox(folder, info, "選択データの状態",
                  "このデータは、" + DataStatusName(info.STATUS) + "のため処理が行えません。");
    return;
  }
  const int own = OperatorNumber(dm_.Sys(), dm_.Sys().OpCode);
  if (rec.DATALOCK != 0 && rec.DATALOCK != own) {
    ShowStatusBox(folder, info, "ロックデータの状態",
                  "このデータは、違うオペレータによりロックされているため解除は行えません。");
    return;
  }
  if (IsBlank(folder)) {
    dm_.User().ShowMessage(MessageKind::Error, kBadFolder, MessageButtons::Ok);
    return;
  }
  rec.DATALOCK = rec.DATALOCK == 0 ? own : 0;
  info_->SetStatus(folder, rec.DATALOCK == 0 ? kStatusFree : kStatusDataLock);
  list_->UpdateDataListRecord(rec);
  Load();
}

}  // namespace suirei::db
