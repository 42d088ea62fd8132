#pragma once
// The application information file AppInfo.ini beside the program: the edition, the maker's
// registry key and the accounting product's names, folders and file names.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace suirei::app {

struct TAppInfoRec {
  struct ApplicationSection {
    std::string OEM = "-";  // "-" standard edition, "Tenmaku" partner edition
    std::string Since = "1985";
    std::string RegKey = "\\SOFTWARE\\ORVANE";
    int VerMajorDiff = 0;
    int VerMinorDiff = 0;
    int VerRevDiff = 0;
    std::string VerTest;
  } Application;

  struct CompanySection {
    std::string Name = "株式会社オルヴェイン";
    std::string ZipCode;
    std::string Addr;
    std::string TEL;
    std::string FAX;
    std::string Mail;
    std::string URL;
  } Company;

  struct ZaimuSection {
    std::string AppName = "ldzaimu";
    std::string AppTitle = "レドラ財務";
    std::string AppTitle_CL = "顧問先版";
    std::string RegKey = "LEDORAZAIMU";
    std::string HomeDir = "orvane\\ledorazaimu";
    std::string ShareDir = "ledorazaimu";
    std::string ServerDir = "\\ledorazaimu\\data";
    std::string ServerTempDir = "\\ledorazaimu\\temp";
    std::string DataDefFile = "ldaccdef.fdb";
    std::string DataFile = "ldacc.fdb";
    std::string DataBackupFile = "ldacc.fbk";
    std::string DataInitFile = "acc%d.gbk";
    std::string DataIniFile = "ldacc.ini";
    int DataListCnt = 120;
  } Zaimu;

  struct EChoboSection {
    std::string AppTitle = "レドラ電子帳簿";
    std::string DataDir = "ldzview";
    std::string WriteDirFmt = "ldz%.2dcd";
  } EChobo;

  // Sections of the maker's other products: read and kept as "key=value" lines, not used here.
  std::vector<std::pair<std::string, std::vector<std::string>>> OtherSections;

  bool IsPartnerEdition() const { return Application.OEM == "Tenmaku"; }
};

// Reading results.
inline constexpr int kAppInfoRead = 1;       // filled from the file, or with the defaults
inline constexpr int kAppInfoMissing = 0;    // the file does not exist
inline constexpr int kAppInfoUnreadable = -10;

// Fills `record`. When OEM is missing or "-", the whole record takes the built-in defaults.
int ReadAppInfo(const std::filesystem::path& path, TAppInfoRec& record);

}  // namespace suirei::app
