/*
 * Reads AppInfo.ini into TAppInfoRec. The OEM key first decides whether the file's values are used
 * at all. Then one helper per known section fills its fields, and every other section is kept as
 * raw lines. Reading goes into a local record that replaces the caller's only at the end, so an
 * exception leaves `record` as it was.
 */
#include "app/startup/app_info.h"

#include <set>

#include "core/ascii_case.h"
#include "text/ini_file.h"

namespace suirei::app {
namespace {

using text::IniFile;

void ReadApplication(const IniFile& ini, TAppInfoRec::ApplicationSection& s) {
  const char* section = "Application";
  // Each key falls back to an empty string or zero, not to the struct's built-in default. A
  // partner file that leaves out Since therefore gets an empty value.
  s.Since = ini.ReadString(section, "Since", "");
  s.RegKey = ini.ReadString(section, "RegKey", "");
  s.VerMajorDiff = ini.ReadInteger(section, "VerMajorDiff", 0);
  s.VerMinorDiff = ini.ReadInteger(section, "VerMinorDiff", 0);
  s.VerRevDiff = ini.ReadInteger(section, "VerRevDiff", 0);
  s.VerTest = ini.ReadString(section, "VerTest", "");
}

void ReadCompany(const IniFile& ini, TAppInfoRec::CompanySection& s) {
  const char* section = "Company";
  s.Name = ini.ReadString(section, "Name", "");
  s.ZipCode = ini.ReadString(section, "ZipCode", "");
  s.Addr = ini.ReadString(section, "Addr", "");
  s.TEL = ini.ReadString(section, "TEL", "");
  s.FAX = ini.ReadString(section, "FAX", "");
  s.Mail = ini.ReadString(section, "Mail", "");
  s.URL = ini.ReadString(section, "URL", "");
}

void ReadZaimu(const IniFile& ini, TAppInfoRec::ZaimuSection& s) {
  const char* section = "Zaimu";
  s.AppName = ini.ReadString(section, "AppName", "");
  s.AppTitle = ini.ReadString(section, "AppTitle", "");
  s.AppTitle_CL = ini.ReadString(section, "AppTitle_CL", "");
  s.RegKey = ini.ReadString(section, "RegKey", "");
  s.HomeDir = ini.ReadString(section, "HomeDir", "");
  s.ShareDir = ini.ReadString(section, "ShareDir", "");
  s.ServerDir = ini.ReadString(section, "ServerDir", "");
  s.ServerTempDir = ini.ReadString(section, "ServerTempDir", "");
  s.DataDefFile = ini.ReadString(section, "DataDefFile", "");
  s.DataFile = ini.ReadString(section, "DataFile", "");
  s.DataBackupFile = ini.ReadString(section, "DataBackupFile", "");
  s.DataInitFile = ini.ReadString(section, "DataInitFile", "");
  s.DataIniFile = ini.ReadString(section, "DataIniFile", "");
  // DataListCnt alone keeps 120 as its fallback.
  s.DataListCnt = ini.ReadInteger(section, "DataListCnt", 120);
}

void ReadEChobo(const IniFile& ini, TAppInfoRec::EChoboSection& s) {
  const char* section = "EChobo";
  s.AppTitle = ini.ReadString(section, "AppTitle", "");
  s.DataDir = ini.ReadString(section, "DataDir", "");
  s.WriteDirFmt = ini.ReadString(section, "WriteDirFmt", "");
}

void ReadOtherSections(const IniFile& ini, TAppInfoRec& record) {
  // Section names are compared in lower case, so "ZAIMU" or "Echobo" count as known and are not
  // copied again.
  const std::set<std::string> known = {"application", "company", "zaimu", "echobo"};
  for (const auto& section : ini.Sections()) {
    if (!known.count(LowerAscii(section))) record.OtherSections.emplace_back(section, ini.SectionLines(section));
  }
}

}  // namespace

int ReadAppInfo(const std::filesystem::path& path, TAppInfoRec& record) {
  std::error_code error;
  // A failed existence check also counts as missing.
  if (!std::filesystem::exists(path, error)) return kAppInfoMissing;
  try {
    const IniFile ini(path);
    TAppInfoRec read;
    // ValueExists separates a missing OEM key from an empty one. An empty OEM is not "-", so the
    // whole file is then read.
    const bool hasOem = ini.ValueExists("Application", "OEM");
    read.Application.OEM = ini.ReadString("Application", "OEM", "");
    // A file without OEM and the standard edition's "-" both reset the caller's record to the
    // built-in defaults, ignoring the rest of the file.
    if (!hasOem || read.Application.OEM == "-") {
      record = TAppInfoRec{};
      return kAppInfoRead;
    }
    ReadApplication(ini, read.Application);
    ReadCompany(ini, read.Company);
    ReadZaimu(ini, read.Zaimu);
    ReadEChobo(ini, read.EChobo);
    ReadOtherSections(ini, read);
    record = std::move(read);
    return kAppInfoRead;
  } catch (const std::exception&) {
    return kAppInfoUnreadable;
  }
}

}  // namespace suirei::app
