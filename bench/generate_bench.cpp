// generate_bench: one generation of the intermediate file, end to end, on sample (a) and on
// large synthetic data sets (20,000, 200,000 and 1,000,000 journal entries by default), all in
// one run. Printed per data set, each figure the median of the measured runs:
//   generation ms   the whole generation in this process (start-up, logon, opening the data
//                   set, the computation, the file, the shutdown), warm engine
//   bare db ms      the database statements that generation must issue, run alone on open
//                   connections: the logon procedure, the company record, the count of
//                   corrected and deleted entries (the information file's summary), the total
//                   lines, the trial balance, prior years and budget, the assignments and the
//                   link settings, read and stored back
//   ratio           generation / bare, the median of the runs' own ratios with their range
//   cpu ratio       the same in processor time of this process (every thread): steadier than
//                   the wall clock while other work shares the machine
//   count ms        of the bare figure: the count of corrected and deleted entries alone
//   cold start ms   suirei-rendo-cli as a new process, from exec to the written file
//
// The largest set is measured twice: as zaimudb builds it, and without the index on SIWAKE.DELFLG,
// which a product's real database may not have (the count of corrected and deleted entries then
// reads the whole journal, on both sides).
//
//   generate_bench [--work DIR] [--runs N] [--entries N,N,...]

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>

#include "app/cli/cli_generate.h"
#include "bare_statements.h"
#include "db/fb/attachment.h"
#include "db/fb/transaction.h"
#include "zaimudb/installation.h"
#include "zaimudb/synth.h"

namespace fs = std::filesystem;
using namespace suirei;
using namespace suirei::bench;

namespace {

struct DataSet {
  std::string name;
  std::function<zaimudb::Json()> describe;
  int rec = 1;
  bool medical = false;
  bool withoutDelflgIndex = false;
};

// A median with the range it came from.
struct Spread {
  double median, low, high;
};

Spread SpreadOf(const std::vector<double>& values) {
  return {Median(values), *std::min_element(values.begin(), values.end()),
          *std::max_element(values.begin(), values.end())};
}

// The figures of one data set.
struct Figures {
  double generation, bare, count, cold;
  Spread ratio, cpuRatio;
};

void DropDelflgIndex(const fs::path& database) {
  db::fb::Attachment attachment;
  attachment.Connect(database.string(), {"LEDORA", "qandix"});
  db::fb::Transaction transaction(attachment);
  transaction.Start();
  attachment.ExecuteImmediate(transaction, "DROP INDEX IX_SIWAKE_DELFLG");
  transaction.Commit();
}

Figures Measure(const DataSet& set, const fs::path& work, int runs) {
  const fs::path target = work / ("generate-" + set.name);
  if (!fs::exists(target)) {
    std::cerr << "building " << set.name << " ...\n";
    zaimudb::BuildInstallation(set.describe(), target);
    if (set.withoutDelflgIndex)
      DropDelflgIndex(zaimudb::InstallationLayout(target).DataFolder(set.rec) / "ldacc.fdb");
  }
  const zaimudb::InstallationLayout layout(target);
  const fs::path folder = layout.DataFolder(set.rec);
  const bool medical = set.medical;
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
  // Generation and bare statements alternate, so that a change of the machine's load meets both.
  std::vector<double> generations, bares, ratios, cpuRatios;
  for (int i = 0; i < runs; ++i) {
    const Sample g = Once(generate);
    const Sample b = Once([&] {
      BareLogonStatements(layout.sysDir);
      BareDataSetStatements(folder, medical);
    });
    generations.push_back(g.wall);
    bares.push_back(b.wall);
    ratios.push_back(g.wall / b.wall);
    cpuRatios.push_back(g.cpu / b.cpu);
    std::fprintf(stderr, "%s run %d: generation %.0f ms, bare %.0f ms, cpu ratio %.2f\n",
                 set.name.c_str(), i + 1, g.wall, b.wall, cpuRatios.back());
  }
  const std::string command = std::string(SUIREI_BIN_DIR) + "/suirei-rendo-cli generate --data '" +
                              options.dataFolder + "' --out '" + options.outFile +
                              "' --operator 9999 >/dev/null 2>&1";
  const double cold = MedianMs(runs, [&] {
    if (std::system(command.c_str()) != 0) throw std::runtime_error("cold start failed");
  });
  return {Median(generations), Median(bares), ChangedEntriesCountMs(runs, folder), cold,
          SpreadOf(ratios), SpreadOf(cpuRatios)};
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Measures one generation end to end on sample (a) and large synthetic sets."};
  std::string work = SUIREI_BENCH_WORK_DIR;
  int runs = 5;
  std::vector<int> entries{20000, 200000, 1000000};
  app.add_option("--work", work,
                 "folder for the built installations (empty it after changing zaimudb)")
      ->capture_default_str();
  app.add_option("--runs", runs, "measured runs (median)")->capture_default_str();
  app.add_option("--entries", entries, "synthetic sets: journal entries of each")
      ->delimiter(',')
      ->capture_default_str();
  CLI11_PARSE(app, argc, argv);
  runs = std::max(runs, 1);
  try {
    std::vector<DataSet> sets{{"a_corporation", [] {
                                 std::ifstream sample(fs::path(SUIREI_ZAIMUDB_DIR) / "samples" /
                                                      "a_corporation.json");
                                 return zaimudb::Json::parse(sample);
                               }}};
    for (int n : entries) {
      zaimudb::SynthOptions synth;
      synth.entries = n;
      sets.push_back(
          {"synth-" + std::to_string(n), [synth] { return zaimudb::Synthesize(synth); }});
    }
    if (!entries.empty()) {
      zaimudb::SynthOptions synth;
      synth.entries = *std::max_element(entries.begin(), entries.end());
      DataSet bare{"synth-" + std::to_string(synth.entries) + "-noidx",
                   [synth] { return zaimudb::Synthesize(synth); }};
      bare.withoutDelflgIndex = true;
      sets.push_back(bare);
    }
    std::printf("%-20s %14s %11s %17s %17s %9s %14s\n", "data set", "generation ms",
                "bare db ms", "ratio (range)", "cpu ratio (range)", "count ms", "cold start ms");
    for (const DataSet& set : sets) {
      const Figures f = Measure(set, work, runs);
      std::printf("%-20s %14.1f %11.1f %5.2f (%.2f-%.2f) %5.2f (%.2f-%.2f) %9.1f %14.1f\n",
                  set.name.c_str(), f.generation, f.bare, f.ratio.median, f.ratio.low,
                  f.ratio.high, f.cpuRatio.median, f.cpuRatio.low, f.cpuRatio.high, f.count,
                  f.cold);
      std::fflush(stdout);
    }
  } catch (const std::exception& error) {
    std::cerr << "generate_bench: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
