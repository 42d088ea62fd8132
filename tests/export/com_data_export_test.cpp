/*
 * Tests the header an exporter writes and the settings it carries between runs. A
 * TGaikyosyoDataExport reads its defaults from Suirei.ini under the folder named by
 * SUIREI_COMMON_APPDATA, and product name and version from the registry kept in the file named by
 * SUIREI_REGISTRY. It fills the SYSTEM and BASIC nodes of a TXmlSaveDoc and writes its settings
 * back on Close or destruction. The fixture points both variables into a fresh scratch directory,
 * so each test starts with no settings and no installed product.
 */
#include "export/com_data_export.h"

#include <gtest/gtest.h>

#include "export/data_export_error.h"
#include "export/gaikyosyo_data_export.h"
#include "export/xml_save_doc.h"
#include "platform/registry_store.h"
#include "support/testkit.h"
#include "text/cp932.h"
#include "text/ini_file.h"

namespace suirei::exporting {
namespace {

using namespace std::chrono;
using testkit::ReadFileBytes;
using testkit::ScopedEnv;
using testkit::ScratchDir;
using testkit::WriteFileBytes;
using testkit::XmlText;

// Products are installed as subkeys under this key, and ReadProductRegistryValue picks among those
// subkeys.
constexpr const char* kMakerKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVANE";

class ExportHeaderTest : public ::testing::Test {
 protected:
  // dir_ is declared before common_ and registry_, so it is constructed first and the paths built
  // from it exist when they are used; reordering the fields would break this.
  ExportHeaderTest()
      : common_("SUIREI_COMMON_APPDATA", dir_ / "common"),
        registry_("SUIREI_REGISTRY", dir_ / "registry.ini") {}

  void InstallProduct(const std::string& subKey, const std::string& product,
                      const std::string& version) {
    platform::RegistryStore store;
    store.WriteString(std::string(kMakerKey) + "\\" + subKey, "Product", product);
    store.WriteString(std::string(kMakerKey) + "\\" + subKey, "Version", version);
  }

  std::filesystem::path SettingsFile() const {
    return dir_ / "common" / "orvane" / "ledorazaimu" / "ini" / "Suirei.ini";
  }

  // The settings file is held as CP932, so the test's UTF-8 text is converted before writing.
  void WriteSettings(const std::string& utf8) { WriteFileBytes(SettingsFile(), text::Utf8ToCp932(utf8)); }

  ScratchDir dir_;
  ScopedEnv common_;
  ScopedEnv registry_;
  ProductKeys product_;
};

TEST_F(ExportHeaderTest, HeaderAndBasicBlockMatchTheReferenceFile) {
  InstallProduct("LedoraZaimu08", "レドラ財務", "8.1.2");
  TGaikyosyoDataExport exporter(0, "", product_);
  // The name holds all five XML special characters, so both the reference bytes and the parsed
  // text show each one escaped.
  exporter.komonsakiName = "株式会社A&B<C>\"D'E";
  exporter.kishu = year{2016} / April / 1;
  exporter.kimatu = year{2017} / March / 31;

  TXmlSaveDoc doc("1.0", "Shift_JIS", "");
  exporter.SetSystemNode(doc);
  exporter.SetBasicNode(doc);
  const auto file = dir_ / "out.xml";
  doc.SaveToFile(file);

  // Byte-for-byte equality with the reference file also fixes the encoding, the layout and the
  // line ends.
  EXPECT_EQ(ReadFileBytes(file), ReadFileBytes(SUIREI_TEST_DATA_DIR "/header_basic.xml"));
  EXPECT_EQ(XmlText(file, "/REPORT/BASIC/KOMONSAKINAME"),
            "株式会社A&amp;B&lt;C&gt;&quot;D&apos;E");
  EXPECT_EQ(XmlText(file, "/REPORT/BASIC/JIGYOUNENDOFROM"), "20160401");
  EXPECT_EQ(XmlText(file, "/REPORT/BASIC/JIGYOUNENDOTO"), "20170331");
  EXPECT_EQ(XmlText(file, "/REPORT/SYSTEM/FUNCTIONID"), "2");
  EXPECT_EQ(XmlText(file, "/REPORT/SYSTEM/PROGRAMNAME"), "レドラ財務");
  // BASIC is the second child of REPORT because SetSystemNode ran before SetBasicNode.
  EXPECT_EQ(XmlText(file, "name(/REPORT/*[2])"), "BASIC");
}

TEST_F(ExportHeaderTest, WithoutLaunchIdTheExportFileComesFromAndGoesBackToTheSettings) {
  // The OTHER section and the DATA key are present to show that the rewrite keeps what the
  // exporter did not change.
  WriteSettings("[OTHER]\r\nKEEP=1\r\n[GAIKYOUSYO]\r\nDATA=前回データ\r\nKOMONSAKI=顧問先\r\n"
                "EXPORTFILE=/home/user/out.xml\r\n");
  {
    // With launch id 0 the given path is ignored and EXPORTFILE is used. The destructor at the
    // closing brace writes the changed name and path back.
    TGaikyosyoDataExport exporter(0, "/ignored.xml", product_);
    EXPECT_EQ(exporter.functionId, 2);
    EXPECT_EQ(exporter.exportFilePath, "/home/user/out.xml");
    EXPECT_EQ(exporter.dataName, "前回データ");
    EXPECT_EQ(exporter.komonsakiName, "顧問先");
    EXPECT_EQ(exporter.targetCode, "UG_G");
    exporter.komonsakiName = "新しい顧問先";
    exporter.exportFilePath = "/home/user/new.xml";
  }
  const text::IniFile ini(SettingsFile());
  EXPECT_EQ(ini.ReadString("GAIKYOUSYO", "KOMONSAKI", "?"), "新しい顧問先");
  EXPECT_EQ(ini.ReadString("GAIKYOUSYO", "EXPORTFILE", "?"), "/home/user/new.xml");
  EXPECT_EQ(ini.ReadString("GAIKYOUSYO", "DATA", "?"), "前回データ");
  EXPECT_EQ(ini.ReadString("OTHER", "KEEP", "?"), "1");
}

TEST_F(ExportHeaderTest, WithLaunchIdTheGivenPathIsUsedAndExportFileLeftAlone) {
  WriteSettings("[GAIKYOUSYO]\r\nEXPORTFILE=/home/user/out.xml\r\n");
  {
    // A nonzero launch id becomes the function id, and its path is used as given. EXPORTFILE is
    // left as it was after destruction.
    TGaikyosyoDataExport exporter(3, "/parent/given.xml", product_);
    EXPECT_EQ(exporter.functionId, 3);
    EXPECT_EQ(exporter.exportFilePath, "/parent/given.xml");
    TXmlSaveDoc doc("1.0", "Shift_JIS", "");
    exporter.SetSystemNode(doc);
    doc.SaveToFile(dir_ / "a.xml");
    EXPECT_EQ(XmlText(dir_ / "a.xml", "/REPORT/SYSTEM/FUNCTIONID"), "3");
  }
  EXPECT_EQ(text::IniFile(SettingsFile()).ReadString("GAIKYOUSYO", "EXPORTFILE", "?"),
            "/home/user/out.xml");
}

TEST_F(ExportHeaderTest, NoSettingsFileReadsEmptyAndIsCreatedOnClose) {
  TGaikyosyoDataExport exporter(0, "", product_);
  EXPECT_EQ(exporter.exportFilePath, "");
  EXPECT_EQ(exporter.komonsakiName, "");
  exporter.Close();
  EXPECT_TRUE(text::IniFile(SettingsFile()).ValueExists("GAIKYOUSYO", "EXPORTFILE"));
}

TEST_F(ExportHeaderTest, LongSettingValuesAreReadCutTo2047Bytes) {
  // 2046 ASCII bytes then a double-byte character: the cut may not split it.
  WriteSettings("[GAIKYOUSYO]\r\nKOMONSAKI=" + std::string(2046, 'a') + "漢字\r\n");
  TGaikyosyoDataExport exporter(0, "", product_);
  // At most 2047 bytes are kept. Here the 2047th byte would be the first half of 漢, so the value
  // stops after the 2046 ASCII bytes.
  EXPECT_EQ(exporter.komonsakiName, std::string(2046, 'a'));
}

TEST_F(ExportHeaderTest, ASettingsFileThatCannotBeReadIsNeverRewritten) {
  // The value ends in a byte that does not decode, so loading fails. The exporter reports it
  // through SettingsLoadError, and its destructor leaves the file's bytes as they were even though
  // a field was changed.
  const std::string broken = "[GAIKYOUSYO]\r\nKOMONSAKI=\x82\r\n";
  WriteFileBytes(SettingsFile(), broken);
  {
    TGaikyosyoDataExport exporter(0, "", product_);
    EXPECT_FALSE(exporter.SettingsLoadError().empty());
    exporter.komonsakiName = "上書き";
  }
  EXPECT_EQ(ReadFileBytes(SettingsFile()), broken);
}

TEST_F(ExportHeaderTest, ASettingsFileThatCannotBeWrittenIsReported) {
  TGaikyosyoDataExport exporter(0, "", product_);
  std::filesystem::create_directories(SettingsFile());  // a folder where the file should be
  try {
    // Close throws runtime_error whose text is the settings path followed by the cannot-write
    // message.
    exporter.Close();
    FAIL() << "expected an error";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()), SettingsFile().string() + " に書き込めません");
  }
}

TEST_F(ExportHeaderTest, TheLastMatchingRegistrySubkeyWins) {
  struct Case {
    std::vector<std::string> subKeys;
    std::string expectedVersion;
  };
  // Case is ignored, 07 and OTHER08 do not match, and among matches the subkey last in name order
  // is read: ZLEDORAZAIMU08 wins over ALEDORAZAIMU08 even though it was installed first.
  const Case cases[] = {
      {{}, ""},
      {{"LEDORAZAIMU07"}, ""},
      {{"LedoraZaimu08"}, "v-LedoraZaimu08"},
      {{"LEDORAZAIMU08", "LEDORAZAIMU08_B", "OTHER08"}, "v-LEDORAZAIMU08_B"},
      {{"ZLEDORAZAIMU08", "ALEDORAZAIMU08"}, "v-ZLEDORAZAIMU08"},  // listed by name
  };
  for (const auto& c : cases) {
    // Deleting the file empties the registry, so each case sees only its own subkeys.
    std::filesystem::remove(dir_ / "registry.ini");
    for (const auto& key : c.subKeys) InstallProduct(key, "p", "v-" + key);
    EXPECT_EQ(ReadProductRegistryValue(product_, "Version"), c.expectedVersion)
        << testing::PrintToString(c.subKeys);
  }
}

TEST_F(ExportHeaderTest, AnUnknownBusinessPrefixIsRefusedWithCode256) {
  TGaikyosyoDataExport exporter(0, "", product_);
  // SetSystemNode still succeeds with this prefix; only SetBasicNode throws, with code 256 and a
  // detail naming that method.
  exporter.gyoumuPrefix = "XX99";
  TXmlSaveDoc doc("1.0", "Shift_JIS", "");
  exporter.SetSystemNode(doc);
  try {
    exporter.SetBasicNode(doc);
    FAIL() << "expected EDataExportError";
  } catch (const EDataExportError& error) {
    EXPECT_STREQ(error.what(), "業務Prefixが条件に加えられていません。");
    EXPECT_EQ(error.Detail, "SetBasicNode(BASICﾉｰﾄﾞを作成)");
    EXPECT_EQ(error.Code, 256);
  }
}

}  // namespace
}  // namespace suirei::exporting
