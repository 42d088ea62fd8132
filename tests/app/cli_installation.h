#pragma once
// An installation of the accounting product built by zaimudb from a description, and runs of
// suirei-rendo-cli against it as a user would start it: a separate process with the
// installation's folders in its environment.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/folders.h"
#include "support/testkit.h"
#include "zaimudb/installation.h"

namespace suirei::testing {

struct CliResult {
  int exitCode = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

// How a run is started beyond its arguments.
struct CliCall {
  // Set after the installation's own variables, so they may override them.
  std::vector<std::pair<std::string, std::string>> environment;
  std::filesystem::path workingDir;  // empty: the test's own
};

class CliInstallation {
 public:
  // A description of zaimudb's samples ("a_corporation" ...).
  static nlohmann::json Sample(const std::string& name);

  // `rootName`: the installation's folder inside a fresh scratch folder.
  explicit CliInstallation(const nlohmann::json& description,
                           const std::string& rootName = "install");

  const zaimudb::InstallationLayout& Layout() const { return layout_; }
  const std::filesystem::path& Root() const { return layout_.target; }
  const std::filesystem::path& SystemDataDir() const { return layout_.sysDir; }
  std::filesystem::path DataFolder(int rec = 1) const { return layout_.DataFolder(rec); }
  // The working file in the user's own folder inside the installation's TEMP.
  std::filesystem::path WorkingFile() const {
    return layout_.workTemp / platform::UserTempDirName() / "SrRendo.ini";
  }

  // `args` follow "generate"; the password goes through SUIREI_RENDO_PASSWORD.
  CliResult Generate(const std::vector<std::string>& args, const std::string& password = "",
                     const CliCall& call = {}) const;

  // What the runs leave in the databases (read embedded after the program has ended).
  int LogonEntries() const;
  std::string LinkSettingsText(int rec = 1) const;
  std::string InfoStatus(int rec = 1) const;

 private:
  testkit::ScratchDir scratch_;
  zaimudb::InstallationLayout layout_;
};

}  // namespace suirei::testing
