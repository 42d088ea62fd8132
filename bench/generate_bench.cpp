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
//   ratio           generation / bare
//   cpu ratio       the same in processor time of this process (every thread): steadier than
//                   the wall clock while other work shares the machine
//   count ms        of the bare figure: the count of corrected and deleted entries alone
//   cold start ms   suirei-rendo-cli as a new process, from exec to the written file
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

#include "acc/calc_request.h"
#include "acc/calc_statements.h"
#include "app/cli_generate.h"
#include "db/fb/attachment.h"
#include "db/fb/statement.h"
#include "db/fb/transaction.h"
#include "zaimudb/installation.h"
#include "zaimudb/synth.h"

namespace fs = std::filesystem;
using namespace suirei;
using Clock = std::chrono::steady_clock;

namespace {

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Processor time of this process, every thread (the embedded engine's included), in ms.
double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Sample {
  double wall, cpu;
};

template <typename F>
Sample Once(F&& f) {
  const auto start = Clock::now();
  const double cpu = CpuMs();
  f();
  return {Ms(Clock::now() - start), CpuMs() - cpu};
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

template <typename F>
double MedianMs(int runs, F&& f) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    f();
    times.push_back(Ms(Clock::now() - start));
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

void SetInstallationEnvironment(const zaimudb::InstallationLayout& layout) {
  for (const auto& [name, folder] : layout.Environment()) setenv(name.c_str(), folder.c_str(), 1);
  setenv("SUIREI_RENDO_PASSWORD", "", 1);
}

// Runs a statement and reads every column of every row as the program would.
void RunAll(db::fb::Transaction& tr, const acc::TCalcStatement& statement) {
  db::fb::Statement st(tr, statement.Sql);
  for (const auto& [name, value] : statement.Params) {
    if (const int* i = std::get_if<int>(&value)) st.Set(name, *i);
    else st.Set(name, std::get<std::string>(value));
  }
  st.Execute();
  const std::vector<std::string> columns = st.ColumnNames();
  // Each column is read as the program reads it: text, money, date or timestamp, found out on
  // the first row.
  using Reader = void (*)(const db::fb::Statement&, const std::string&);
  const Reader readers[] = {
      [](const db::fb::Statement& s, const std::string& c) { (void)s.GetString(c); },
      [](const db::fb::Statement& s, const std::string& c) { (void)s.GetMoney(c); },
      [](const db::fb::Statement& s, const std::string& c) { (void)s.GetDate(c); },
      [](const db::fb::Statement& s, const std::string& c) { (void)s.GetTimestamp(c); }};
  std::vector<Reader> chosen(columns.size(), nullptr);
  while (st.Fetch()) {
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (chosen[i]) {
        chosen[i](st, columns[i]);
        continue;
      }
      for (Reader reader : readers) {
        try {
          reader(st, columns[i]);
          chosen[i] = reader;
          break;
        } catch (const std::logic_error&) {
        }
      }
    }
  }
}

// The count of corrected and deleted entries the information file's summary needs.
constexpr const char* kChangedEntriesSql =
    "SELECT COUNT(*) AS CNT FROM SIWAKE WHERE (DELFLG IN (1,2)) AND (TAISHAKU=1)";

// The link settings are stored back at the end of every generation: a write and its commit.
void StoreLinkSettings(db::fb::Attachment& user) {
  db::fb::Transaction tr(user);
  tr.Start();
  db::fb::Statement read(tr, "SELECT XSTR7 FROM SISETUMST WHERE SCODE=' '");
  read.Execute();
  std::string bytes;
  while (read.Fetch()) bytes = read.GetBlob("XSTR7");
  db::fb::Statement store(tr, "UPDATE SISETUMST SET XSTR7=:XSTR7 WHERE SCODE=' '");
  store.SetBlob("XSTR7", bytes);
  store.Execute();
  tr.Commit();
}

void BareStatements(const fs::path& sysDir, const fs::path& dataFolder, bool medical) {
  const db::fb::ConnectParams params{"LEDORA", "qandix", "SJIS_0208"};
  db::fb::Attachment system;
  system.Connect((sysDir / "ldaccdef.fdb").string(), params);
  {
    db::fb::Transaction tr(system);
    tr.Start();
    RunAll(tr, {"SELECT NUM,LOGINCODE,JOBLEVEL FROM "
                "LOGONUSERTEST(:PCNAME,:GROUPID,:OPCODE,:APPVERSION,:PASWORD)",
                {{"PCNAME", std::string("BENCH")}, {"GROUPID", 10000}, {"OPCODE", 9999},
                 {"APPVERSION", 2}, {"PASWORD", std::string()}}});
    RunAll(tr, {"DELETE FROM LOGONUSERLIST WHERE PCNAME='BENCH'", {}});
    tr.Commit();
  }
  db::fb::Attachment user;
  user.Connect((dataFolder / "ldacc.fdb").string(), params);
  db::fb::Transaction tr(user);
  tr.Start();
  RunAll(tr, {"SELECT * FROM ACCDEF1", {}});
  RunAll(tr, {kChangedEntriesSql, {}});
  RunAll(tr, {"SELECT ID,ITEMNO,KCODE,HCODE FROM GAIKYOSYO_ITEM WHERE FORMVER=:FORMVER "
              "ORDER BY ID,ITEMNO",
              {{"FORMVER", 1}}});
  tr.Commit();
  // The computation reads in one snapshot, as the program's does.
  db::fb::Transaction snapshot(user, db::fb::TransactionOptions::Snapshot());
  snapshot.Start();
  acc::TCalcRequest request;
  request.Jigyou = medical ? 16 : 0;
  RunAll(snapshot, acc::TotalLinesStatement(medical, 16));
  RunAll(snapshot, acc::TrialBalanceStatement(medical, request, request.BumonCode, request.Jigyou));
  if (auto prior = acc::PriorYearStatement(medical, request, request.BumonCode, 0, request.Jigyou))
    RunAll(snapshot, *prior);
  if (auto budget = acc::BudgetStatement(medical, request, request.BumonCode, request.Jigyou))
    RunAll(snapshot, *budget);
  snapshot.Commit();
  StoreLinkSettings(user);
}

double ChangedEntriesCountMs(int runs, const fs::path& dataFolder) {
  const db::fb::ConnectParams params{"LEDORA", "qandix", "SJIS_0208"};
  db::fb::Attachment user;
  user.Connect((dataFolder / "ldacc.fdb").string(), params);
  return MedianMs(runs, [&] {
    db::fb::Transaction tr(user);
    tr.Start();
    RunAll(tr, {kChangedEntriesSql, {}});
    tr.Commit();
  });
}

// A data set to measure; its description is made only when its installation is built (a
// million synthetic entries take a while).
struct DataSet {
  std::string name;
  std::function<zaimudb::Json()> describe;
  int rec = 1;
  bool medical = false;
};

// The figures of one data set.
struct Figures {
  double generation, bare, count, cold;
  double generationCpu, bareCpu;
};

Figures Measure(const DataSet& set, const fs::path& work, int runs) {
  const fs::path target = work / ("generate-" + set.name);
  if (!fs::exists(target)) {
    std::cerr << "building " << set.name << " ...\n";
    zaimudb::BuildInstallation(set.describe(), target);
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
  std::vector<double> generations, bares, generationCpus, bareCpus;
  for (int i = 0; i < runs; ++i) {
    const Sample g = Once(generate);
    const Sample b = Once([&] { BareStatements(layout.sysDir, folder, medical); });
    generations.push_back(g.wall);
    generationCpus.push_back(g.cpu);
    bares.push_back(b.wall);
    bareCpus.push_back(b.cpu);
  }
  const std::string command = std::string(SUIREI_BIN_DIR) + "/suirei-rendo-cli generate --data '" +
                              options.dataFolder + "' --out '" + options.outFile +
                              "' --operator 9999 >/dev/null 2>&1";
  const double cold = MedianMs(runs, [&] {
    if (std::system(command.c_str()) != 0) throw std::runtime_error("cold start failed");
  });
  return {Median(generations), Median(bares),          ChangedEntriesCountMs(runs, folder),
          cold,                Median(generationCpus), Median(bareCpus)};
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Measures one generation end to end on sample (a) and large synthetic sets."};
  std::string work = SUIREI_BENCH_WORK_DIR;
  int runs = 3;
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
    std::printf("%-16s %14s %11s %7s %10s %9s %14s\n", "data set", "generation ms", "bare db ms",
                "ratio", "cpu ratio", "count ms", "cold start ms");
    for (const DataSet& set : sets) {
      const Figures f = Measure(set, work, runs);
      std::printf("%-16s %14.1f %11.1f %7.2f %10.2f %9.1f %14.1f\n", set.name.c_str(),
                  f.generation, f.bare, f.generation / f.bare, f.generationCpu / f.bareCpu,
                  f.count, f.cold);
      std::fflush(stdout);
    }
  } catch (const std::exception& error) {
    std::cerr << "generate_bench: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
