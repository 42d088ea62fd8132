// data_list_bench: how long the data list takes to load (TDataSentakuListCtl::Execute) on a
// system database with many data sets, per sort kind, in total and per row.
//
//   data_list_bench [--work DIR] [--rows N] [--runs N]
//
// The installation is built by zaimudb into the work folder on the first run and reused after.

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/cli/stderr_user_port.h"
#include "core/sys_info.h"
#include "db/data_list/data_sentaku_list_ctl.h"
#include "db/module/data_module.h"
#include "zaimudb/installation.h"
#include "zaimudb/synth.h"

namespace fs = std::filesystem;
using namespace suirei;

namespace {

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app("load the data list of many data sets");
  std::string work = SUIREI_BENCH_WORK_DIR;
  int rows = 1000;
  int runs = 15;
  app.add_option("--work", work, "work folder")->capture_default_str();
  app.add_option("--rows", rows, "data sets in the list")->capture_default_str();
  app.add_option("--runs", runs, "runs per sort kind")->capture_default_str();
  CLI11_PARSE(app, argc, argv);

  const fs::path target = fs::path(work) / ("list-" + std::to_string(rows));
  if (!fs::exists(target / "env.sh")) {
    fs::remove_all(target);
    zaimudb::BuildInstallation(zaimudb::SynthesizeDataList(rows), target);
  }
  const zaimudb::InstallationLayout layout(target);
  app::TStderrUserPort user(std::cerr);
  TSysInfo sys;
  sys.SysDir = layout.sysDir.string();
  sys.DbUser = "LEDORA";
  sys.DbPassword = "qandix";
  db::TDMSettings settings;
  settings.logDir = layout.logDir;
  db::TDM dm(settings, user, sys);
  if (!dm.fnAccDefConnected("", true)) return 2;

  std::printf("rows %d, median of %d runs, system database attached once\n", rows, runs);
  std::printf("%-10s %10s %12s\n", "sort kind", "ms", "us per row");
  db::TDataSentakuListCtl list(dm);
  for (int sortKind = 1; sortKind <= 7; ++sortKind) {
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
      const auto start = std::chrono::steady_clock::now();
      if (!list.Execute(false, sortKind)) return 2;
      times.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count());
    }
    const double ms = Median(times);
    std::printf("%-10d %10.2f %12.1f\n", sortKind, ms, ms * 1000.0 / list.Rows().size());
  }
  return 0;
}
