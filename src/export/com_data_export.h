#pragma once
// The base of every exporter: which tax-form module the file is for (the target code), the
// identity and version texts of the file header, and the small settings file "Suirei.ini" in
// which the link tool remembers, per target code, the last data name, client name and output
// file. It writes the two parts every file shares, SYSTEM and BASIC; the body is the concrete
// exporter's `SetDataNode`.

#include <filesystem>
#include <string>

#include "core/dates.h"

namespace suirei::exporting {

class TXmlSaveDoc;

// What the exporter needs to know of the accounting product (from AppInfo.ini).
struct ProductKeys {
  std::string homeDir = "orvane\\ledorazaimu";  // product folder under the common data folder
  std::string makerRegKey = "\\SOFTWARE\\ORVANE";
  std::string productRegKey = "LEDORAZAIMU";
};

class TComDataExport {
 public:
  // Fills the fields and reads the settings file. `launchFunctionId` is the caller code given
  // on the command line (0 when a user started the program); `exportFilePath` the output path
  // given there (replaced by the settings file's EXPORTFILE when the caller code is 0).
  TComDataExport(std::string targetCode, int launchFunctionId, std::string exportFilePath,
                 const ProductKeys& product);
  // Writes the settings back unless Close() did already; a failure is reported on standard
  // error, since a destructor cannot throw. Call Close() to get the error.
  virtual ~TComDataExport();
  TComDataExport(const TComDataExport&) = delete;
  TComDataExport& operator=(const TComDataExport&) = delete;

  // Writes the settings file. Throws std::runtime_error "<path> に書き込めません" on failure.
  void Close();

  void SetSystemNode(TXmlSaveDoc& doc) const;
  void SetBasicNode(TXmlSaveDoc& doc) const;
  virtual void SetDataNode(TXmlSaveDoc& doc) = 0;

  std::filesystem::path SettingsFilePath() const { return iniDir / "Suirei.ini"; }
  // Why the settings file could not be read (empty when it was read or did not exist). A
  // settings file that could not be read is never rewritten.
  const std::string& SettingsLoadError() const { return settingsLoadError_; }

  // Fields, in the order they are filled.
  std::filesystem::path iniDir;
  std::string caption;
  std::string targetProgramName = "内訳概況書の翠嶺（概況書）";
  std::string targetCode;
  int launchFunctionId = 0;
  std::string gyoumuPrefix = "UG16";
  int fileVersion = 1;
  int functionId = 2;
  std::string connectedProgramVer = "8.0.0";
  std::string programName;
  std::string programVer;
  std::string minimumVersion = "8.0.0";
  std::string komonsakiName;
  int nendo = 0;
  Date kishu = kZeroDate;
  Date kimatu = kZeroDate;
  int startMonthSelector = 99;  // the data set's closing day; 99 is the month end
  std::string dataKey;
  std::string dataName;
  int firstSlot = 0;
  int lastSlot = 0;
  int closingSlotCount = 0;
  int taxExcluded = 0;
  int taxKanni = 0;
  int taxJigyou = 0;
  int accumulation = 0;
  int dataType = 0;
  int codeType = 0;
  std::string exportFilePath;
  int targetKind = 1;

 private:
  std::string SettingsSection() const;
  void LoadLinkSettings();
  void SaveLinkSettings() const;

  std::string settingsLoadError_;
  bool closed_ = false;
};

// The settings file section of a target code ("GAIKYOUSYO" for "UG_G").
std::string SettingsSectionOf(std::string_view targetCode);

// The "Product" or "Version" value of the accounting product's registry key: the last subkey
// of the maker's key whose lower-cased name contains the product's key word and "08".
std::string ReadProductRegistryValue(const ProductKeys& product, std::string_view name);

}  // namespace suirei::exporting
