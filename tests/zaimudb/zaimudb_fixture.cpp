/*
 * Builds user databases from JSON descriptions and reads the balance procedures' results back as
 * plain rows for the tests. Built builds each description once per test run and hands out the
 * cached layout. ForEachResultRow opens a connection, runs one query in a snapshot transaction,
 * passes each fetched row to a callback and then rolls back. TrialBalance, PriorYears and Budgets
 * copy named columns, including the numbered slot columns, into TbRow, PriorRow and BudgetRow;
 * QueryText keeps a single text value.
 */
#include "zaimudb_fixture.h"

#include <fstream>
#include <map>
#include <memory>

#include "db/fb/attachment.h"
#include "db/fb/statement.h"
#include "db/fb/transaction.h"
#include "support/testkit.h"

namespace suirei::zaimudb::testing {

namespace fs = std::filesystem;

zaimudb::Json ReadJson(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return zaimudb::Json::parse(in);
}

fs::path DataFile(const std::string& name) { return fs::path(SUIREI_TEST_DATA_DIR) / name; }
fs::path SampleFile(const std::string& name) { return fs::path(SUIREI_SAMPLES_DIR) / name; }

// The cache key is the path string, so the same file reached by two different spellings is built
// twice. operator[] inserts before size() is read, so the first build goes to "inst1", the next to
// "inst2", and later calls with a cached description build nothing.
const InstallationLayout& Built(const fs::path& description) {
  static testkit::ScratchDir root;
  static std::map<std::string, std::unique_ptr<InstallationLayout>> built;
  auto& layout = built[description.string()];
  if (!layout) {
    const fs::path target = root / ("inst" + std::to_string(built.size()));
    BuildInstallation(ReadJson(description), target);
    layout = std::make_unique<InstallationLayout>(target);
  }
  return *layout;
}

namespace {

// Runs a query in a transaction that is rolled back, so a test may also run procedures that
// write (the logon registers itself).
template <typename Fn>
void ForEachResultRow(const std::string& database, const std::string& sql, Fn fn) {
  db::fb::Attachment attachment;
  attachment.Connect(database, {"LEDORA", "qandix"});
  db::fb::Transaction transaction(attachment, db::fb::TransactionOptions::Snapshot());
  transaction.Start();
  db::fb::Statement st(transaction, sql);
  st.Execute();
  while (st.Fetch()) fn(st);
  transaction.Rollback();
}

// Pads the slot number to two digits to match the column names: ("KAR", 1) gives "KAR01" and
// ("ZAN", 16) gives "ZAN16".
std::string Slot(const char* prefix, int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%s%02d", prefix, i);
  return buf;
}

}  // namespace

std::vector<TbRow> TrialBalance(const std::string& database, const std::string& sql) {
  std::vector<TbRow> rows;
  ForEachResultRow(database, sql, [&](db::fb::Statement& st) {
    TbRow r;
    r.kcode = st.GetString("KCODE");
    r.hcode = st.GetString("HCODE");
    // An empty HCODE marks the account's own row. The blank part without an auxiliary account has
    // HCODE " " and is not empty, so it counts as a part.
    r.account = r.hcode.empty();
    r.kname = st.GetString("KNAME");
    r.groupm2 = st.GetString("GROUPM2");
    r.hojcnt = st.GetInt("HOJCNT");
    r.taishaku = st.GetInt("TAISHAKU");
    r.mstrec = st.GetInt("MSTREC");
    r.subrec = st.GetInt("SUBREC");
    r.open = st.GetMoney("KAISIZAN");
    for (int i = 0; i < 16; ++i) {
      r.kar[i] = st.GetMoney(Slot("KAR", i + 1));
      r.kas[i] = st.GetMoney(Slot("KAS", i + 1));
    }
    rows.push_back(std::move(r));
  });
  return rows;
}

std::vector<PriorRow> PriorYears(const std::string& database, const std::string& sql) {
  std::vector<PriorRow> rows;
  ForEachResultRow(database, sql, [&](db::fb::Statement& st) {
    PriorRow r{st.GetString("KCODE"), st.GetString("HCODE"), st.GetString("KGROUP"),
               st.GetInt("SUBREC"),   st.GetInt("NENDO"),    st.GetMoney("KISHU")};
    for (int i = 0; i < 16; ++i) r.zan[i] = st.GetMoney(Slot("ZAN", i + 1));
    rows.push_back(std::move(r));
  });
  return rows;
}

std::vector<BudgetRow> Budgets(const std::string& database, const std::string& sql) {
  std::vector<BudgetRow> rows;
  ForEachResultRow(database, sql, [&](db::fb::Statement& st) {
    BudgetRow r{st.GetString("KCODE"), st.GetString("HCODE"), st.GetString("KGROUP"),
                st.GetInt("SUBREC")};
    // Budget rows have 15 slots, not the 16 of the balance rows.
    for (int i = 0; i < 15; ++i) r.yosan[i] = st.GetMoney(Slot("YOSAN", i + 1));
    rows.push_back(std::move(r));
  });
  return rows;
}

std::string QueryText(const std::string& database, const std::string& sql) {
  std::string value;
  ForEachResultRow(database, sql,
                   [&](db::fb::Statement& st) { value = st.GetString(st.ColumnNames().front()); });
  return value;
}

}  // namespace suirei::zaimudb::testing
