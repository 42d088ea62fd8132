#pragma once
// A shared data area "ledorazaimu" on a network drive of the installation's machine, holding
// two copies of sample (a) (sv0001, sv0003), an empty area (sv0002) and a consolidated area
// with one member (sv0004, sv0004/0001).

#include <filesystem>
#include <memory>
#include <string>

#include "dm_fixture.h"
#include "text/ini_file.h"

namespace suirei::db::testing {

class SharedAreaTest : public DmTest {
 protected:
  void SetUp() override {
    Open();
    appdata_ = std::make_unique<testkit::ScopedEnv>("SUIREI_COMMON_APPDATA", scratch_ / "appdata");
    drives_ = std::make_unique<testkit::ScopedEnv>("SUIREI_NETWORK_DRIVES", scratch_ / "net");
    std::filesystem::create_directories(Area());
    for (const char* area : {"sv0001", "sv0003", "sv0004", "sv0004/0001"})
      std::filesystem::copy(DataFolder(), Area(area), std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(Area("sv0002"));
    SetInfo("sv0004", "DATAINFO", "GASSANKBN", "1");
    ASSERT_TRUE(dm_->fnAccDefConnected("", true));
  }

  std::filesystem::path Area(const std::string& name = {}) const {
    const std::filesystem::path share = scratch_ / "net" / "ledorazaimu";
    return name.empty() ? share : share / name;
  }
  void SetInfo(const std::string& area, const char* section, const char* key, const char* value) {
    text::IniFile ini(Area(area) / "ldacc.ini");
    ini.WriteString(section, key, value);
    ini.UpdateFile();
  }

  std::unique_ptr<testkit::ScopedEnv> appdata_, drives_;
};

}  // namespace suirei::db::testing
