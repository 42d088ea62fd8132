// Opening and closing the module's databases, the in-use test and dropping a user database.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <system_error>

#include "core/paths.h"
#include "db/data_list/data_infomation.h"
#include "db/errors/err_fb_access.h"
#include "db/fb/fb_error.h"
#include "db/fb/service.h"
#include "db/module/data_module.h"
#include "text/system_reason.h"

namespace suirei::db {
namespace {

const std::string kDefConnectMessage = "システムデータベースの接続処理に失敗しました。";
const std::string kDatConnectMessage =
    "ユーザーデータベースの接続処理に失敗しました。\rDBファイルが削除、破損 または "
    "使用中の可能性がありますので接続パスを確認して下さい。";

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Updates the information file of a data set for a new status, keeping what the file says about
// sharing and refreshing the summary from the open database.
void WriteDataStatus(TDM& dm, const std::string& folder, int status) {
  TDataInfomation info(dm);
  // In client/server operation the list's lock columns stand for the file.
  if (info.NetMode != 0) return;
  TDataInfomationRec rec;
  info.ReadIniSections(folder, rec);
  if (dm.IBDatabaseDAT.IsConnected()) info.GetDataInfoRec(rec);
  rec.STATUS = status;
  rec.OPCODE = status == kStatusFree ? 0 : dm.Sys().OpCode;
  rec.OPERATOR = status == kStatusFree ? "" : dm.Sys().OpName;
  info.WriteIniFile(folder, "", rec);
}

}  // namespace

bool TDM::fnAccDefConnected(const std::string& host, bool report) {
  if (IBDatabaseDEF.IsConnected()) return true;
  try {
    IBDatabaseDEF.Connect(DatabaseName(DefaultHost(host), sys_.SysDir, settings_.dataDefFile),
                          Params());
  } catch (const std::exception& e) {
    if (!report) throw;
    // Recovery after a network failure connects through here: no recovery from inside it.
    Report(e, "TDM.fnAccDefConnected", kDefConnectMessage, false);
  }
  return IBDatabaseDEF.IsConnected();
}

bool TDM::fnAccDatConnected(const std::string& host, const std::string& folder, bool markInUse) {
  const std::string dataHost = DefaultHost(host);
  const std::string dataFolder = DefaultFolder(folder);
  DisconnectQuietly(IBDatabaseDAT);
  upDelSiwakeCounts_.clear();
  try {
    datDatabase_ = DatabaseName(dataHost, dataFolder, settings_.dataFile);
    IBDatabaseDAT.Connect(datDatabase_, Params());
    if (markInUse) WriteDataStatus(*this, dataFolder, kStatusInUse);
  } catch (const fb::FbError& e) {
    Report(e, "TDM.fnAccDatConnected", kDatConnectMessage, false);
    // A data set that could not be marked in use must not be used unmarked.
    DisconnectQuietly(IBDatabaseDAT);
    // Only the engine's word that the file is damaged is worth a validation; a path, a
    // network, a permission or a lock that failed leaves a sound file that must not end up
    // marked damaged.
    if (fb::WorthAValidation(e)) CheckDataBroken(dataHost, dataFolder, true, false);
  } catch (const std::exception& e) {
    Report(e, "TDM.fnAccDatConnected", kDatConnectMessage, false);
    DisconnectQuietly(IBDatabaseDAT);
  }
  return IBDatabaseDAT.IsConnected();
}

bool TDM::fnAccDatDisconnect(const std::string& folder, bool release, bool updateList,
                             std::string* releaseFailure) {
  const std::string dataFolder = DefaultFolder(folder);
  bool released = true;
  // The connection is closed whatever happens to the mark: a mark that cannot be written is
  // the caller's to tell, since the data set now stays marked in use.
  try {
    if (release && sys_.NetMode == 0) WriteDataStatus(*this, dataFolder, kStatusFree);
  } catch (const std::system_error& e) {
    released = false;
    if (releaseFailure) *releaseFailure = text::SystemReason(e.code());
  } catch (const std::exception& e) {
    released = false;
    if (releaseFailure) *releaseFailure = e.what();
  }
  // The data list row is brought up to date by the list control, which this program does not
  // use on this path: no caller sets `updateList`.
  (void)updateList;
  DisconnectQuietly(IBDatabaseDAT);
  datDatabase_.clear();
  return released;
}

bool TDM::fnFileManConnected(const std::string& host) {
  if (IBFileMan.IsConnected()) return true;
  try {
    IBFileMan.Connect(DatabaseName(DefaultHost(host), sys_.SysDir, settings_.fileManFile),
                      Params());
  } catch (const std::exception&) {
    return false;
  }
  return IBFileMan.IsConnected();
}

bool TDM::AccDatInConnection(int kind, const std::string& host, bool keepOwnConnection,
                             const std::string& folder) {
  const std::string dataHost = DefaultHost(host);
  const std::string dataFolder = DefaultFolder(folder);
  fb::Attachment& own = kind == 0 ? IBDatabaseDEF : IBDatabaseDAT;
  const std::string ownName = own.Database();
  const std::string file = kind == 0 ? settings_.dataDefFile : settings_.dataFile;
  std::string target = ToNativeSeparators(dataFolder);
  if (target.empty() || target.back() != '/') target += '/';
  target = OpShortName(Lower(target + file), sys_.NetMode);

  const bool disconnected = !keepOwnConnection && own.IsConnected();
  std::optional<std::vector<std::string>> attached;
  try {
    if (disconnected) own.Disconnect();
    const bool remote = sys_.NetMode != 0 && dataHost != "127.0.0.1";
    fb::Service service(remote ? dataHost : std::string(), Params());
    attached = service.AttachedDatabases();
  } catch (const std::exception& e) {
    Report(e, "TDM.AccDatInConnection", "データベースの使用情報の取得に失敗しました。", true);
  }
  // Reconnected before the names are converted: on a server that conversion needs the system
  // database, which may be the connection let go above.
  if (disconnected && !own.IsConnected()) {
    try {
      own.Connect(ownName, Params());
    } catch (const std::exception& e) {
      Report(e, "TDM.AccDatInConnection", "データベースの使用情報の取得に失敗しました。", true);
    }
  }
  if (!attached) return false;
  for (const std::string& name : *attached)
    if (OpShortName(Lower(name), sys_.NetMode) == target) return true;
  return false;
}

bool TDM::AccDatDropDatabase(const std::string& host, const std::string& folder) {
  // Unlike the other connections this one takes the host form in every client/server mode,
  // "127.0.0.1" included.
  std::string name = ToNativeSeparators(DefaultFolder(folder));
  if (name.empty() || name.back() != '/') name += '/';
  name += settings_.dataFile;
  if (sys_.NetMode != 0) name = DefaultHost(host) + ":" + name;
  try {
    fb::Attachment database;
    database.Connect(name, Params());
    database.Drop();
    return true;
  } catch (const std::exception& e) {
    Report(e, "TDM.AccDatDropDatabase",
           "ユーザーデータベースの削除処理に失敗しました。\r接続パスを確認して下さい。", true);
    return false;
  }
}

}  // namespace suirei::db
