// Taking a working copy of a shared-server data set into this workstation's data folder and
// giving it back, with the list rows of the data set and of a consolidated parent's members.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/message_box_record.h"
#include "core/paths.h"
#include "db/data_list/data_infomation.h"
#include "db/data_list/data_list_columns.h"
#include "db/data_list/data_sentaku_list_ctl.h"
#include "db/files/shell_operations.h"
#include "db/module/data_module.h"
#include "db/shared_data/share_claim.h"
#include "db/shared_data/share_messages.h"
#include "platform/folder_listing.h"
#include "platform/host.h"
#include "text/system_reason.h"

namespace suirei::db {
namespace {

namespace fs = std::filesystem;

constexpr const char* kInUse = "共有データは現在使用されています。";
constexpr const char* kFullWidthBlank = "　";

bool IsParent(const TDataListRec& rec) { return rec.GASSAN == 1 || rec.GASSAN == 2; }

bool HoldsDatabase(TDM& dm, const std::string& folder) {
  std::error_code error;
  return fs::is_regular_file(fs::path(ToNativeSeparators(folder)) / dm.Settings().dataFile, error);
}

// The subfolders of `folder` with their listing positions from 1; none when it cannot be listed.
std::vector<std::pair<int, std::string>> Subfolders(const std::string& folder) {
  std::vector<std::pair<int, std::string>> listed;
  try {
    int position = 0;
    for (const std::string& name : platform::ListSubfolders(ToNativeSeparators(folder)))
      listed.emplace_back(++position, name);
  } catch (const fs::filesystem_error&) {
  }
  return listed;
}

std::string Joined(const std::string& folder, const std::string& name) {
  std::string path = ToNativeSeparators(folder);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path + "/" + name;
}

bool IsMemberFolder(const TDataSentakuRec& parent, const std::string& sharedFolder) {
  for (const TDataListRec& child : parent.Children)
    if (Joined(child.PASNAME, "") == Joined(sharedFolder, "")) return true;
  return false;
}

// Who holds the shared copy, for the boxes that refuse it; where a claim names the workstation,
// it follows the operator's name on that line (the box's list shows eleven lines at once).
std::vector<std::string> HolderLines(TDM& dm, const std::string& sharedFolder,
                                     const TDataInfomationRec& shared,
                                     const std::string& workstation = "") {
  std::vector<std::string> lines = {"【データフォルダ】", kFullWidthBlank + sharedFolder, "",
                                    "【オペレータ】"};
  if (shared.SHARE_OPCODE != 0) {
    const int groupBase = dm.Sys().GroupId * 10000;
    const int number = groupBase != 0 ? shared.SHARE_OPCODE % groupBase : shared.SHARE_OPCODE;
    lines.push_back(kFullWidthBlank + std::to_string(number));
  }
  std::string name = kFullWidthBlank + shared.SHARE_OPERATOR;
  if (!workstation.empty()) name += "（" + workstation + "）";
  lines.insert(lines.end(), {"", "【オペレータ名】", name});
  return lines;
}

void ShowRefusal(TDM& dm, const char* text, const std::string& sharedFolder,
                 const TDataInfomationRec& shared) {
  dm.User().ShowMessageBox(DataStatusBox(text, HolderLines(dm, sharedFolder, shared)));
}

// The claim's holder as the share marks would name it.
void ShowClaimRefusal(TDM& dm, const char* text, const std::string& sharedFolder,
                      const TShareClaimHolder& holder) {
  TDataInfomationRec shared;
  shared.SHARE_OPCODE = holder.opCode;
  shared.SHARE_OPERATOR = holder.opName;
  const std::string workstation =
      "コンピュータ " + holder.workstation + (holder.since.empty() ? "" : "、" + holder.since + " 取得");
  dm.User().ShowMessageBox(DataStatusBox(text, HolderLines(dm, sharedFolder, shared, workstation)));
}


TShareClaimHolder ThisWorkstation(TDM& dm) {
  return {WorkstationName(dm), dm.Sys().OpCode, dm.Sys().OpName, platform::UserName(),
          static_cast<long>(::getpid()), ""};
}

bool FolderPresent(const std::string& folder) {
  std::error_code error;
  return fs::is_directory(ToNativeSeparators(folder), error);
}

constexpr const char* kGiveBackRefused =
    "共有サーバー上のデータは、他のコンピュータが取得しているため、共有データの保管を中止します。\r"
    "このコンピュータで作業したデータは、保管されずにこのコンピュータに残っています。";

}  // namespace

std::string WorkstationName(TDM& dm) {
  const std::string& name = dm.Settings().terminalName;
  return name.empty() ? platform::TerminalName() : name;
}

void TDataSentakuListCtl::RefreshFromShare(const TDataInfomationRec& info,
                                           TDataListRec& rec) const {
  const std::string fallback = rec.ENTTEXT.empty() ? kFreeAreaName : rec.ENTTEXT;
  TDataInfomationRec named = info;
  if (named.DATALISTNAME.empty()) named.DATALISTNAME = fallback;
  if (named.SHOUGOU.empty()) named.SHOUGOU = fallback;
  // The shared folder's own name for the data set replaces the list's.
  rec.ENTTEXT.clear();
  SetRecordFromInfo(named, rec);
  rec.ENTTEXT = named.DATALISTNAME;
  rec.DisplayName = rec.ENTTEXT;
  rec.UPDATE_LOCK = info.UPDATE_LOCK;
  rec.GASSAN = info.GASSANKBN;
  rec.KYOYULOCK = 0;
}

// Members of a consolidated parent as the shared folder holds them now; true when one of them
// is damaged.
bool TDataSentakuListCtl::RebuildSharedChildren(TDataSentakuRec& rec) {
  TDataInfomation info(dm_);
  bool damaged = false;
  rec.Children.clear();
  for (const auto& [position, name] : Subfolders(rec.PASNAME)) {
    const std::string folder = Joined(rec.PASNAME, name);
    if (!HoldsDatabase(dm_, folder)) continue;
    TDataInfomationRec member;
    info.ReadIniFile(folder, member);
    TDataListRec child;
    child.REC = rec.REC;
    child.ROWNO = position;
    child.NETDRIVE = rec.NETDRIVE;
    child.GASSAN = kGassanChild;
    child.PASNAME = folder;
    SetRecordFromInfo(member, child);
    child.UPDATE_LOCK = rec.UPDATE_LOCK;
    child.KYOYULOCK = 0;
    char number[16];
    std::snprintf(number, sizeof number, "%.2d ", static_cast<int>(rec.Children.size()) + 1);
    child.DisplayName = number + child.ENTTEXT;
    SetLocalFolder(child);
    WriteDataListChildRecord(child);
    damaged = damaged || member.STATUS == kStatusBroken;
    rec.Children.push_back(child);
  }
  rec.ChildCount = static_cast<int>(rec.Children.size());
  return damaged;
}

// The members' working copies replace whatever members the local folder held.
void TDataSentakuListCtl::ReceiveMembers(TDataSentakuRec& rec) {
  for (const auto& [position, name] : Subfolders(rec.LocalFolder)) {
    const std::string folder = Joined(rec.LocalFolder, name);
    if (HoldsDatabase(dm_, folder)) ShellDelete(dm_.User(), folder, 3, false, true);
  }
  TDataInfomation info(dm_);
  for (TDataListRec& child : rec.Children) {
    if (!HoldsDatabase(dm_, child.PASNAME)) continue;
    const std::string local = Joined(rec.LocalFolder, LastComponent(child.PASNAME));
    if (info.CopyFromShare(child.PASNAME, local, true) == 0) break;
    child.KYOYULOCK = rec.KYOYULOCK;
    WriteDataListChildRecord(child);
  }
}

int TDataSentakuListCtl::ReceiveShareData(TDataSentakuRec& rec, bool quiet) {
  if (IsBlank(rec.PASNAME) || IsBlank(rec.LocalFolder)) return 0;
  TDataInfomation info(dm_);
  TDataInfomationRec shared;
  TDataInfomation::InitRecord(shared);
  const bool placeholder = IsPlaceholderName(rec.ENTTEXT);
  if (!info.ReadIniFile(rec.PASNAME, shared) && !placeholder) {
    if (!quiet)
      dm_.User().ShowMessageBox(
          DataStatusBox(kShareUnreachableText, {"【共有データパス】", rec.PASNAME}));
    return 0;
  }
  RefreshFromShare(shared, rec);
  UpdateDataListRecord(rec);
  DeleteDataListChildRecord(rec);
  bool damaged = shared.STATUS == kStatusBroken;
  if (IsParent(rec) && !damaged) damaged = RebuildSharedChildren(rec);
  if (damaged) {
    ShowRefusal(dm_, kShareDamagedText, rec.PASNAME, shared);
    return -1;
  }
  // Before any copy: of the workstations that take the data set at once, one wins.
  const TShareClaim claim = ClaimForReceive(rec.PASNAME);
  if (claim == TShareClaim::Failed) return 0;
  if (claim == TShareClaim::HeldElsewhere) {
    rec.KYOYULOCK = 0;
    UpdateDataListRecord(rec);
    return -1;
  }
  const int answer = info.CopyFromShare(rec.PASNAME, rec.LocalFolder, quiet);
  if (answer != 1) DropShareClaim(ToNativeSeparators(rec.PASNAME), WorkstationName(dm_));
  if (answer == 0) {
    try {
      info.SetShareStatus(rec.PASNAME, 1);
    } catch (const std::exception&) {
      // The shared area may be gone: there is nothing left to set free.
    }
    return 0;
  }
  if (answer == -1) {
    TDataInfomationRec now;
    info.ReadIniSections(rec.PASNAME, now);
    ShowRefusal(dm_, now.STATUS == kStatusBroken ? kShareDamagedText : kInUse, rec.PASNAME, now);
  }
  rec.KYOYULOCK = answer == 1 ? 1 : 0;
  UpdateDataListRecord(rec);
  if (IsParent(rec)) ReceiveMembers(rec);
  return answer;
}

void TDataSentakuListCtl::SendMembers(TDataSentakuRec& rec) {
  TDataInfomation info(dm_);
  for (TDataListRec& child : rec.Children) {
    if (!HoldsDatabase(dm_, child.LocalFolder)) continue;
    info.CopyToShare(child.PASNAME, child.LocalFolder, true);
    child.KYOYULOCK = rec.KYOYULOCK;
    WriteDataListChildRecord(child);
  }
}

TDataSentakuListCtl::TShareClaim TDataSentakuListCtl::ClaimForReceive(const std::string& shared) {
  // A missing area is told by the copy, as the shared server being unreachable.
  if (!FolderPresent(shared)) return TShareClaim::Taken;
  TShareClaimHolder holder;
  try {
    if (TakeShareClaim(ToNativeSeparators(shared), ThisWorkstation(dm_), holder))
      return TShareClaim::Taken;
  } catch (const std::system_error& error) {
    dm_.User().ShowMessageBox(DataStatusBox(
        "共有サーバー上のデータ領域に書き込めないため、共有データの取得を中止します。",
        {"【共有データパス】", shared, "", text::SystemErrorText(error)}));
    return TShareClaim::Failed;
  }
  ShowClaimRefusal(dm_, kInUse, shared, holder);
  return TShareClaim::HeldElsewhere;
}

bool TDataSentakuListCtl::ClaimForGiveBack(const std::string& shared) {
  // A shared area that is gone is made anew by the copy: nobody can hold it.
  if (!FolderPresent(shared)) return true;
  // Held since the taking, as a give-back mostly finds it: nothing to write.
  const auto held = ReadShareClaim(ToNativeSeparators(shared));
  if (held && held->workstation == WorkstationName(dm_)) return true;
  TShareClaimHolder holder;
  try {
    if (TakeShareClaim(ToNativeSeparators(shared), ThisWorkstation(dm_), holder)) return true;
  } catch (const std::system_error& error) {
    dm_.User().ShowMessageBox(DataStatusBox(
        "共有サーバー上のデータ領域に書き込めないため、共有データの保管を中止します。",
        {"【共有データパス】", shared, "", text::SystemErrorText(error)}));
    return false;
  }
  ShowClaimRefusal(dm_, kGiveBackRefused, shared, holder);
  return false;
}

int TDataSentakuListCtl::SendShareData(TDataSentakuRec& rec, bool quiet) {
  if (IsBlank(rec.PASNAME) || IsBlank(rec.LocalFolder)) return 0;
  // Given back only while this workstation holds the claim, which goes once every copy landed.
  if (!ClaimForGiveBack(rec.PASNAME)) return 0;
  TDataInfomation info(dm_);
  if (info.CopyToShare(rec.PASNAME, rec.LocalFolder, quiet) == 0) return 0;
  rec.KYOYULOCK = 0;
  UpdateDataListRecord(rec);
  // Only a consolidated parent has members here. A shared member it no longer has goes; its own
  // members stay until their copies replace them whole: one this workstation never got (its
  // copy stopped half way) or fails to give back lives on the shared server only. The data
  // sets below any other shared folder are not this data set's to remove. A member that cannot
  // be removed is left for the next time.
  if (IsParent(rec)) {
    for (const auto& [position, name] : Subfolders(rec.PASNAME)) {
      const std::string folder = Joined(rec.PASNAME, name);
      if (HoldsDatabase(dm_, folder) && !IsMemberFolder(rec, folder))
        ShellDelete(dm_.User(), folder, 3, false, false);
    }
    SendMembers(rec);
  }
  DropShareClaim(ToNativeSeparators(rec.PASNAME), WorkstationName(dm_));
  return 1;
}

bool SoundForSending(TDM& dm, const TDataSentakuRec& rec) {
  if (dm.CheckDataBroken(dm.Sys().HostName, rec.LocalFolder, true, false) == 0) return false;
  for (const TDataListRec& member : rec.Children)
    if (dm.CheckDataBroken(dm.Sys().HostName, member.LocalFolder, true, false) == 0) return false;
  return true;
}

}  // namespace suirei::db
