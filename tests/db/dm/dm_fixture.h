#pragma once
// The fixture of the data module's tests: a private copy of an installation built by zaimudb
// from one of its samples, a TDM on it with a recording user port, and small helpers to change
// or read its databases behind the module's back.
//
// Building an installation takes seconds, and CTest runs every case in a process of its own, so
// each sample is built once into a cache in the build folder (rebuilt whenever this test program
// changes) and each case works on a fresh copy of it.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/sys_info.h"
#include "db/module/data_module.h"
#include "support/testkit.h"
#include "zaimudb/installation.h"

namespace suirei::db::testing {

// Copies the cached installation of zaimudb/samples/<sample>.json to `target` (which must not
// exist) and answers its layout.
zaimudb::InstallationLayout CopyOfSample(const std::string& sample,
                                         const std::filesystem::path& target);

// The same for an installation built from the description `json` (cached under `name`, which
// each description keeps for itself).
zaimudb::InstallationLayout CopyOfDescription(const std::string& name, const std::string& json,
                                              const std::filesystem::path& target);

// Runs one statement on a database, committed; for changes the module must meet.
void ExecSql(const std::string& database, const std::string& sql);
// The first column of the first row, as text ("" without a row).
std::string QueryText(const std::string& database, const std::string& sql);

// The value of a key of an ini file in CP932; "" when missing.
std::string IniValue(const std::filesystem::path& file, const std::string& section,
                     const std::string& key);

class DmTest : public ::testing::Test {
 protected:
  // Copies `sample` and creates the module on it: standalone, logged on as the group's
  // administrator, the system database's folder and the data set REC `rec` as data folder.
  // `root` names the installation's folder inside the scratch folder.
  void Open(const std::string& sample = "a_corporation", int rec = 1,
            const std::string& root = "inst");

  // The same on an installation built from a description (see CopyOfDescription).
  void OpenDescription(const std::string& name, const std::string& json, int rec = 1,
                       const std::string& root = "inst");

  std::string SysDb() const { return (layout_->sysDir / "ldaccdef.fdb").string(); }
  std::string DataFolder(int rec = 1) const { return layout_->DataFolder(rec).string(); }
  std::string UserDb(int rec = 1) const { return DataFolder(rec) + "/ldacc.fdb"; }
  std::filesystem::path InfoFile(int rec = 1) const {
    return layout_->DataFolder(rec) / "ldacc.ini";
  }

  void TearDown() override;

 private:
  void CreateModule(int rec);

 protected:

  testkit::ScratchDir scratch_;
  testkit::RecordingUserPort user_;
  TSysInfo sys_;
  std::unique_ptr<zaimudb::InstallationLayout> layout_;
  std::unique_ptr<TDM> dm_;
};

}  // namespace suirei::db::testing
