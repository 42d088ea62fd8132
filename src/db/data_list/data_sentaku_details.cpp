// The details of a row and their changes, the list refresh, and the shared data taken by hand.
#include <filesystem>
#include <system_error>

#include "db/data_list/data_sentaku.h"
#include "db/errors/err_fb_access.h"
#include "db/module/data_module.h"

namespace suirei::db {
namespace {

// The error_code overload turns any failure, such as a missing folder or a refused access, into
// false.
bool HasFile(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::is_regular_file(path, ignored);
}

// An unknown data type gives an empty name in the details instead of an exception out of Details.
std::string DataTypeNameOrEmpty(int dataType) {
  try {
    return GetDataTypeName(dataType);
  } catch (const std::exception&) {
    return {};
  }
}

// Yes or Ok counts as consent; any other answer, closing included, refuses.
bool Confirmed(TDM& dm, const std::string& text) {
  const MessageAnswer answer =
      dm.User().ShowMessage(MessageKind::Confirmation, text, MessageButtons::YesNo);
  return answer == MessageAnswer::Yes || answer == MessageAnswer::Ok;
}

}  // namespace

// Takes the lock, code, names, year, period and tanto from the list row, and the status, kana,
// bumon/siten use and entry count from the information file. MayClearStatus keeps its default of
// true.
TDataSentakuDetails DetailsOf(const TDataListRec& rec, const std::string& folder,
                              const TDataInfomationRec& info, bool restrictedPerOperator) {
  TDataSentakuDetails details;
  details.StatusName = DataStatusName(info.STATUS);
  details.Folder = folder;
  details.RestrictedPerOperator = restrictedPerOperator;
  // Only the value 1 counts as locked.
  details.UpdateLock = rec.UPDATE_LOCK == 1;
  details.Code = rec.DATACODE;
  details.DataTypeName = DataTypeNameOrEmpty(rec.DATATYPE);
  details.Company = rec.SHOUGOU;
  details.CompanyKana = info.KANA;
  details.ListName = rec.ENTTEXT;
  details.Nendo = rec.NENDO;
  details.PeriodText = rec.PeriodText;
  details.Tanto = rec.TANTOU;
  details.UsesBumon = info.BUMON != 0;
  details.UsesSiten = info.SITEN != 0;
  details.EntryCount = info.SIWAKE;
  return details;
}

bool AskCompanyNameForEmptyListName(UserPort& user) {
  return user.ShowMessage(MessageKind::Confirmation,
                          "データリスト名が入力されていません。会社名を設定しますか？",
                          MessageButtons::YesNo) == MessageAnswer::Yes;
}

// The damage check runs only for rows with a non-zero year not yet marked; a result of 0 marks the
// row damaged. A failed read of the information file shows the status as unknown instead of
// failing. The row is restricted per operator unless AllFacilities is 1.
std::optional<TDataSentakuDetails> TDataSentaku::Details(int row) {
  if (!IsRow(row)) return std::nullopt;
  const TDataListRec& rec = *rows_[row].rec;
  if (rec.NENDO != 0 && !rows_[row].damaged &&
      dm_.CheckDataBroken(dm_.Sys().HostName, rec.LocalFolder, false, false) == 0)
    MarkDamaged(row);
  TDataInfomationRec info;
  if (!info_->ReadIniFile(rec.LocalFolder, info)) info.STATUS = kStatusUnknown;
  return DetailsOf(rec, rec.LocalFolder, info, dm_.Sys().AllFacilities != 1);
}

void TDataSentaku::ApplyDetails(int row, const TDataSentakuDetailChanges& changes) {
  if (!IsRow(row)) return;
  TDataListRec rec = *rows_[row].rec;
  const std::string folder = rec.LocalFolder;
  const int lock = changes.UpdateLock ? 1 : 0;
  // The list row is written only when the name or the lock differs. In standalone operation the
  // information file gets the same two values when it exists, so the file and the list agree.
  const bool changed = changes.ListName != rec.ENTTEXT || lock != rec.UPDATE_LOCK;
  if (changed) {
    rec.ENTTEXT = changes.ListName;
    rec.UPDATE_LOCK = lock;
    if (NetMode() == 0 && HasFile(folder + "/" + dm_.Settings().dataIniFile)) {
      TDataInfomationRec info;
      // The whole file is read first, so the values written back beside the two changed ones are
      // those it held.
      info_->ReadIniSections(folder, info);
      info.DATALISTNAME = changes.ListName;
      info.UPDATE_LOCK = lock;
      info_->WriteIniFile(folder, "", info);
    }
  }
  if (changes.ClearStatus) {
    // How a status left at "使用中" by an abnormal end is cleared.
    info_->SetStatus(folder, kStatusFree);
    // Clearing the status also releases the row's data lock.
    rec.DATALOCK = 0;
  }
  if (changed || changes.ClearStatus) {
    if (rec.IsChild())
      list_->UpdateDataListChildRecord(rec);
    else
      list_->UpdateDataListRecord(rec);
  }
  // The list is reloaded even when nothing changed.
  Load();
}

bool TDataSentaku::RefreshList() {
  // A No leaves the list as it was, without a reload.
  if (!Confirmed(dm_, "データリストの更新をおこないます。\rよろしいですか？")) return false;
  try {
    // Only standalone operation re-reads folders; in client/server operation the refresh is just
    // the reload.
    if (NetMode() == 0) {
      dm_.User().RunWithProgress("更新中", "データリストの更新中…", [&] {
        int line = 0;
        // line counts every list row, skipped ones included, so the progress text gives the row's
        // position. If rows 1 and 2 have no name, the first refreshed row shows "3行目".
        for (const TDataSentakuRec& loaded : list_->Rows()) {
          ++line;
          if (loaded.ENTTEXT.empty() ||
              !HasFile(loaded.LocalFolder + "/" + dm_.Settings().dataFile))
            continue;
          dm_.User().SetProgressText("データリスト（" + std::to_string(line) + "行目）の更新中…");
          // A folder whose information cannot be refreshed keeps its old list row.
          if (!info_->RefreshInfo(loaded.LocalFolder, "")) continue;
          TDataInfomationRec info;
          info_->ReadIniSections(loaded.LocalFolder, info);
          TDataListRec rec = loaded;
          list_->SetRecordFromInfo(info, rec);
          list_->UpdateDataListRecord(rec, false);
        }
      });
    }
  } catch (const std::exception& e) {
    // A failure stops the loop. Rows updated before it stay updated, and the result is that of the
    // reload.
    ReportFailure(dm_, e, "TDataSentakuBox.DataListRefresh", "データリストの更新に失敗しました。");
  }
  return Load();
}

bool TDataSentaku::SharedByHand(int row) const {
  if (NetMode() != 0 || !IsRow(row) || AutoShare()) return false;
  return rows_[row].heldOnServer || rows_[row].rec->ENTTEXT.empty();
}

bool TDataSentaku::ReceiveShare(int row) {
  // The stored record is fetched again by folder, so the receive works on the record in the
  // database rather than on the grid's copy. The result is true only when ReceiveShareData answers
  // 1. After consent the list is reloaded, whatever the outcome.
  if (NetMode() != 0 || !IsRow(row) || !rows_[row].heldOnServer) return false;
  if (!Confirmed(dm_, "共有データの取得を行います。よろしいですか？")) return false;
  int answer = 0;
  try {
    dm_.User().RunWithProgress("共有データ受信中", "共有データから受信中…", [&] {
      TDataSentakuRec rec;
      if (list_->GetFolderDataListRecord(rows_[row].rec->LocalFolder, rec))
        answer = list_->ReceiveShareData(rec, false);
    });
  } catch (const std::exception& e) {
    dm_.User().ShowMessage(MessageKind::Warning, e.what(), MessageButtons::Ok);
  }
  Load();
  return answer == 1;
}

bool TDataSentaku::MaySendShare(int row) const {
  if (NetMode() != 0 || !IsRow(row) || AutoShare() || rows_[row].child) return false;
  const TDataListRec& rec = *rows_[row].rec;
  return rec.NETDRIVE == 1 && rec.KYOYULOCK == 1;
}

bool TDataSentaku::SendShare(int row) {
  if (!MaySendShare(row)) return false;
  int answer = 0;
  try {
    TDataSentakuRec rec;
    if (!list_->GetFolderDataListRecord(rows_[row].rec->LocalFolder, rec)) return false;
    // The damage check comes before the question; a refusal reloads the list. A No at the question
    // returns without a reload.
    if (!SoundForSending(dm_, rec)) {
      dm_.User().ShowMessage(
          MessageKind::Warning,
          "合算・分散データに破損したデータが存在するため、共有データの保管を中止します。",
          MessageButtons::Ok);
      Load();
      return false;
    }
    if (!Confirmed(dm_, "共有データの保管を行います。よろしいですか？")) return false;
    dm_.User().RunWithProgress("共有データ送信中", "共有データへ送信中…",
                               [&] { answer = list_->SendShareData(rec, false); });
  } catch (const std::exception& e) {
    dm_.User().ShowMessage(MessageKind::Warning, e.what(), MessageButtons::Ok);
  }
  Load();
  return answer == 1;
}

bool TDataSentaku::MayAssignSharedArea(int row) {
  if (NetMode() != 0 || !IsRow(row)) return false;
  const TDataListRec& rec = *rows_[row].rec;
  // A row counts as free only when it has no list name and its folder holds no database file.
  if (rec.ENTTEXT.empty() && !HasFile(rec.LocalFolder + "/" + dm_.Settings().dataFile)) return true;
  dm_.User().ShowMessage(MessageKind::Warning, "選択したフォルダには既にデータが登録されています。",
                         MessageButtons::Ok);
  return false;
}

bool TDataSentaku::AssignSharedArea(int row, const std::string& sharedFolder,
                                    const std::string& name) {
  // After confirming the row is still free, it is pointed at the shared folder as held on the
  // server and not taken (NETDRIVE 1, KYOYULOCK 0). A placeholder name leaves the list name as it
  // was.
  if (!MayAssignSharedArea(row) || sharedFolder.empty()) return false;
  TDataListRec rec = *rows_[row].rec;
  rec.PASNAME = sharedFolder;
  rec.NETDRIVE = 1;
  rec.KYOYULOCK = 0;
  if (!IsPlaceholderName(name)) rec.ENTTEXT = name;
  if (!list_->UpdateDataListRecord(rec)) return false;
  // The reload can move the row, so the parent row with the same REC is searched for again before
  // receiving. If it is no longer listed, the result is false.
  Load();
  for (int r = 0; r < static_cast<int>(rows_.size()); ++r)
    if (rows_[r].rec->REC == rec.REC && !rows_[r].child) return ReceiveShare(r);
  return false;
}

}  // namespace suirei::db
