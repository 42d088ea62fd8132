/*
 * Provides the period-computation tests with databases. A zaimudb installation is built once for
 * each description into a shared cache folder whose key covers the description and zaimudb's
 * embedded files. The first data set's files are copied into the test's scratch folder, and
 * CalcDbTest connects a data module to that copy and sets the calc layout from it. Open must run
 * before Calc, Execute or Dm, which all use the module it creates. TCalcResult looks rows up by
 * account code and lists the rows the sort table shows.
 */
#include "calc_db_fixture.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include "acc/calc_tables.h"
#include "acc/period_balance.h"
#include "db/fb/transaction_scope.h"
#include "zaimudb/embedded_files.h"
#include "zaimudb/installation.h"

namespace fs = std::filesystem;

namespace suirei::acc::testing {
namespace {

std::string ReadText(const fs::path& path) { return testkit::ReadFileBytes(path); }

// Changes of the description or of zaimudb's SQL give a new installation.
std::string CacheKey(const fs::path& description) {
  std::string material = ReadText(description);
  for (const char* file : {"sql/user.sql", "sql/user_core.sql", "sql/user_general.sql",
                           "sql/user_medical.sql", "sql/system.sql", "data/acctotalname.json"})
    material += zaimudb::EmbeddedFile(file);
  std::ostringstream key;
  // The key is the description's stem, a dash, and the hash of all material in hex, so corp.json
  // gives "corp-" followed by hex digits.
  key << description.stem().string() << '-' << std::hex << std::hash<std::string>{}(material);
  return key.str();
}

// Built once per description and version of zaimudb, shared by all test processes: built in a
// staging folder of this process and renamed into place, so a racing process at worst builds
// the same installation twice.
fs::path CachedInstallation(const fs::path& description) {
  const fs::path cache = fs::path(SUIREI_ACC_CACHE_DIR) / CacheKey(description);
  // A cache folder that exists is taken as complete, because it only appears through the rename
  // below.
  if (fs::exists(cache)) return cache;
  fs::create_directories(cache.parent_path());
  // The process id keeps racing processes out of each other's staging folders. remove_all clears
  // leftovers of an earlier run that had the same id.
  const fs::path staging = cache.string() + ".building-" + std::to_string(getpid());
  fs::remove_all(staging);
  std::ifstream in(description);
  zaimudb::BuildInstallation(zaimudb::Json::parse(in), staging);
  std::error_code error;
  // If another process renamed first, this rename fails and reports through `error` instead of
  // throwing. The staging copy is then dropped, and the folder already in place is returned.
  fs::rename(staging, cache, error);
  if (error) fs::remove_all(staging);
  return cache;
}

}  // namespace

fs::path TestDescription(const std::string& name) { return fs::path(SUIREI_TEST_DATA_DIR) / name; }

fs::path SampleDescription(const std::string& name) {
  return fs::path(SUIREI_ZAIMUDB_DIR) / "samples" / name;
}

fs::path CopyOfUserDatabase(const fs::path& description, const fs::path& into) {
  const fs::path installation = CachedInstallation(description);
  std::ifstream in(description);
  // Only the first data set is used; at() throws if the description lacks data_sets or its rec.
  const int rec = zaimudb::Json::parse(in).at("data_sets").at(0).at("rec").get<int>();
  const fs::path from = zaimudb::InstallationLayout(installation).DataFolder(rec);
  fs::create_directories(into);
  // Only plain files are copied, overwriting any already in `into`; subfolders are skipped.
  for (const auto& entry : fs::directory_iterator(from))
    if (entry.is_regular_file())
      fs::copy_file(entry.path(), into / entry.path().filename(),
                    fs::copy_options::overwrite_existing);
  return into;
}

const TBALANCE& TCalcResult::Account(const std::string& kcode) const {
  const int row = AccountRow(kcode);
  // A missing code marks the test failed but lets it go on, reading a default-constructed row
  // instead of throwing.
  if (row < 0) {
    ADD_FAILURE() << "no account row " << kcode;
    static const TBALANCE empty;
    return empty;
  }
  return Row(row);
}

int TCalcResult::AccountRow(const std::string& kcode) const {
  // The search starts at the layout's first account row, so the total rows before it are never
  // matched.
  for (std::size_t i = static_cast<std::size_t>(CalcTables().FirstAccountRow); i < rows.size(); ++i)
    if (rows[i].KMKREC.KCODE == kcode) return static_cast<int>(i);
  return -1;
}

std::vector<int> TCalcResult::ShownRows() const {
  std::vector<int> shown;
  for (const TQSORT& entry : sort)
    if (!IsHiddenSortKey(entry.Key)) shown.push_back(entry.Row);
  return shown;
}

void CalcDbTest::TearDown() { dm_.reset(); }

void CalcDbTest::Open(const fs::path& description) {
  const fs::path folder = CopyOfUserDatabase(description, scratch_ / "data");
  fs::create_directories(scratch_ / "log");
  sys_.NetMode = 0;
  sys_.HostName = "127.0.0.1";
  // The data module is pointed at the copied folder on the local host, so the cached installation
  // is never opened.
  sys_.DataDir = folder.string();
  sys_.DbUser = "LEDORA";
  sys_.DbPassword = "qandix";
  sys_.OpCode = 19999;
  sys_.DataCheck = 0;
  dm_ = std::make_unique<db::TDM>(db::TDMSettings{scratch_ / "log", scratch_.path()}, user_, sys_);
  ASSERT_TRUE(dm_->fnAccDatConnected("", "", false));
  ASSERT_TRUE(dm_->fnGetAccInfo());
  // The layout comes from the opened database, so BalanceRowCount, which Calc relies on, matches
  // it.
  InitCalcTables(dm_->IsIryouLayout());
  // Any message raised while connecting fails the test, and the first one is printed.
  ASSERT_TRUE(user_.messages.empty()) << user_.messages[0].text;
}

TCalcResult CalcDbTest::Calc(const TCalcRequest& request) {
  TCalcResult result;
  const int count = BalanceRowCount();
  result.rows.resize(static_cast<std::size_t>(count));
  result.sort.resize(static_cast<std::size_t>(count));
  // Both tables get the layout's row count, and the highest index is passed as each limit: 499 for
  // the general layout's 500 rows.
  result.complete =
      CalcPeriodBalance(*dm_, result.rows, count - 1, result.sort, count - 1, request);
  return result;
}

void CalcDbTest::Execute(const std::string& sql) {
  db::fb::TransactionScope scope(dm_->IBTransactionDAT);
  // The statement runs inside the scope's transaction; Commit makes DDL and data changes visible
  // to the next computation.
  dm_->IBDatabaseDAT.ExecuteImmediate(dm_->IBTransactionDAT, sql);
  scope.Commit();
}

}  // namespace suirei::acc::testing
