#pragma once
// The data server's settings as the dialog "データサーバーの設定" edits them, without the
// dialog: what it shows (the SERVER section of the connection settings) and what its OK button
// checks and writes. Every refusal is told through the user port; the dialog stays open then.

#include <cstddef>
#include <string>
#include <vector>

#include "app/startup/server_drives.h"
#include "core/sys_info.h"
#include "core/user_port.h"
#include "db/settings/connection_ini.h"

namespace suirei::app {

// The fields of the dialog.
struct TServerSettingsFields {
  std::string HostName;
  std::size_t Drive = 0;  // index into Drives()
  std::string User;       // not shown: the product keeps them
  std::string Password;
};

class TServerSettings {
 public:
  // `serverDir`: ServerDir of AppInfo.ini, the data folder on the server's drive.
  TServerSettings(const db::ConnectionIni& connection, TSysInfo& sys, std::string serverDir,
                  std::vector<TServerDrive> drives);

  const std::vector<TServerDrive>& Drives() const { return drives_; }
  // The data folder as the dialog shows it, with this platform's separator.
  std::string DataPath() const;

  // Reads the SERVER section into the run-time record and answers the fields to show; every
  // showing reloads it, so cancelled edits are not shown again.
  TServerSettingsFields Load();
  // OK: takes the fields into the run-time record and, when they pass the checks, writes the
  // section of the current connection mode. False after telling the user why not.
  bool Accept(const TServerSettingsFields& fields, UserPort& user);

 private:
  db::ConnectionIni connection_;
  TSysInfo& sys_;
  std::string serverDir_;
  std::vector<TServerDrive> drives_;
};

}  // namespace suirei::app
