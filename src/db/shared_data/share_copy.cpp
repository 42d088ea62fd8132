// Taking a working copy of a shared-server data set and giving it back.
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "core/paths.h"
#include "db/data_list/data_infomation.h"
#include "db/module/data_module.h"
#include "db/shared_data/data_set_copy.h"
#include "db/shared_data/share_messages.h"
#include "text/system_reason.h"

namespace suirei::db {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSharedAreaGone =
    "共有サーバー上のデータ領域が削除された可能性があります。\r"
    "現在の領域設定情報でデータ領域を作成します。";

bool IsFolder(const std::string& folder) {
  std::error_code error;
  return fs::is_directory(ToNativeSeparators(folder), error);
}

// 1 copied, 0 failed (told as a failed file copy is told).
int CopyFiles(TDM& dm, const std::string& from, const std::string& to) {
  try {
    CopyDataSetFiles(ToNativeSeparators(from), ToNativeSeparators(to), dm.Settings().dataFile);
    return 1;
  } catch (const std::system_error& error) {
    dm.User().ShowMessage(MessageKind::Error,
                          std::string("ファイルの複写・移動に失敗しました。\r") + text::SystemErrorText(error),
                          MessageButtons::Ok);
    return 0;
  }
}

}  // namespace

int TDataInfomation::CopyFromShare(const std::string& sharedFolder,
                                   const std::string& localFolder, bool quiet) {
  if (sharedFolder.empty() || localFolder.empty()) return 0;
  std::error_code error;
  fs::create_directories(ToNativeSeparators(localFolder), error);
  if (error) {
    if (!quiet)
      dm_.User().ShowMessage(MessageKind::Warning, "\"" + localFolder + "\"の作成に失敗しました。",
                             MessageButtons::Yes);
    return 0;
  }
  TDataInfomationRec shared;
  ReadIniFile(sharedFolder, shared);
  if (shared.STATUS == kStatusBroken) {
    if (quiet) return -1;
    throw std::runtime_error(kShareDamagedText);
  }
  const bool present = IsFolder(sharedFolder);
  if (shared.SHARE_STATUS == 2) {
    // Held by another operator: the files come along for reading, the copy is not taken.
    if (present) {
      CopyFiles(dm_, sharedFolder, localFolder);
    } else if (!quiet) {
      throw std::runtime_error(kShareUnreachableError);
    }
    return -1;
  }
  if (!present) {
    if (!quiet) throw std::runtime_error(kShareUnreachableError);
    return 0;
  }
  SetStatus(sharedFolder, kStatusPasting);
  const int copied = CopyFiles(dm_, sharedFolder, localFolder);
  SetStatus(localFolder, kStatusFree);
  SetStatus(sharedFolder, kStatusFree);
  SetShareStatus(localFolder, 2);
  TDataInfomationRec after;
  ReadIniSections(sharedFolder, after);
  if (after.SHARE_STATUS != 2) SetShareStatus(sharedFolder, 2);
  return copied;
}

int TDataInfomation::CopyToShare(const std::string& sharedFolder, const std::string& localFolder,
                                 bool quiet) {
  if (sharedFolder.empty() || localFolder.empty()) return 0;
  try {
    SetStatus(sharedFolder, kStatusPasting);
  } catch (const std::exception&) {
    // The shared area is gone: the copy creates it again from this copy.
    if (!quiet)
      dm_.User().ShowMessage(MessageKind::Information, kSharedAreaGone, MessageButtons::Ok);
  }
  const int copied = CopyFiles(dm_, localFolder, sharedFolder);
  SetStatus(localFolder, kStatusFree);
  SetStatus(sharedFolder, kStatusFree);
  // Free only once this copy has landed: a workstation that saw the shared copy free earlier
  // would take the files that are being replaced. A failed copy leaves the copy taken.
  if (copied == 0) return 0;
  TDataInfomationRec shared;
  ReadIniSections(sharedFolder, shared);
  if (shared.SHARE_STATUS != 1) SetShareStatus(sharedFolder, 1);
  SetShareStatus(localFolder, 1);
  return copied;
}

}  // namespace suirei::db
