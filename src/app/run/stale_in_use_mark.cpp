#include "app/run/stale_in_use_mark.h"

#include <filesystem>

#include "db/module/data_module.h"
#include "platform/network_drives.h"

namespace suirei::app {

TStaleInUseMark::TStaleInUseMark(db::TDM& dm, std::string folder)
    : dm_(dm), folder_(std::move(folder)) {
  db::TDataInfomation::InitRecord(mark_);
}

TMarkVerdict TStaleInUseMark::Examine() {
  namespace fs = std::filesystem;
  const fs::path database = fs::path(folder_) / dm_.Settings().dataFile;
  const fs::path info = fs::path(folder_) / dm_.Settings().dataIniFile;
  std::error_code error;
  if (!fs::is_regular_file(database, error)) return TMarkVerdict::NoData;
  // The information file is written at the first opening: without it there is no mark.
  if (!fs::is_regular_file(info, error)) return TMarkVerdict::NotInUse;
  db::TDataInfomation(dm_).ReadIniSections(folder_, mark_);
  if (mark_.STATUS == db::kStatusFree) return TMarkVerdict::NotInUse;
  if (mark_.STATUS != db::kStatusInUse) return TMarkVerdict::OtherStatus;
  if (platform::LiesOnNetworkDrive(folder_)) return TMarkVerdict::NetworkFolder;
  try {
    // The engine opens a database for one process only: this fails while another has it.
    probe_.Connect(database.string(), dm_.Params());
  } catch (const std::exception& e) {
    detail_ = e.what();
    return TMarkVerdict::DatabaseInUse;
  }
  return TMarkVerdict::Stale;
}

void TStaleInUseMark::Clear() {
  db::TDataInfomation info(dm_);
  info.NetMode = 0;
  info.SetStatus(folder_, db::kStatusFree);
  probe_.ForceClose();
}

}  // namespace suirei::app
