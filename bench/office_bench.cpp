// office_bench: an office's database server under its workstations. N workstations (separate
// installations with their own folders, lock folder and terminal name, N = 1, 4, 8, 16 by
// default) each run `suirei-rendo-cli generate --server` on a data set of their own through one
// private Firebird server on 127.0.0.1, all at once, against the same N runs one after the
// other, measured in the same invocation, alternating; each figure the median of the runs (each
// run's times go to standard error). The ratio serial/concurrent is what the office gains from
// running its workstations at once; on this machine's two cores, and with every workstation's
// process and the server on the same two cores, it is bounded by the processor, not by the
// server's locking. With the databases as zaimudb builds them (no linger), a workstation that
// attaches while another's detach is closing the same database waits about a second in the
// server (Firebird 3); `--linger S` sets ALTER DATABASE SET LINGER on the server's databases
// first, as a server's administrator may, to show the figures without that wait.
//
//   office_bench [--work DIR] [--stations LIST] [--runs N] [--linger S]

#include <CLI/CLI.hpp>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "measure.h"
#include "sample_copies.h"
#include "db/fb/attachment.h"
#include "db/fb/transaction.h"
#include "text/ini_file.h"
#include "zaimudb/installation.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace suirei;
using namespace suirei::bench;

namespace {

constexpr int kFirstOperator = 20;

// A workstation: the server installation's settings (connection settings, ini folder, the
// product's registry) in folders of its own, with its own lock folder, temporary folder and
// terminal name; its data are the server's.
std::map<std::string, std::string> Workstation(const zaimudb::InstallationLayout& server,
                                               const fs::path& root, int number,
                                               const std::string& host) {
  const zaimudb::InstallationLayout own(root);
  if (!fs::exists(own.connectionIni)) {
    fs::create_directories(own.iniDir);
    fs::copy(server.iniDir, own.iniDir, fs::copy_options::recursive);
    fs::copy_file(server.connectionIni, own.connectionIni);
    fs::create_directories(own.registry.parent_path());
    fs::copy_file(server.registry, own.registry);
    for (const fs::path& folder : {own.documents, own.appData, own.lockDir, own.workTemp})
      fs::create_directories(folder);
  }
  text::IniFile ini(own.connectionIni);
  ini.WriteString("SERVER", "HOSTNAME", host);
  ini.WriteString("SERVER", "SYSDIR", server.sysDir.string());
  ini.UpdateFile();
  std::map<std::string, std::string> environment;
  for (const auto& [name, folder] : own.Environment()) environment[name] = folder.string();
  environment["SUIREI_TERMINAL_NAME"] = "WS" + std::to_string(number);
  environment["SUIREI_RENDO_PASSWORD"] = "";
  return environment;
}

struct Station {
  std::map<std::string, std::string> environment;
  fs::path out;
  int rec;
};

pid_t Spawn(const Station& station) {
  std::vector<std::string> variables;
  for (char** at = environ; *at != nullptr; ++at) {
    const std::string entry = *at;
    if (!station.environment.count(entry.substr(0, entry.find('=')))) variables.push_back(entry);
  }
  for (const auto& [name, value] : station.environment) variables.push_back(name + "=" + value);
  const std::string program = std::string(SUIREI_BIN_DIR) + "/suirei-rendo-cli";
  const std::vector<std::string> args = {
      program, "generate", "--server", "--rec", std::to_string(station.rec), "--out",
      station.out.string(), "--operator", std::to_string(kFirstOperator + station.rec - 1)};
  std::vector<char*> argv, envp;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  for (const std::string& variable : variables) envp.push_back(const_cast<char*>(variable.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) throw std::runtime_error("cannot start " + program);
  return pid;
}

void Reap(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("a workstation's run failed (exit status " +
                             std::to_string(WEXITSTATUS(status)) + ")");
}

void Serial(const std::vector<Station>& stations) {
  for (const Station& station : stations) Reap(Spawn(station));
}

void Concurrent(const std::vector<Station>& stations) {
  std::vector<pid_t> pids;
  for (const Station& station : stations) pids.push_back(Spawn(station));
  for (pid_t pid : pids) Reap(pid);
}

// How long the server keeps each database open after its last detach (0: closed at once).
// Through the server: an embedded engine in this process would itself keep them open.
void SetLinger(const zaimudb::InstallationLayout& server, const std::string& host, int count,
               int seconds) {
  std::vector<fs::path> databases = {server.sysDir / "ldaccdef.fdb"};
  for (int rec = 1; rec <= count; ++rec) databases.push_back(server.DataFolder(rec) / "ldacc.fdb");
  for (const fs::path& database : databases) {
    db::fb::Attachment attachment;
    attachment.Connect(host + ":" + database.string(), {"LEDORA", "qandix"});
    db::fb::Transaction transaction(attachment);
    transaction.Start();
    attachment.ExecuteImmediate(transaction,
                                "ALTER DATABASE SET LINGER TO " + std::to_string(seconds));
    transaction.Commit();
  }
}

std::string Spread(const std::vector<double>& values) {
  char text[64];
  std::snprintf(text, sizeof text, "%.0f-%.0f", *std::min_element(values.begin(), values.end()),
                *std::max_element(values.begin(), values.end()));
  return text;
}

}  // namespace

bool StopServer(const std::filesystem::path& fbRoot) {
  const std::string command = std::string(SUIREI_SCRIPTS_DIR) + "/fbserver stop " + fbRoot.string();
  if (std::system(command.c_str()) == 0) return true;
  std::cerr << "office_bench: the server did not stop: " << command << '\n';
  return false;
}

int main(int argc, char** argv) {
  CLI::App app{"Measures workstations generating at once through one server."};
  std::string work = SUIREI_BENCH_WORK_DIR;
  std::vector<int> counts = {1, 4, 8, 16};
  int runs = 3;
  int linger = 0;
  app.add_option("--work", work, "folder for the built installations")->capture_default_str();
  app.add_option("--stations", counts, "numbers of workstations")->delimiter(',');
  app.add_option("--runs", runs, "measured runs of each (median)")->capture_default_str();
  app.add_option("--linger", linger, "seconds the server keeps a database open after its last "
                                     "detach")->capture_default_str();
  CLI11_PARSE(app, argc, argv);
  runs = std::max(runs, 1);
  const int most = *std::max_element(counts.begin(), counts.end());
  const fs::path serverRoot = fs::path(work) / ("office-server-x" + std::to_string(most));
  const fs::path fbRoot = fs::path(work) / "office-fbserver";
  bool serverStarted = false;
  try {
    if (!SampleCopiesBuilt(serverRoot)) {
      std::cerr << "building " << most << " data sets ...\n";
      // One administrator per workstation (operators 20, 21 ...).
      BuildSampleCopies(serverRoot, most, most);
    }
    const zaimudb::InstallationLayout server(serverRoot);
    fs::create_directories(fbRoot);
    const std::string start = std::string(SUIREI_SCRIPTS_DIR) + "/fbserver start " +
                              fbRoot.string() + " auto " + std::to_string(::getpid()) +
                              " >/dev/null";
    if (std::system(start.c_str()) != 0) throw std::runtime_error("the server did not start");
    serverStarted = true;
    std::string port;
    std::ifstream(fbRoot / "port") >> port;
    const std::string host = "127.0.0.1/" + port;
    SetLinger(server, host, most, linger);

    std::printf("%-12s %12s %14s %11s %8s\n", "workstations", "serial ms", "concurrent ms",
                "spread", "ratio");
    for (int count : counts) {
      std::vector<Station> stations;
      for (int i = 0; i < count; ++i) {
        const fs::path root = fs::path(work) / ("office-ws" + std::to_string(i + 1));
        stations.push_back({Workstation(server, root, i + 1, host),
                            root / "documents" / "overview.xml", i + 1});
      }
      Concurrent(stations);  // every database into the server's cache
      std::vector<double> serial, concurrent;
      for (int run = 0; run < runs; ++run) {
        serial.push_back(Once([&] { Serial(stations); }).wall);
        concurrent.push_back(Once([&] { Concurrent(stations); }).wall);
        std::fprintf(stderr, "%d workstations, run %d: serial %.0f ms, concurrent %.0f ms\n",
                     count, run + 1, serial.back(), concurrent.back());
      }
      std::printf("%-12d %12.0f %14.0f %11s %8.2f\n", count, Median(serial), Median(concurrent),
                  Spread(concurrent).c_str(), Median(serial) / Median(concurrent));
    }
  } catch (const std::exception& error) {
    std::cerr << "office_bench: " << error.what() << '\n';
    if (serverStarted) StopServer(fbRoot);
    return 1;
  }
  return StopServer(fbRoot) ? 0 : 1;
}
