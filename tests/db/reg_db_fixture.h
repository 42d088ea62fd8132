#pragma once
// The fixture of the settings and error-log tests: an installation built by zaimudb once per
// test program, copied for each test, and a data module connected to its system database and
// its one data set, as the program is after logon and data selection.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/sys_info.h"
#include "db/module/data_module.h"
#include "support/testkit.h"

namespace suirei::db::testing {

inline constexpr int kTestOpCode = 19999;  // group 1, its administrator

class RegDbTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Fills sys_ for `host` ("" standalone; "127.0.0.1/PORT" a server) and creates the module.
  void CreateModule(const std::string& host = "");
  // The same, then connects both databases.
  void Connect(const std::string& host = "");

  std::filesystem::path LogDir() const { return scratch_ / "log"; }
  std::filesystem::path ReportDir() const { return scratch_.path(); }
  std::string SysDir() const;
  std::string DataDir() const;

  testkit::ScratchDir scratch_;
  testkit::RecordingUserPort user_;
  TSysInfo sys_;
  std::unique_ptr<TDM> dm_;
};

}  // namespace suirei::db::testing
