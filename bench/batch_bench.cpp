// batch_bench: one batch of the command line over many data sets of sample (a)'s size (100 by
// default), in this process and in one run of the batch, beside the bare database statements
// of the same generations measured in the same run: one logon, then each data set's
// statements (bare_statements.h). The batch's own work (start-up, list, checks, opening and
// releasing each data set, the computation, the files, the summary) should cost at most a
// fifth more than the database does: the ratios of wall time and of processor time are printed
// (on a machine shared with other work the processor time is the steadier figure). Batch and
// bare statements alternate, each figure the median of the runs; each run's wall times go to
// standard error, to show the spread.
//
//   batch_bench [--work DIR] [--sets N] [--runs N]

#include <CLI/CLI.hpp>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/cli/cli_batch.h"
#include "bare_statements.h"
#include "sample_copies.h"
#include "zaimudb/installation.h"

namespace fs = std::filesystem;
using namespace suirei;
using namespace suirei::bench;

int main(int argc, char** argv) {
  CLI::App app{"Measures one batch over many data sets against the bare database statements."};
  std::string work = SUIREI_BENCH_WORK_DIR;
  int sets = 100;
  int runs = 5;
  app.add_option("--work", work, "folder for the built installation")->capture_default_str();
  app.add_option("--sets", sets, "data sets in the batch")->capture_default_str();
  app.add_option("--runs", runs, "measured runs of each (median)")->capture_default_str();
  CLI11_PARSE(app, argc, argv);
  sets = std::max(sets, 1);
  runs = std::max(runs, 1);
  try {
    const fs::path target = fs::path(work) / ("batch-a-x" + std::to_string(sets));
    if (!SampleCopiesBuilt(target)) {
      std::cerr << "building " << sets << " data sets ...\n";
      BuildSampleCopies(target, sets);
    }
    const zaimudb::InstallationLayout layout(target);
    SetInstallationEnvironment(layout);
    const auto bare = [&] {
      BareLogonStatements(layout.sysDir);
      for (int rec = 1; rec <= sets; ++rec) BareDataSetStatements(layout.DataFolder(rec), false);
    };
    app::TCliBatchOptions options;
    options.all = true;
    options.outDir = (layout.documents / "batch").string();
    options.run.operatorCode = "9999";
    fs::create_directories(options.outDir);
    const auto batch = [&] {
      std::ostringstream out, err;
      if (app::RunCliBatch(options, out, err) != 0)
        throw std::runtime_error("the batch failed: " + err.str());
    };
    bare();  // brings every database into the file system's cache for both
    // Alternating, so that a change of the machine's load meets both. Each starts with nothing
    // left to write: a file synced during a run waits for everything written before it.
    std::vector<double> batchWall, batchCpu, bareWall, bareCpu;
    for (int i = 0; i < runs; ++i) {
      ::sync();
      const Sample b = Once(batch);
      ::sync();
      const Sample d = Once(bare);
      batchWall.push_back(b.wall);
      batchCpu.push_back(b.cpu);
      bareWall.push_back(d.wall);
      bareCpu.push_back(d.cpu);
      std::fprintf(stderr, "run %d: batch %.0f ms, bare %.0f ms, %.2f\n", i + 1, b.wall, d.wall,
                   b.wall / d.wall);
    }
    std::printf("%-9s %-5s %10s %11s %13s %11s\n", "data sets", "time", "batch ms", "bare db ms",
                "batch/set ms", "batch/bare");
    const auto row = [&](const char* kind, double batchMs, double bareMs) {
      std::printf("%-9d %-5s %10.0f %11.0f %13.1f %11.2f\n", sets, kind, batchMs, bareMs,
                  batchMs / sets, batchMs / bareMs);
    };
    row("wall", Median(batchWall), Median(bareWall));
    row("cpu", Median(batchCpu), Median(bareCpu));
  } catch (const std::exception& error) {
    std::cerr << "batch_bench: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
