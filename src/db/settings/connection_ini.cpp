/*
 * Reads and writes the connection settings file through text::IniFile. Each call opens the file
 * afresh and, when it writes, flushes with UpdateFile, so nothing is cached between calls. The
 * initial write fills APPLICATION with a fixed window rectangle and connect mode 0, copies `sys`
 * into LOCAL, and leaves SERVER blank except for the user and password. Later writes and every
 * load touch only the section of the given mode.
 */
#include "db/settings/connection_ini.h"


#include "core/ascii_case.h"
#include "core/paths.h"
#include "text/ini_file.h"

namespace suirei::db {
namespace {

constexpr const char* kDefaultUser = "LEDORA";
constexpr const char* kDefaultPassword = "qandix";

// Only mode 1 selects SERVER; 0, 2 and any other mode use LOCAL.
const char* SectionOf(int mode) { return mode == 1 ? "SERVER" : "LOCAL"; }

void WriteModeSection(text::IniFile& ini, const char* section, const TSysInfo& sys) {
  ini.WriteString(section, "HOSTNAME", sys.HostName);
  ini.WriteFlag(section, "GOGLOBAL", sys.GoGlobal);
  ini.WriteFlag(section, "GROUP", sys.GroupLogon);
  ini.WriteString(section, "SYSDIR", sys.SysDir);
  ini.WriteString(section, "USER", sys.DbUser);
  ini.WriteString(section, "PASSWORD", sys.DbPassword);
}

}  // namespace

bool ConnectionIni::WriteConnectionIni(bool initial, TSysInfo& sys) const {
  text::IniFile ini(path_);
  if (!initial) {
    WriteModeSection(ini, SectionOf(sys.NetMode), sys);
    ini.UpdateFile();
    return true;
  }
  // A local setup keeps no host, and because `sys` is passed by reference the clear also reaches
  // the caller's record before LOCAL is written.
  if (sys.NetMode == 0) sys.HostName.clear();
  ini.EraseSection("DATABASE");
  ini.EraseSection("MAINFORM");
  ini.WriteString("APPLICATION", "TOP", "0");
  ini.WriteString("APPLICATION", "LEFT", "0");
  ini.WriteString("APPLICATION", "WIDTH", "1024");
  ini.WriteString("APPLICATION", "HEIGHT", "738");
  ini.WriteString("APPLICATION", "CONNECT", "0");
  WriteModeSection(ini, "LOCAL", sys);
  ini.WriteString("SERVER", "HOSTNAME", "");
  ini.WriteFlag("SERVER", "GOGLOBAL", false);
  ini.WriteFlag("SERVER", "GROUP", false);
  ini.WriteString("SERVER", "SYSDIR", "");
  ini.WriteString("SERVER", "USER", sys.DbUser);
  ini.WriteString("SERVER", "PASSWORD", sys.DbPassword);
  ini.UpdateFile();
  return true;
}

void ConnectionIni::SaveConnectMode(int mode) const {
  // Modes 3 and above are never stored, so LoadConnectMode goes on answering the last mode below
  // 3.
  if (mode >= 3) return;
  text::IniFile ini(path_);
  ini.WriteInteger("APPLICATION", "CONNECT", mode);
  ini.UpdateFile();
}

int ConnectionIni::LoadConnectMode() const {
  return text::IniFile(path_).ReadInteger("APPLICATION", "CONNECT", 0);
}

int ConnectionIni::LoadConnectionIni(int mode, TSysInfo& sys) const {
  const text::IniFile ini(path_);
  const char* section = SectionOf(mode);
  sys.HostName = ini.ReadString(section, "HOSTNAME", "");
  sys.GoGlobal = ini.ReadFlag(section, "GOGLOBAL", false);
  // The product upper-cases the folder because Windows paths ignore case; here case matters,
  // so the folder is kept as written and only its separators are made native.
  sys.SysDir = ToNativeSeparators(ini.ReadString(section, "SYSDIR", ""));
  // A missing USER or PASSWORD falls back to the built-in defaults. The case rule (user upper,
  // password lower, ASCII only) applies to read and default values alike.
  sys.DbUser = UpperAscii(ini.ReadString(section, "USER", kDefaultUser));
  sys.DbPassword = LowerAscii(ini.ReadString(section, "PASSWORD", kDefaultPassword));
  // GROUP is written but never read back: every load turns group logon off.
  sys.GroupLogon = false;
  return 1;
}

}  // namespace suirei::db
