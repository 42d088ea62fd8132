/*
 * Builds the part every exporter shares. The constructor finds the settings folder, reads the
 * accounting product's name and version from the registry and makes the caption. It then loads the
 * target code's section of the link settings. Close() writes those settings back, or the
 * destructor does when Close() was never called. Either way they are written only when loading
 * raised no error, so a settings file that could not be read is left as it was. SetSystemNode and
 * SetBasicNode write the SYSTEM and BASIC nodes from the filled fields.
 */
#include "export/com_data_export.h"

#include <iostream>
#include <system_error>

#include "core/ascii_case.h"
#include "core/paths.h"
#include "export/data_export_error.h"
#include "export/xml_save_doc.h"
#include "platform/folders.h"
#include "platform/registry_store.h"
#include "text/ini_file.h"

namespace suirei::exporting {
namespace {

constexpr std::size_t kIniValueLimit = 2047;  // the product reads ini values into 2048 bytes

// Uses the common application data folder, or the executable's folder when that comes back empty.
// The product's home folder is stored with backslashes and goes through ToNativeSeparators before
// it is joined.
std::filesystem::path IniFolder(const ProductKeys& product) {
  std::filesystem::path base = platform::CommonAppDataDir();
  if (base.empty()) base = platform::ExecutableDir();
  return base / ToNativeSeparators(product.homeDir) / "ini";
}

}  // namespace

// Only UG_G is renamed. Any other code is its own section name.
std::string SettingsSectionOf(std::string_view targetCode) {
  if (targetCode == "UG_G") return "GAIKYOUSYO";
  return std::string(targetCode);
}

// Walks the maker's subkeys from last to first and reads the value from the first match, so the
// match listed last wins. The match is a case-blind substring test against the lowered
// productRegKey plus "08". No matching key, or a matching key without the value, gives an empty
// string.
std::string ReadProductRegistryValue(const ProductKeys& product, std::string_view name) {
  const platform::RegistryStore store;
  const std::string makerKey = "HKEY_LOCAL_MACHINE\\" + product.makerRegKey;
  const std::string pattern = LowerAscii(product.productRegKey) + "08";
  const auto subKeys = store.SubKeys(makerKey);
  for (auto it = subKeys.rbegin(); it != subKeys.rend(); ++it) {
    if (LowerAscii(*it).find(pattern) == std::string::npos) continue;
    return store.ReadString(makerKey + "\\" + *it, name).value_or("");
  }
  return {};
}

TComDataExport::TComDataExport(std::string code, int launchId, std::string exportPath,
                               const ProductKeys& product)
    : targetCode(std::move(code)), launchFunctionId(launchId) {
  iniDir = IniFolder(product);
  // Creating the folder is best effort: its error is dropped and construction goes on.
  std::error_code ignored;
  std::filesystem::create_directories(iniDir, ignored);
  // A launch id of 0, a user start, falls back to function id 2.
  functionId = launchFunctionId != 0 ? launchFunctionId : 2;
  programName = ReadProductRegistryValue(product, "Product");
  programVer = ReadProductRegistryValue(product, "Version");
  // The caption names the accounting product, so it is made once its name is known.
  caption = "内訳概況書の翠嶺（平成16年度以降用） from " + programName + "（概況書）";
  exportFilePath = std::move(exportPath);
  // Runs after exportFilePath is set, so a user start can have it replaced by the stored
  // EXPORTFILE.
  LoadLinkSettings();
}

TComDataExport::~TComDataExport() {
  // Close() sets closed_ before it saves, so the settings are not written twice, and a Close()
  // that threw is not retried here.
  if (closed_) return;
  try {
    Close();
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
  }
}

void TComDataExport::Close() {
  closed_ = true;
  SaveLinkSettings();
}

std::string TComDataExport::SettingsSection() const { return SettingsSectionOf(targetCode); }

// A read failure is kept in settingsLoadError_ instead of thrown, so construction still succeeds
// with empty names. The kept error also stops SaveLinkSettings from overwriting the file.
void TComDataExport::LoadLinkSettings() {
  try {
    const text::IniFile ini(SettingsFilePath());
    const auto section = SettingsSection();
    dataName = ini.ReadString(section, "DATA", "", kIniValueLimit);
    komonsakiName = ini.ReadString(section, "KOMONSAKI", "", kIniValueLimit);
    // EXPORTFILE is read only when no caller code was given. A caller's path stays as passed.
    if (launchFunctionId == 0)
      exportFilePath = ini.ReadString(section, "EXPORTFILE", "", kIniValueLimit);
  } catch (const text::EIniFileError& error) {
    settingsLoadError_ = error.what();
  }
}

// Any failure, whether from a key write or from UpdateFile, becomes one runtime_error that names
// the settings path.
void TComDataExport::SaveLinkSettings() const {
  if (!settingsLoadError_.empty()) return;
  try {
    text::IniFile ini(SettingsFilePath());
    const auto section = SettingsSection();
    ini.WriteString(section, "DATA", dataName);
    ini.WriteString(section, "KOMONSAKI", komonsakiName);
    if (launchFunctionId == 0) ini.WriteString(section, "EXPORTFILE", exportFilePath);
    ini.UpdateFile();
  } catch (const std::exception&) {
    throw std::runtime_error(SettingsFilePath().string() + " に書き込めません");
  }
}

void TComDataExport::SetSystemNode(TXmlSaveDoc& doc) const {
  auto* root = doc.CreateRoot("REPORT", "");
  auto* system = doc.AddNode(root, "SYSTEM");
  doc.AddTextNode(system, "GYOUMUPREFIX", gyoumuPrefix);
  doc.AddTextNode(system, "VERSION", std::to_string(fileVersion));
  doc.AddTextNode(system, "FUNCTIONID", std::to_string(functionId));
  doc.AddTextNode(system, "CONNECTEDPROGRAMVER", connectedProgramVer);
  doc.AddTextNode(system, "PROGRAMNAME", programName);
  doc.AddTextNode(system, "PROGRAMVER", programVer);
}

void TComDataExport::SetBasicNode(TXmlSaveDoc& doc) const {
  // Only the UG16 prefix gets a BASIC node here. Any other prefix is refused with code 256 instead
  // of written.
  if (gyoumuPrefix != "UG16")
    throw EDataExportError("業務Prefixが条件に加えられていません。",
                           "SetBasicNode(BASICﾉｰﾄﾞを作成)", 256);
  auto* basic = doc.AddNode(nullptr, "BASIC");
  doc.AddTextNode(basic, "KOMONSAKINAME", komonsakiName);
  doc.AddTextNode(basic, "JIGYOUNENDOFROM", FormatYyyymmdd(kishu));
  doc.AddTextNode(basic, "JIGYOUNENDOTO", FormatYyyymmdd(kimatu));
}

}  // namespace suirei::exporting
