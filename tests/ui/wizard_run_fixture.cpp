/*
 * Builds and runs the driven wizard for the tests. Command turns a Drive into one shell line that
 * sets the installation's folders, the display, a private runtime folder and the driver's
 * settings, then starts the program, through the parent prefix when one is given. Run waits for
 * that command to end and reads back the driver's log. StartHolding leaves it running until the
 * log shows the first page. The X server is shared by the whole suite, while each test builds its
 * installation at its first Install call.
 */
#include "wizard_run_fixture.h"

#include <algorithm>
#include <chrono>
#include <fstream>

#include "support/testkit.h"

namespace suirei::ui::testing {

namespace fs = std::filesystem;
using suirei::testing::CliInstallation;
using suirei::testing::CliProcess;
using suirei::testing::StdoutKind;

std::unique_ptr<testkit::Xvfb> WizardRunFixture::xvfb_;

void WizardRunFixture::StartDisplay(const std::string& screen) {
  xvfb_ = std::make_unique<testkit::Xvfb>(screen);
}

nlohmann::json WizardRunFixture::SampleA() { return CliInstallation::Sample("a_corporation"); }

const CliInstallation& WizardRunFixture::Install(const nlohmann::json& description) {
  // Only the first call builds; later calls return that installation whatever description they
  // pass, so a test wanting another one resets install_ first.
  if (!install_) install_ = std::make_unique<CliInstallation>(description);
  return *install_;
}

std::string WizardRunFixture::Command(const Drive& drive, const fs::path& log) {
  const auto& quoted = testkit::ShellQuoted;
  // exec makes the shell replace itself with env and then the program, so the process a caller
  // waits on or signals is the program, not a shell.
  std::string command = "exec env";
  for (const auto& [name, folder] : Install().Layout().Environment())
    command += " " + name + "=" + quoted(folder.string());
  // Qt wants a private runtime folder; without it every run warns on its standard error.
  const fs::path runtime = Scratch() / "runtime";
  fs::create_directories(runtime);
  // Qt accepts the runtime folder only with owner-only permissions, so anything the umask granted
  // others is cleared.
  fs::permissions(runtime, fs::perms::owner_all);
  command += " DISPLAY=" + xvfb_->Display() +
             " QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=" + quoted(runtime.string());
  std::vector<std::pair<std::string, std::string>> settings = {
      {"SUIREI_DRIVE_SCRIPT", drive.script},
      {"SUIREI_DRIVE_LOG", log.string()},
      {"SUIREI_DRIVE_SHOTS", drive.screenshots ? SUIREI_SCREENSHOT_DIR : ""},
      {"SUIREI_DRIVE_SHOT_PREFIX", drive.shotPrefix},
      {"SUIREI_DRIVE_DATA", kDataName},
      {"SUIREI_DRIVE_CELL", kNinthMonthCell},
      {"SUIREI_DRIVE_FILE", drive.file.string()},
      {"SUIREI_DRIVE_RELEASE", Release().string()},
      {"SUIREI_DRIVE_OPERATOR", drive.operatorCode},
      {"SUIREI_DRIVE_PASSWORD", drive.password}};
  // These come after the driver's settings, and env applies assignments in order, so a name given
  // twice takes this later value.
  settings.insert(settings.end(), drive.environment.begin(), drive.environment.end());
  for (const auto& [name, value] : settings) command += " " + name + "=" + quoted(value);
  // Left unquoted: the prefix is a command with its own options, quoted by its caller.
  if (!drive.prefix.empty()) command += " " + drive.prefix;
  command += " " SUIREI_BIN_DIR "/suirei-rendo-driven";
  for (const std::string& arg : drive.args) command += " " + quoted(arg);
  return command;
}

RunResult WizardRunFixture::Run(const Drive& drive) {
  const fs::path log = NewLog();
  const auto ran = testkit::RunCommand(Command(drive, log));
  return {ran.exitCode, ran.output, LogLines(log)};
}

std::unique_ptr<CliProcess> WizardRunFixture::StartHolding(const fs::path& log) {
  auto process = std::make_unique<CliProcess>(Command({.script = "hold"}, log), StdoutKind::File,
                                              Scratch() / "hold.out", Scratch() / "hold.err");
  const bool waiting = process->WaitUntil(
      [&] {
        const auto lines = LogLines(log);
        return std::find(lines.begin(), lines.end(), "page page1") != lines.end();
      },
      std::chrono::seconds(60));
  // nullptr when the first page does not show within 60 seconds.
  return waiting ? std::move(process) : nullptr;
}

std::vector<std::string> WizardRunFixture::Told(const RunResult& run) {
  std::vector<std::string> told;
  for (const std::string& line : run.log)
    if (line.starts_with("message ")) told.push_back(line);
  return told;
}

std::vector<std::string> LogLines(const fs::path& log) {
  std::vector<std::string> lines;
  std::ifstream in(log);
  // A log not yet created gives no lines, because the stream fails to open, so polling during
  // start-up simply sees nothing yet.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace suirei::ui::testing
