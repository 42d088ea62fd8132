// calc_period_bench: how long one period computation takes on sample (a) and on a large
// synthetic data set, and how that time splits between the database (running the statements,
// fetching their rows, reading the columns, ending transactions) and the computation's own work.
//
//   calc_period_bench [--work DIR] [--runs N] [--accounts N] [--aux N] [--entries N]
//
// The databases are built by zaimudb into the work folder on the first run and reused after
// (building the synthetic set takes about half a minute).

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "acc/calc_query.h"
#include "acc/calc_tables.h"
#include "acc/period_balance.h"
#include "core/sys_info.h"
#include "core/user_port.h"
#include "db/module/data_module.h"
#include "zaimudb/installation.h"
#include "zaimudb/synth.h"

namespace fs = std::filesystem;
using namespace suirei;

namespace {

// Prints each message's text to standard error and answers Ok, so ShowMessage returns at once
// during the computation.
class StderrUserPort final : public UserPort {
 public:
  MessageAnswer ShowMessage(MessageKind, std::string_view text, MessageButtons) override {
    std::cerr << "message: " << text << '\n';
    return MessageAnswer::Ok;
  }
};

// name is both the folder under the work folder and the first column of the printed table.
struct DataSetToMeasure {
  std::string name;
  zaimudb::Json description;
};

// The user database folder of the description's first data set, built when missing.
fs::path Installation(const fs::path& work, const DataSetToMeasure& set) {
  // Only the folder's existence is checked: an existing folder is reused as it is, whatever
  // description it was built from.
  const fs::path target = work / set.name;
  if (!fs::exists(target)) {
    std::cerr << "building " << set.name << " ...\n";
    const auto start = std::chrono::steady_clock::now();
    zaimudb::BuildInstallation(set.description, target);
    std::cerr << "built in "
              << std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() -
                                                                  start)
                     .count()
              << " s\n";
  }
  // The measured data set is the first entry of data_sets, located in the layout by its rec
  // number.
  const int rec = set.description.at("data_sets").at(0).at("rec").get<int>();
  return zaimudb::InstallationLayout(target).DataFolder(rec);
}

// totalMs and databaseMs are means over the measured runs. statements and rows come from the last
// run, and accounts is counted once after the loop.
struct Measurement {
  double totalMs = 0;
  double databaseMs = 0;
  int statements = 0;
  long rows = 0;
  int accounts = 0;
};

Measurement Measure(const fs::path& work, const fs::path& dataFolder, int runs) {
  StderrUserPort user;
  TSysInfo sys;
  sys.NetMode = 0;
  sys.HostName = "127.0.0.1";
  sys.DataDir = dataFolder.string();
  sys.DbUser = "LEDORA";
  sys.DbPassword = "qandix";
  // The log folder is created before TDM, which is given work/log as its log folder.
  fs::create_directories(work / "log");
  db::TDM dm(db::TDMSettings{work / "log", work}, user, sys);
  // Both opening the data set and reading its information must succeed; if either fails, an
  // exception is thrown, which main reports.
  if (!dm.fnAccDatConnected("", "", false) || !dm.fnGetAccInfo())
    throw std::runtime_error("cannot open " + dataFolder.string());
  // The calc tables are set up for the layout that the opened data set reports, before
  // BalanceRowCount is read.
  acc::InitCalcTables(dm.IsIryouLayout());

  const int count = acc::BalanceRowCount();
  // rows and sort are allocated once and reused by every call. Each holds BalanceRowCount elements
  // and is passed with count - 1.
  std::vector<acc::TBALANCE> rows(static_cast<std::size_t>(count));
  std::vector<acc::TQSORT> sort(static_cast<std::size_t>(count));
  acc::TCalcRequest request;
  // 16 when the data set's DATATYPE is 3, and 0 otherwise.
  request.Jigyou = dm.AccInfo.DATATYPE == 3 ? 16 : 0;

  // One run to warm the engine's page cache and the prepared metadata.
  if (!acc::CalcPeriodBalance(dm, rows, count - 1, sort, count - 1, request))
    throw std::runtime_error("the computation failed");

  Measurement m;
  // Each run gets a fresh TCalcTiming, which the call receives by pointer and which is read
  // afterwards for that run's database time, statements and rows.
  for (int run = 0; run < runs; ++run) {
    acc::TCalcTiming timing;
    const auto start = std::chrono::steady_clock::now();
    if (!acc::CalcPeriodBalance(dm, rows, count - 1, sort, count - 1, request, &timing))
      throw std::runtime_error("the computation failed");
    // The wall time spans the whole call, so the database time taken from timing is a part of it.
    const auto total = std::chrono::steady_clock::now() - start;
    m.totalMs += std::chrono::duration<double, std::milli>(total).count();
    m.databaseMs += std::chrono::duration<double, std::milli>(timing.Database).count();
    m.statements = timing.Statements;
    m.rows = timing.Rows;
  }
  // runs is at least 1 here because main raises smaller values to 1. For example, totals of 40, 42
  // and 44 ms over three runs give 42 ms.
  m.totalMs /= runs;
  m.databaseMs /= runs;
  // Counts, in the rows left by the last run, only rows from FirstAccountRow on whose account code
  // is non-empty.
  for (int row = acc::CalcTables().FirstAccountRow; row < count; ++row)
    if (!rows[static_cast<std::size_t>(row)].KMKREC.KCODE.empty()) ++m.accounts;
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Measures the period computation on sample (a) and a large synthetic data set."};
  std::string work = SUIREI_BENCH_WORK_DIR;
  int runs = 5;
  zaimudb::SynthOptions synth;
  app.add_option("--work", work, "folder for the built databases")->capture_default_str();
  app.add_option("--runs", runs, "measured runs per data set")->capture_default_str();
  app.add_option("--accounts", synth.accounts, "synthetic set: accounts")->capture_default_str();
  app.add_option("--aux", synth.auxAccounts, "synthetic set: auxiliary accounts")
      ->capture_default_str();
  app.add_option("--entries", synth.entries, "synthetic set: journal entries")
      ->capture_default_str();
  CLI11_PARSE(app, argc, argv);
  // A zero or negative --runs becomes 1, which keeps the averages in Measure from dividing by
  // zero.
  if (runs < 1) runs = 1;

  try {
    // Sample (a)'s description is read from the samples folder under SUIREI_ZAIMUDB_DIR on every
    // start.
    std::ifstream sample(fs::path(SUIREI_ZAIMUDB_DIR) / "samples" / "a_corporation.json");
    std::vector<DataSetToMeasure> sets;
    sets.push_back({"a_corporation", zaimudb::Json::parse(sample)});
    // The folder name carries all three sizes, so changing any of them builds a new installation
    // and repeating them reuses the old one. The description is synthesized on every start, even
    // when Installation will not build it.
    sets.push_back({"synth-" + std::to_string(synth.accounts) + "-" +
                        std::to_string(synth.auxAccounts) + "-" + std::to_string(synth.entries),
                    zaimudb::Synthesize(synth)});

    std::printf("%-26s %8s %10s %9s %11s %11s %11s %9s\n", "data set", "accounts", "statements",
                "rows", "total ms", "database ms", "own ms", "own/db");
    for (const DataSetToMeasure& set : sets) {
      const Measurement m = Measure(work, Installation(work, set), runs);
      // own is the time not spent in the database. A total of 120 ms with 100 ms of database gives
      // 20 ms own and 20.0% in the last column.
      const double own = m.totalMs - m.databaseMs;
      std::printf("%-26s %8d %10d %9ld %11.1f %11.1f %11.1f %8.1f%%\n", set.name.c_str(),
                  m.accounts, m.statements, m.rows, m.totalMs, m.databaseMs, own,
                  100.0 * own / m.databaseMs);
    }
  } catch (const std::exception& e) {
    // Any failure ends the benchmark with status 1; rows for data sets measured before it have
    // already been printed.
    std::cerr << "calc_period_bench: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
