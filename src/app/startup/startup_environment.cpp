/*
 * Builds the process-wide start-up environment and the database connection settings.
 * RunStartupInitialisation runs its steps in a fixed order: user and terminal names,
 * ComputeFolders, SetConnectionDefaults, CreateFolders, ReadConnectionSettings, then the
 * folder-name checks. The defaults must already be in `sys` before ReadConnectionSettings, because
 * they are what it writes when the file is missing and what it falls back on for missing keys. A
 * StartupFailure carries a finished message, while any other std::exception is wrapped in the
 * InitFailure text. Both are shown with a Yes button, and the function then answers false.
 */
#include "app/startup/startup_environment.h"

#include <cstdio>
#include <stdexcept>

#include "app/startup/database_folder_name.h"
#include "core/ascii_case.h"
#include "core/paths.h"
#include "db/settings/connection_ini.h"
#include "platform/folders.h"
#include "platform/host.h"
#include "text/ini_file.h"
#include "text/sjis.h"
#include "text/system_reason.h"

namespace suirei::app {
namespace {

namespace fs = std::filesystem;

// A step that failed with a message of its own for the user.
struct StartupFailure {
  // Not derived from std::exception, so RunStartupInitialisation catches it in its own clause,
  // ahead of the general one.
  std::string message;
};

// With no reason the text is just the two fixed sentences; a reason is added after a "\r" line
// break.
std::string InitFailure(const std::string& reason = {}) {
  std::string text = std::string("アプリケーションの初期化に失敗しました。\r") + kDisplayName +
                     "を終了します。";
  if (!reason.empty()) text += "\r" + reason;
  return text;
}

// Only the first "%d" is replaced, once for each system 11, 21, 22, 23 and 31. A format without
// "%d" yields five copies of itself.
std::vector<std::string> InitialBackupNames(const std::string& format) {
  std::vector<std::string> names;
  for (int system : {11, 21, 22, 23, 31}) {
    std::string name = format;
    const auto at = name.find("%d");
    if (at != std::string::npos) name.replace(at, 2, std::to_string(system));
    names.push_back(name);
  }
  return names;
}

void ComputeFolders(const TAppInfoRec& appInfo, const fs::path& appDir, StartupEnvironment& env) {
  env.appDir = appDir;
  // Print, help and sql lie beside the program's folder, under its parent; ini, log and temp lie
  // under the product's data folder.
  env.parentDir = appDir.parent_path();
  env.printDir = env.parentDir / "print";
  env.helpDir = env.parentDir / "help";
  env.sqlDir = env.parentDir / "sql";
  env.dataDir = InstallationDataFolder(appInfo);
  env.iniDir = env.dataDir / "ini";
  env.logDir = env.dataDir / "log";
  env.tempDir = env.dataDir / "temp";
  env.workTempDir = platform::UserTempDir();
  fs::path documents = platform::UserDocumentsDir();
  // When the platform gives no documents folder, file dialogs start in the program's folder.
  if (documents.empty()) documents = appDir;
  env.initialFileDir = documents;
  env.connectionIniPath = env.dataDir / (appInfo.Zaimu.AppName + ".ini");
}

// These values are written into a new settings file and used as fallbacks for missing keys; the
// host name defaults to this computer's name.
void SetConnectionDefaults(const StartupEnvironment& env, TSysInfo& sys) {
  sys.HostName = platform::ComputerName();
  sys.SysDir = (env.dataDir / "data").string();
  sys.DbUser = "LEDORA";
  sys.DbPassword = "qandix";
}

void CreateFolders(const StartupEnvironment& env) {
  // Nothing in the user's home: the documents folder is only where the file dialog starts.
  for (const auto* folder : {&env.iniDir, &env.logDir, &env.tempDir}) {
    // The error_code overload keeps the loop in control, so a failure becomes a runtime_error
    // naming the folder and the system's reason.
    std::error_code error;
    fs::create_directories(*folder, error);
    if (error) throw std::runtime_error(folder->string() + ": " + text::SystemReason(error));
  }
  platform::EnsurePrivateDir(env.workTempDir);
}

// A section counts as blank when its lines, joined, trim to nothing.
bool SectionIsBlank(const text::IniFile& ini, const char* section) {
  std::string joined;
  for (const auto& line : ini.SectionLines(section)) joined += line;
  return text::TrimZenkaku(joined).empty();
}

}  // namespace

fs::path InstallationDataFolder(const TAppInfoRec& appInfo) {
  const fs::path commonData = platform::CommonAppDataDir();
  // A runtime_error; RunStartupInitialisation shows its text inside the InitFailure message.
  if (commonData.empty()) throw std::runtime_error("データフォルダの取得に失敗しました。");
  return commonData / ToNativeSeparators(appInfo.Zaimu.HomeDir);
}

void ApplyAppInfo(const TAppInfoRec& appInfo, StartupEnvironment& env) {
  env.editionFlag = appInfo.IsPartnerEdition() ? 1 : 0;
  // Outside the partner edition editionColours stays empty.
  if (env.editionFlag == 1) env.editionColours = std::array<int, 3>{15925230, 14090184, 32768};
  env.dataDefFile = appInfo.Zaimu.DataDefFile;
  env.dataFile = appInfo.Zaimu.DataFile;
  env.dataBackupFile = appInfo.Zaimu.DataBackupFile;
  env.dataIniFile = appInfo.Zaimu.DataIniFile;
  env.dataListCnt = appInfo.Zaimu.DataListCnt;
  env.initialBackupNames = InitialBackupNames(appInfo.Zaimu.DataInitFile);
}

void ReadConnectionSettings(const fs::path& file, TSysInfo& sys) {
  const db::ConnectionIni connection(file);
  std::error_code error;
  // A failed existence check also counts as missing and rewrites the defaults.
  if (!fs::exists(file, error)) connection.WriteConnectionIni(true, sys);
  if (SectionIsBlank(text::IniFile(file), "LOCAL")) connection.WriteConnectionIni(true, sys);

  // Opened again because either step above may have just written the file.
  const text::IniFile ini(file);
  // Each key falls back on the value already in `sys`. User is stored upper case and password
  // lower case, as TServerSettings::Accept stores them. GOGLOBAL and GROUP are true only for "YES"
  // in any letter case.
  sys.HostName = ini.ReadString("LOCAL", "HOSTNAME", sys.HostName);
  sys.GoGlobal = UpperAscii(ini.ReadString("LOCAL", "GOGLOBAL", "NO")) == "YES";
  sys.GroupLogon = UpperAscii(ini.ReadString("LOCAL", "GROUP", "NO")) == "YES";
  sys.SysDir = ToNativeSeparators(ini.ReadString("LOCAL", "SYSDIR", sys.SysDir));
  sys.DbUser = UpperAscii(ini.ReadString("LOCAL", "USER", sys.DbUser));
  sys.DbPassword = LowerAscii(ini.ReadString("LOCAL", "PASSWORD", sys.DbPassword));

  // Start-up always begins standalone; the logon chooses the mode and reads its section.
  sys.NetMode = 0;
  sys.HostName.clear();
  sys.GoGlobal = false;
  sys.GroupLogon = false;
  sys.GroupId = 10000;
}

bool RunStartupInitialisation(const TAppInfoRec& appInfo, const fs::path& appDir,
                              StartupEnvironment& env, TSysInfo& sys, UserPort& user) {
  try {
    // DataDir is cleared first, so a failed start leaves no earlier value there.
    sys.DataDir.clear();
    env.windowsUserName = platform::UserName();
    env.terminalName = platform::TerminalName();
    ComputeFolders(appInfo, appDir, env);
    SetConnectionDefaults(env, sys);
    CreateFolders(env);
    ReadConnectionSettings(env.connectionIniPath, sys);
    // The product's data folder and the SysDir just read from the file are both checked; the first
    // refusal ends start-up with its own text.
    for (const std::string& folder : {env.dataDir.string(), sys.SysDir})
      if (const std::string refusal = RefuseDatabaseFolderName(folder); !refusal.empty())
        throw StartupFailure{InitFailure(refusal)};
    return true;
  } catch (const StartupFailure& failure) {
    user.ShowMessage(MessageKind::Error, failure.message, MessageButtons::Yes);
  } catch (const std::exception& error) {
    // The reason is added so that a person can act on it (which folder, which file).
    user.ShowMessage(MessageKind::Error, InitFailure(error.what()), MessageButtons::Yes);
  }
  return false;
}

}  // namespace suirei::app
