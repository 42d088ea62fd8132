// zaimudb_bench [--accounts N] [--aux N] [--entries N] [--runs N]
//
// Builds sample (a) and a synthetic data set (450 accounts, 2,000 auxiliary accounts, 200,000
// journal entries unless told otherwise) in a temporary folder and prints the build times and
// the median time of one whole-company trial balance ("SELECT * From SP_SISANHYO( :TAX, '' ,'' )",
// every row fetched) on each, embedded, with and without tax.

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "db/fb/attachment.h"
#include "db/fb/statement.h"
#include "db/fb/transaction.h"
#include "zaimudb/installation.h"
#include "zaimudb/synth.h"

namespace fs = std::filesystem;
using namespace suirei;
using Clock = std::chrono::steady_clock;

namespace {

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

double Build(const zaimudb::Json& description, const fs::path& target) {
  const auto start = Clock::now();
  zaimudb::BuildInstallation(description, target);
  return Seconds(start);
}

// Median seconds of `runs` whole-company trial balances; `rows` gets the row count.
double TrialBalance(const std::string& database, int tax, int runs, int& rows) {
  db::fb::Attachment attachment;
  attachment.Connect(database, {"LEDORA", "qandix"});
  db::fb::Transaction transaction(attachment, db::fb::TransactionOptions::Snapshot());
  db::fb::Statement st(transaction, "SELECT * From SP_SISANHYO( :TAX, '' ,'' ) ");
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    transaction.Start();
    const auto start = Clock::now();
    st.Set("TAX", tax);
    st.Execute();
    rows = 0;
    while (st.Fetch()) ++rows;
    times.push_back(Seconds(start));
    transaction.Commit();
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

void Report(const char* name, double build, const std::string& database, int runs) {
  int rows = 0;
  const double tb0 = TrialBalance(database, 0, runs, rows);
  const double tb1 = TrialBalance(database, 1, runs, rows);
  std::printf(
      "%-34s build %7.2f s   trial balance %6.3f s (tax included) %6.3f s (excluded), %d rows\n",
      name, build, tb0, tb1, rows);
}

}  // namespace

int main(int argc, char** argv) {
  zaimudb::SynthOptions synth;
  int runs = 5;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--accounts"))
      synth.accounts = std::atoi(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--aux"))
      synth.auxAccounts = std::atoi(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--entries"))
      synth.entries = std::atoi(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--runs"))
      runs = std::max(1, std::atoi(argv[i + 1]));
  }
  std::string pattern = (fs::temp_directory_path() / "zaimudb-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return 2;
  const fs::path root = pattern;
  try {
    std::ifstream in(fs::path(SUIREI_SAMPLES_DIR) / "a_corporation.json");
    const double a = Build(zaimudb::Json::parse(in), root / "a");
    Report("sample (a)", a, zaimudb::InstallationLayout(root / "a").DataFolder(1) / "ldacc.fdb",
           runs);

    const auto start = Clock::now();
    const zaimudb::Json description = zaimudb::Synthesize(synth);
    std::printf("synthesised %d accounts, %d auxiliary accounts, %d entries in %.2f s\n",
                synth.accounts, synth.auxAccounts, synth.entries, Seconds(start));
    const double s = Build(description, root / "synth");
    Report("synthetic", s, zaimudb::InstallationLayout(root / "synth").DataFolder(1) / "ldacc.fdb",
           runs);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zaimudb_bench: %s\n", e.what());
    fs::remove_all(root);
    return 2;
  }
  fs::remove_all(root);
  return 0;
}
