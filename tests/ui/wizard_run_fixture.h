#pragma once
// What the whole runs of the wizard share: a private X server, an installation built by zaimudb,
// and the driven program (suirei-rendo-driven) started on them with a script, its log read back.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "cli_installation.h"
#include "cli_process.h"
#include "support/xvfb.h"

namespace suirei::ui::testing {

constexpr int kWritten = 0;
constexpr int kCancelled = 1;
constexpr int kNotStarted = 2;
constexpr int kFailed = 2;

constexpr const char* kDataName = "翠嶺工業（令和６年度）";
// The ninth month of the fiscal year on the period selector, and the same month for the
// command line.
constexpr const char* kNinthMonthCell = "No11";
constexpr const char* kNinthMonth = "9";

struct Drive {
  std::string script{};
  std::filesystem::path file{};  // the file to choose, when the script gets that far
  bool screenshots = false;
  std::string shotPrefix{};  // of the screenshots' names ("run_" when empty)
  std::string prefix{};  // a program that starts the wizard (the test parent), with its options
  std::vector<std::string> args{};  // the program's own arguments
  std::string operatorCode{};       // 9999 when empty
  std::string password{};
  std::vector<std::pair<std::string, std::string>> environment{};  // beside the installation's
};

struct RunResult {
  int exitStatus = -1;
  std::string output;            // standard output (the test parent's report)
  std::vector<std::string> log;  // the driver's lines
};

// The lines of a driver's log.
std::vector<std::string> LogLines(const std::filesystem::path& log);

class WizardRunFixture : public ::testing::Test {
 protected:
  // The X server of the suite; `screen` as Xvfb takes it ("2800x2100x24"), its default when empty.
  static void StartDisplay(const std::string& screen = {});
  static void SetUpTestSuite() { StartDisplay(); }
  static void TearDownTestSuite() { xvfb_.reset(); }

  static nlohmann::json SampleA();
  // The installation the runs use, built from `description` at the first call.
  const suirei::testing::CliInstallation& Install(const nlohmann::json& description = SampleA());
  std::filesystem::path Scratch() { return Install().Root().parent_path(); }

  // The shell command that starts the driven program (through `drive.prefix`) and exec's it.
  std::string Command(const Drive& drive, const std::filesystem::path& log);
  RunResult Run(const Drive& drive);
  // A wizard in the background, logged on and waiting on its first page until Release() exists;
  // nullptr when it does not get there.
  std::unique_ptr<suirei::testing::CliProcess> StartHolding(const std::filesystem::path& log);

  std::filesystem::path NewLog() { return Scratch() / ("driver" + std::to_string(++logs_) + ".log"); }
  std::filesystem::path Release() { return Scratch() / "release"; }

  // What the program told the user, in order.
  static std::vector<std::string> Told(const RunResult& run);

  static std::unique_ptr<testkit::Xvfb> xvfb_;
  std::unique_ptr<suirei::testing::CliInstallation> install_;
  int logs_ = 0;
};

}  // namespace suirei::ui::testing
