// generate_bench: one generation of the intermediate file, end to end, on sample (a) and on a
// large synthetic data set. Printed in one run, per data set:
//   generation ms   the whole generation in this process (start-up, logon, opening the data
//                   set, the computation, the file, the shutdown), warm engine
//   bare db ms      the main database statements that generation issues, run alone on open
//                   connections: the logon procedure, the company record, the total lines, the
//                   trial balance, prior years and budget, the assignments and the link settings
//   bare/total      their share of the generation
//   cold start ms   suirei-rendo-cli as a new process, from exec to the written file
//
//   generate_bench [--work DIR] [--runs N] [--entries N]

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/cli_generate.h"
#include "bare_statements.h"
#include "zaimudb/installation.h"
#include "zaimudb/synth.h"

namespace fs = std::filesystem;
using namespace suirei;
using namespace suirei::bench;

namespace {

struct DataSet {
  std::string name;
  zaimudb::Json description;
};

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Measures one generation end to end on sample (a) and a large synthetic set."};
  std::string work = SUIREI_BENCH_WORK_DIR;
  int runs = 3;
  zaimudb::SynthOptions synth;
  app.add_option("--work", work, "folder for the built installations")->capture_default_str();
  app.add_option("--runs", runs, "measured runs (median)")->capture_default_str();
  app.add_option("--entries", synth.entries, "synthetic set: journal entries")->capture_default_str();
  CLI11_PARSE(app, argc, argv);
  runs = std::max(runs, 1);
  try {
    std::ifstream sample(fs::path(SUIREI_ZAIMUDB_DIR) / "samples" / "a_corporation.json");
    std::vector<DataSet> sets{{"a_corporation", zaimudb::Json::parse(sample)},
                              {"synth-" + std::to_string(synth.entries), zaimudb::Synthesize(synth)}};
    std::printf("%-22s %14s %11s %11s %14s\n", "data set", "generation ms", "bare db ms",
                "bare/total", "cold start ms");
    for (const DataSet& set : sets) {
      const fs::path target = fs::path(work) / ("generate-" + set.name);
      if (!fs::exists(target)) {
        std::cerr << "building " << set.name << " ...\n";
        zaimudb::BuildInstallation(set.description, target);
      }
      const zaimudb::InstallationLayout layout(target);
      const auto& first = set.description.at("data_sets").at(0);
      const fs::path folder = layout.DataFolder(first.at("rec").get<int>());
      const bool medical = first.at("company").value("DATATYPE", 1) == 3;
      SetInstallationEnvironment(layout);
      app::TCliOptions options;
      options.dataFolder = folder.string();
      options.outFile = (layout.documents / "bench.xml").string();
      options.operatorCode = "9999";
      const auto generate = [&] {
        std::ostringstream out, err;
        if (app::RunCliGenerate(options, out, err) != 0)
          throw std::runtime_error("generation failed: " + err.str());
      };
      generate();  // warms the engine's cache
      const double total = MedianMs(runs, generate);
      const double bare = MedianMs(runs, [&] {
        BareLogonStatements(layout.sysDir);
        BareDataSetStatements(folder, medical);
      });
      const std::string command = std::string(SUIREI_BIN_DIR) + "/suirei-rendo-cli generate --data '" +
                                  options.dataFolder + "' --out '" + options.outFile +
                                  "' --operator 9999 >/dev/null 2>&1";
      const double cold = MedianMs(runs, [&] {
        if (std::system(command.c_str()) != 0) throw std::runtime_error("cold start failed");
      });
      std::printf("%-22s %14.1f %11.1f %10.0f%% %14.1f\n", set.name.c_str(), total, bare,
                  100.0 * bare / total, cold);
    }
  } catch (const std::exception& error) {
    std::cerr << "generate_bench: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
