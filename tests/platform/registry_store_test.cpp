/*
 * Tests RegistryStore, which serves registry-style keys and named string values from an INI file
 * whose section names are key paths. Before each test the fixture writes kStore, converted to
 * CP932, to a scratch file. Tests then read subkey lists and strings through fresh stores, write
 * values and read them back through a new store. IniFile inspects the raw sections to show that a
 * write reuses an existing section. Keys match regardless of letter case and of repeated, leading
 * or trailing backslashes.
 */
#include "platform/registry_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/testkit.h"
#include "text/cp932.h"
#include "text/ini_file.h"

namespace suirei::platform {
namespace {

namespace fs = std::filesystem;
using suirei::testkit::ScopedEnv;
using suirei::testkit::ScratchDir;
using Names = std::vector<std::string>;

// As the installer writes it: keys in no particular order and spelling, some only implied by
// deeper keys, one written with stray separators, a sibling whose name merely starts like
// ORVANE, and another root.
constexpr const char* kStore =
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVANE\\ledorazaimu08]\r\n"
    "Product=レドラ財務\r\n"
    "Version=8.1.2\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVANE\\LEDORAZAIMU07]\r\n"
    "Version=7.9.99\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVANE\\A_X]\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVANE\\AB\\Settings\\Deep]\r\n"
    "Version=1\r\n"
    "[HKEY_LOCAL_MACHINE\\software\\orvane\\LEDORAZAIMU08\\Options]\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVANEX\\Other]\r\n"
    "[HKEY_CURRENT_USER\\SOFTWARE\\ORVANE\\UserOnly]\r\n"
    "[\\HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVANE\\Empty\\]\r\n"
    "Version=\r\n";

class RegistryStoreTest : public ::testing::Test {
 protected:
  // Written in binary mode so the CR LF line ends reach the file unchanged, and converted to CP932
  // so the read-back tests show that the non-ASCII Product value comes back as UTF-8.
  void SetUp() override {
    std::ofstream(file_, std::ios::binary) << text::Utf8ToCp932(kStore);
  }
  ScratchDir scratch_;
  // Declared after scratch_ so the folder exists when the path is formed; SetUp rewrites the file
  // for each test, so every test starts from the same content.
  fs::path file_ = scratch_.path() / "registry.ini";
};

// A child is the next path element below the key, whether it has its own section or is only
// implied by a deeper one. The names ending in X and the cut-short key show that only whole
// elements match, and the empty key lists the roots.
TEST_F(RegistryStoreTest, SubKeysAreTheDirectChildrenSortedAsTheRegistryDoes) {
  // Trace of the first case: ledorazaimu08, LEDORAZAIMU07, A_X, AB (implied by AB\Settings\Deep),
  // LEDORAZAIMU08 again through the lower-case Options section, and Empty from the section with
  // stray backslashes. The two LEDORAZAIMU08 spellings merge into one, shown as ledorazaimu08, the
  // spelling of the first section.
  const struct {
    const char* key;
    Names expected;
  } cases[] = {
      // Upper-case order: 'B' (0x42) before '_' (0x5F); a lower-case fold would swap them.
      {"HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVANE",
       {"AB", "A_X", "Empty", "LEDORAZAIMU07", "ledorazaimu08"}},
      {"\\hkey_local_machine\\\\Software\\ORVANE\\",
       {"AB", "A_X", "Empty", "LEDORAZAIMU07", "ledorazaimu08"}},
      {"HKEY_LOCAL_MACHINE\\SOFTWARE", {"ORVANE", "ORVANEX"}},
      {"HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVANE\\AB", {"Settings"}},
      {"HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVANE\\LEDORAZAIMU08", {"Options"}},
      {"HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVANE\\A_X", {}},
      {"HKEY_LOCAL_MACHINE\\SOFTWARE\\ORV", {}},
      {"HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVANE\\Missing", {}},
      {"", {"HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE"}},
  };
  const RegistryStore store(file_);
  for (const auto& c : cases) EXPECT_EQ(store.SubKeys(c.key), c.expected) << c.key;
}

// Absent keys and absent names both give nullopt. This includes a key that has no values and is
// only a prefix of deeper sections. A value written empty gives an empty string, which is how an
// empty value is told apart from a missing one.
TEST_F(RegistryStoreTest, ReadStringFindsKeysAndNamesInAnyCaseAndSpelling) {
  const struct {
    const char* key;
    const char* name;
    std::optional<std::string> expected;
  } cases[] = {
      {"HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVANE\\LEDORAZAIMU08", "Product", "レドラ財務"},
      {"HKEY_LOCAL_MACHINE\\\\SOFTWARE\\ORVANE\\ledorazaimu08\\", "version", "8.1.2"},
      {"HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVANE\\Empty", "Version", ""},
      {"HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVANE\\Empty", "Product", std::nullopt},
      {"HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVANE\\AB", "Version", std::nullopt},  // implied only
      {"HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVANE", "Version", std::nullopt},
      {"HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVANE\\LEDORAZAIMU09", "Version", std::nullopt},
  };
  const RegistryStore store(file_);
  for (const auto& c : cases) {
    EXPECT_EQ(store.ReadString(c.key, c.name), c.expected) << c.key << " " << c.name;
  }
}

// Building a store on a missing file in a missing folder, and reading from it, must neither fail
// nor create anything.
TEST_F(RegistryStoreTest, AMissingFileIsAnEmptyStoreAndStaysMissing) {
  const fs::path missing = scratch_.path() / "none" / "registry.ini";
  const RegistryStore store(missing);
  EXPECT_EQ(store.SubKeys("HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVANE"), Names{});
  EXPECT_EQ(store.ReadString("HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVANE\\X", "Version"), std::nullopt);
  EXPECT_FALSE(fs::exists(missing));
}

// The three writes target one key spelled two ways and one name spelled two ways, so VERSION
// replaces the 8.0.0 written as Version; the store also has to create the missing parent folders.
TEST_F(RegistryStoreTest, WrittenValuesAreReadBackByANewStore) {
  const fs::path path = scratch_.path() / "etc" / "suirei" / "registry.ini";
  {
    RegistryStore store(path);
    const char* key = "HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVANE\\LEDORAZAIMU08";
    store.WriteString(key, "Product", "レドラ財務");
    store.WriteString("\\hkey_local_machine\\software\\orvane\\ledorazaimu08\\", "Version",
                      "8.0.0");
    store.WriteString(key, "VERSION", "8.1.2");
  }
  // The first store is gone before this one opens the file, so these reads prove the values
  // reached the file.
  const RegistryStore store(path);
  const char* key = "HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVANE\\LEDORAZAIMU08";
  EXPECT_EQ(store.ReadString(key, "Product"), "レドラ財務");
  EXPECT_EQ(store.ReadString(key, "Version"), "8.1.2");
  // One key, however it was spelled when written.
  EXPECT_EQ(store.SubKeys("HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVANE"), Names{"LEDORAZAIMU08"});
  // IniFile reads the raw file: one section shows that the second key spelling reused the first
  // section rather than adding its own.
  EXPECT_EQ(text::IniFile(path).Sections().size(), 1u);
}

TEST_F(RegistryStoreTest, WritingKeepsTheRestOfTheStoreAndItsSpelling) {
  const std::size_t sections = text::IniFile(file_).Sections().size();
  // Each temporary store ends with its statement, so the second write works on a new store over
  // the file the first one left.
  RegistryStore(file_).WriteString("HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVANE\\LEDORAZAIMU07",
                                   "Version", "7.9.100");
  // This key's section is spelled with a leading and a trailing backslash; the write must land
  // there, which the unchanged section count below checks.
  RegistryStore(file_).WriteString("HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVANE\\Empty", "Version",
                                   "1.0.0");
  const RegistryStore store(file_);
  EXPECT_EQ(store.ReadString("HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVANE\\LEDORAZAIMU07", "Version"),
            "7.9.100");
  EXPECT_EQ(store.ReadString("HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVANE\\Empty", "Version"), "1.0.0");
  EXPECT_EQ(text::IniFile(file_).Sections().size(), sections) << "no second section for a key";
  EXPECT_EQ(store.ReadString("HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVANE\\LEDORAZAIMU08", "Product"),
            "レドラ財務");
  // The five children are the same as in the subkey test, so neither write added a key.
  EXPECT_EQ(store.SubKeys("HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVANE").size(), 5u);
}

TEST_F(RegistryStoreTest, TheDefaultStoreIsTheConfiguredFile) {
  // With no argument the store reads the file named by SUIREI_REGISTRY, and ScopedEnv restores
  // that variable after the test; 7.9.99 is kStore's value, unchanged.
  ScopedEnv registry("SUIREI_REGISTRY", file_.c_str());
  EXPECT_EQ(RegistryStore().ReadString("HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVANE\\LEDORAZAIMU07",
                                       "Version"),
            "7.9.99");
}

}  // namespace
}  // namespace suirei::platform
