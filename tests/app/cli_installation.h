#pragma once
// An installation of the accounting product built by zaimudb from a description, and runs of
// suirei-rendo-cli against it as a user would start it: a separate process with the
// installation's folders in its environment.

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli_process.h"
#include "platform/folders.h"
#include "support/testkit.h"
#include "zaimudb/installation.h"

namespace suirei::testing {

// Moments of a run at which a test stops it; the run stays there until it is stopped.
enum class RunMoment {
  Computation,        // the computation, made endless, runs
  Logon,              // the logon procedure, made endless, runs
  Start,              // a second thread runs; the logon, made endless, is still to come
  SummaryOnFullPipe,  // the data set is open and marked in use; the summary waits for a reader
};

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

// The rows of `table` in the database file (read embedded while no run has it open).
int CountRows(const std::filesystem::path& database, const std::string& table);

// Overwrites 16 KiB inside the file, about a third of the way in: a damaged database.
void DamageFile(const std::filesystem::path& file);

// The kinds of damage a database file meets: its header overwritten, a page in the middle, the
// file cut to half its length, every byte zero.
enum class Damage { Header, MiddlePage, Truncated, Zeroed };
void DamageDatabase(const std::filesystem::path& file, Damage kind);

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
  // The workstation's name the runs of this installation give (SUIREI_TERMINAL_NAME).
  std::string TerminalName() const { return "WS-" + scratch_.path().filename().string(); }
  std::filesystem::path DataFolder(int rec = 1) const { return layout_.DataFolder(rec); }
  // The working file in the user's own folder inside the installation's TEMP.
  std::filesystem::path WorkingFile() const {
    return layout_.workTemp / platform::UserTempDirName() / "SrRendo.ini";
  }

  // The arguments of a run on the data set `rec` of this installation.
  std::vector<std::string> GenerateArgs(const std::filesystem::path& out,
                                        const std::string& op = "9999", int rec = 1) const;
  // `args` follow "generate"; the password goes through SUIREI_RENDO_PASSWORD.
  // Every intermediate file the run wrote (--out, --out-dir) is expected to meet the schema.
  CliResult Generate(const std::vector<std::string>& args, const std::string& password = "",
                     const CliCall& call = {}) const;
  // The same run in the background; its standard output goes to StdoutFile() or to a pipe.
  std::unique_ptr<CliProcess> Start(const std::vector<std::string>& args, StdoutKind kind,
                                    const std::string& password = "",
                                    const CliCall& call = {}) const;
  // Starts a run (`args` follow "generate") and waits until it has reached the moment.
  std::unique_ptr<CliProcess> StartAndReach(const std::vector<std::string>& args,
                                            RunMoment moment) const;
  std::filesystem::path StdoutFile() const { return scratch_.path() / "stdout.txt"; }
  std::filesystem::path StderrFile() const { return scratch_.path() / "stderr.txt"; }
  // `args` follow "release"; standard input is not a terminal.
  CliResult Release(const std::vector<std::string>& args) const;
  // Any other subcommand ("history", "compare") with its arguments, in the installation's
  // environment; standard input is not a terminal.
  CliResult RunSubcommand(const std::string& subcommand, const std::vector<std::string>& args) const;
  // `args` follow "list"; the password goes through SUIREI_RENDO_PASSWORD.
  CliResult List(const std::vector<std::string>& args, const std::string& password = "") const;

  // The connection settings' SERVER section names the server `host` and the system data folder
  // as it sees it (this installation's own, or `systemDataDir`: a workstation of an office whose
  // databases another installation holds), for runs with --server.
  void UseServer(const std::string& host, const std::filesystem::path& systemDataDir = {}) const;

  // DDL or PSQL on the databases, embedded, while no run has them open.
  void ExecuteOnUserDatabase(const std::string& sql, int rec = 1) const;
  void ExecuteOnSystemDatabase(const std::string& sql) const;

  // Makes data set 1 one kept in `shared` (whose files and member folders it gets when `seed`),
  // never taken on this workstation; with `automatic`, the administrator shares automatically.
  // The runs see `shared` as a network drive only with SUIREI_NETWORK_DRIVES naming a folder
  // above it.
  void KeepOnSharedServer(const std::filesystem::path& shared, bool seed, bool automatic) const;
  // The share status in the information file of `folder` ("1" free, "2" taken).
  static std::string ShareStatus(const std::filesystem::path& folder);

  // What the runs leave in the databases (read embedded after the program has ended).
  int LogonEntries() const;
  std::string LinkSettingsText(int rec = 1) const;
  std::string InfoStatus(int rec = 1) const;

 private:
  static void ExpectValidFiles(const std::vector<std::string>& args);
  // The shell command that runs the program with `subcommand` and `args` in the installation's
  // environment, without redirections.
  std::string Command(const std::string& subcommand, const std::vector<std::string>& args,
                      const std::string& password, const CliCall& call = {}) const;
  CliResult Run(const std::string& command) const;

  testkit::ScratchDir scratch_;
  zaimudb::InstallationLayout layout_;
};

}  // namespace suirei::testing
