#pragma once
// The process-wide settings computed once at start-up: the program's folders, the accounting
// product's data folder with its ini, log and temp folders, the connection settings file and
// the defaults of the database connection.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/startup/app_info.h"
#include "core/display_name.h"
#include "core/sys_info.h"
#include "core/user_port.h"

namespace suirei::app {

struct StartupEnvironment {
  std::filesystem::path appDir;     // folder of the executable
  std::filesystem::path parentDir;  // its parent
  std::filesystem::path printDir, helpDir, sqlDir;
  std::filesystem::path dataDir;  // common application data + HomeDir
  std::filesystem::path iniDir, logDir, tempDir;
  // The user's own folder inside the platform's temporary folder (platform::UserTempDir),
  // created and checked at start-up; the working file lies there.
  std::filesystem::path workTempDir;
  std::filesystem::path initialFileDir;  // user documents, where file dialogs start
  std::filesystem::path connectionIniPath;  // dataDir + AppName + ".ini"
  std::string windowsUserName;
  std::string terminalName;
  std::vector<std::string> initialBackupNames;  // DataInitFile for account systems 11 .. 31
  int editionFlag = 0;  // 1 in the partner edition
  // Colours of the data selection grid; set only in the partner edition.
  std::optional<std::array<int, 3>> editionColours;
  // File names of the accounting product, from AppInfo.ini.
  std::string dataDefFile, dataFile, dataBackupFile, dataIniFile;
  int dataListCnt = 120;
};

// The folder of the accounting product's data on this machine (the log folder lies in it);
// throws what start-up shows when the common data folder cannot be had.
std::filesystem::path InstallationDataFolder(const TAppInfoRec& appInfo);

// Copies the edition and the product's file names and folder words from AppInfo.ini.
void ApplyAppInfo(const TAppInfoRec& appInfo, StartupEnvironment& env);

// The start-up initialisation: computes the folders (creating ini, log, temp and documents
// folders when missing), sets the connection defaults in `sys` and reads the connection
// settings file (writing the default file when there is none). On failure shows the reason
// (error box, button Yes) and answers false.
bool RunStartupInitialisation(const TAppInfoRec& appInfo, const std::filesystem::path& appDir,
                              StartupEnvironment& env, TSysInfo& sys, UserPort& user);

// Reads section LOCAL of the connection settings file into `sys` as start-up does, writing the
// default file first when it is missing or its LOCAL section is empty; then sets the
// standalone mode. Throws text::EIniFileError when the file cannot be read or written.
void ReadConnectionSettings(const std::filesystem::path& file, TSysInfo& sys);

}  // namespace suirei::app
