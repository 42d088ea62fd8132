#include "app/startup/server_settings.h"

#include "core/ascii_case.h"
#include "core/paths.h"

namespace suirei::app {
namespace {

std::string Trimmed(std::string_view text) {
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

bool Refuse(UserPort& user, const char* what) {
  user.ShowMessage(MessageKind::Error, std::string(what) + "が指定されていません。\r入力してください。",
                   MessageButtons::Yes);
  return false;
}

}  // namespace

TServerSettings::TServerSettings(const db::ConnectionIni& connection, TSysInfo& sys,
                                 std::string serverDir, std::vector<TServerDrive> drives)
    : connection_(connection), sys_(sys), serverDir_(std::move(serverDir)),
      drives_(std::move(drives)) {
  if (drives_.empty()) drives_ = ServerDrives(std::vector<platform::NetworkDrive>{});
}

std::string TServerSettings::DataPath() const { return ToNativeSeparators(serverDir_); }

TServerSettingsFields TServerSettings::Load() {
  connection_.LoadConnectionIni(1, sys_);
  return {sys_.HostName, DriveIndexOf(drives_, sys_.SysDir), sys_.DbUser, sys_.DbPassword};
}

bool TServerSettings::Accept(const TServerSettingsFields& fields, UserPort& user) {
  // A host name never holds blanks: kept, they would only make the connection fail later.
  sys_.HostName = LowerAscii(Trimmed(fields.HostName));
  // The folder keeps its case: unlike the product's Windows server, this one tells "Data"
  // from "data".
  sys_.SysDir = ServerSysDir(drives_[fields.Drive < drives_.size() ? fields.Drive : 0], serverDir_);
  sys_.DbUser = UpperAscii(fields.User);
  sys_.DbPassword = LowerAscii(fields.Password);
  sys_.GoGlobal = false;
  sys_.GroupLogon = false;
  if (sys_.NetMode == 0)
    sys_.HostName.clear();
  else if (sys_.HostName.empty())
    return Refuse(user, "コンピュータ名");
  if (Trimmed(fields.User).empty()) return Refuse(user, "データベースのユーザー");
  if (Trimmed(fields.Password).empty()) return Refuse(user, "データベースのパスワード");
  try {
    connection_.WriteConnectionIni(false, sys_);
  } catch (const std::exception& error) {
    // The dialog stays open: the user may free the disk or fix the file's rights and press OK
    // again, and nothing half-written is left (the file is replaced whole or not at all).
    user.ShowMessage(MessageKind::Error,
                     std::string("データサーバーの設定を保存できませんでした。\r") + error.what(),
                     MessageButtons::Yes);
    return false;
  }
  return true;
}

}  // namespace suirei::app
