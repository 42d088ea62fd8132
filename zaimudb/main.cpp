// zaimudb: builds the accounting product's databases from JSON descriptions.
//
//   zaimudb build DESCRIPTION.json TARGET   lays out a complete installation below TARGET
//   zaimudb synth [options] OUT.json        writes a large synthetic description
//
// Exit status: 0 done, 1 the description was refused (the message names the place), 2 any
// other failure, 128 + the signal when stopped by SIGTERM (143) or SIGINT (130); a failed or
// stopped build leaves nothing behind.

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <unistd.h>

#include "db/fb/engine_lock_folder.h"
#include "db/fb/fb_error.h"
#include "zaimudb/build_stop.h"
#include "zaimudb/description_error.h"
#include "zaimudb/installation.h"
#include "suirei_version.h"
#include "zaimudb/synth.h"

namespace {

using suirei::zaimudb::Json;

Json ReadDescription(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in)
    throw suirei::zaimudb::DescriptionError(file,
                                            std::string("cannot be read: ") + std::strerror(errno));
  try {
    return Json::parse(in);
  } catch (const Json::parse_error& e) {
    throw suirei::zaimudb::DescriptionError(file, std::string("not JSON: ") + e.what());
  }
}

// A progress line not yet ended: a message that follows starts on a line of its own.
bool progressLineOpen = false;

void EndProgressLine() {
  if (progressLineOpen) std::cerr << "\n";
  progressLineOpen = false;
}

int Build(const std::string& description, const std::string& target, bool atSystemPlaces) {
  const auto start = std::chrono::steady_clock::now();
  // The databases are made in this process: a lock folder this user may not use would fail
  // the first of them with a bare "operating system directive access failed".
  suirei::db::fb::PrepareEngineLockFolder(suirei::db::fb::EngineLockFolder());
  if (auto problem = suirei::db::fb::EngineLockFolderProblem(suirei::db::fb::EngineLockFolder())) {
    std::replace(problem->begin(), problem->end(), '\r', '\n');
    std::cerr << "zaimudb: " << *problem << "\n";
    return 2;
  }
  // On a terminal a line that counts the data sets, rewritten in place: a large description
  // takes a minute.
  const bool terminal = isatty(STDERR_FILENO) == 1;
  const auto progress = [terminal](int done, int total) {
    if (!terminal || total == 0) return;
    std::cerr << "\rzaimudb: data sets " << done << " of " << total << std::flush;
    progressLineOpen = done < total;
    if (!progressLineOpen) std::cerr << "\n";
  };
  const auto layout = atSystemPlaces ? suirei::zaimudb::InstallationLayout::AtSystemPlaces()
                                      : suirei::zaimudb::InstallationLayout(target);
  const auto summary =
      suirei::zaimudb::BuildInstallation(ReadDescription(description), layout, progress);
  if (!summary.fileProcedures)
    std::cerr << "zaimudb: FILEOPERATION and DIRECTORYTEST not declared: their UDR module is not "
                 "installed (scripts/install-udr)\n";
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - start)
                      .count();
  std::cerr << "zaimudb: built " << layout.target.string() << " in " << ms << " ms\n";
  if (atSystemPlaces)
    std::cerr << "zaimudb: the programs find it without variables; registry store "
              << layout.registry.string() << "\n";
  return 0;
}

int Synth(const suirei::zaimudb::SynthOptions& options, const std::string& out) {
  const Json description = suirei::zaimudb::Synthesize(options);
  std::ofstream file(out, std::ios::binary | std::ios::trunc);
  file << description.dump() << "\n";
  if (!file) throw std::runtime_error("cannot write " + out);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Builds the accounting product's databases from JSON descriptions."};
  app.set_version_flag("--version", std::string("zaimudb ") + SUIREI_VERSION);
  app.name("zaimudb");
  app.require_subcommand(1);
  app.footer(
      "Exit status: 0 done, 1 the description was refused (the message names the place), 2 any\n"
      "other failure (a usage error too), 143 or 130 when stopped by SIGTERM or SIGINT; a failed\n"
      "or stopped build leaves nothing behind.\n"
      "\n"
      "Examples:\n"
      "  zaimudb build /usr/share/suirei-rendo/samples/a_corporation.json ~/demo\n"
      "  . ~/demo/env.sh\n"
      "  sudo zaimudb build --system /usr/share/suirei-rendo/samples/a_corporation.json");

  std::string description, target;
  bool atSystemPlaces = false;
  CLI::App* build = app.add_subcommand("build", "lay out an installation described by a JSON file");
  build->add_option("DESCRIPTION", description, "the description (JSON)")->required();
  CLI::Option* targetOption =
      build->add_option("TARGET", target, "a folder that does not exist yet, or is empty");
  CLI::Option* systemOption = build->add_flag(
      "--system", atSystemPlaces,
      "lay it out where the programs look without variables (/var/lib/orvane/ledorazaimu and "
      "/etc/suirei/registry.ini; as root), for the users of the group firebird");
  targetOption->excludes(systemOption);
  build->callback([&] {
    if (targetOption->count() == 0 && !atSystemPlaces)
      throw CLI::ValidationError("TARGET", "a TARGET folder or --system is required");
  });

  suirei::zaimudb::SynthOptions options;
  std::string out;
  CLI::App* synth =
      app.add_subcommand("synth", "write a large synthetic description for benchmarks");
  synth->add_option("--accounts", options.accounts, "number of accounts")->capture_default_str();
  synth->add_option("--aux", options.auxAccounts, "number of auxiliary accounts")
      ->capture_default_str();
  synth->add_option("--entries", options.entries, "number of journal entries")
      ->capture_default_str();
  synth->add_option("--departments", options.departments, "number of departments")
      ->capture_default_str();
  synth->add_option("--seed", options.seed, "random seed")->capture_default_str();
  synth->add_option("OUT", out, "the description to write")->required();

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // The parser's own codes (106 ...) mean nothing to a script: a usage error is status 2.
    const int rc = app.exit(error);
    return rc == 0 ? 0 : 2;
  }
  suirei::zaimudb::InstallStopSignals();
  try {
    if (*build) return Build(description, target, atSystemPlaces);
    return Synth(options, out);
  } catch (const suirei::zaimudb::DescriptionError& e) {
    EndProgressLine();
    std::cerr << "zaimudb: refused: " << e.what() << "\n";
    return 1;
  } catch (const std::exception& e) {
    EndProgressLine();
    // The engine answers a stop signal by shutting its connections down, so a stopped build
    // often fails with the engine's error before it reaches its own check.
    if (const int signal = suirei::zaimudb::StopSignal(); signal != 0) {
      std::cerr << "zaimudb: stopped by signal " << signal << "; nothing was built\n";
      return 128 + signal;
    }
    std::cerr << "zaimudb: failed: " << e.what() << "\n";
    return 2;
  }
}
