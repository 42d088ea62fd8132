/*
 * Runs a generation's database statements straight through the db::fb wrappers, without the
 * program around them, so the benchmarks have a database-only baseline. The benchmarks in this
 * document call SetInstallationEnvironment first. Then BareLogonStatements works on the system
 * database and BareDataSetStatements on one data set's user database. Both hand each statement to
 * RunAll, which binds its parameters, fetches every row and reads every column.
 * ChangedEntriesCountMs times the same count query alone, and every connection here uses the one
 * set of parameters from Params().
 */
#include "bare_statements.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "acc/calc_request.h"
#include "acc/calc_statements.h"
#include "db/fb/attachment.h"
#include "db/fb/statement.h"
#include "db/fb/transaction.h"

namespace suirei::bench {

namespace fs = std::filesystem;

void SetInstallationEnvironment(const zaimudb::InstallationLayout& layout) {
  // The third argument 1 makes setenv overwrite a variable that is already set, so a later layout
  // in the same process replaces the earlier one's folders.
  for (const auto& [name, folder] : layout.Environment()) setenv(name.c_str(), folder.c_str(), 1);
  setenv("SUIREI_RENDO_PASSWORD", "", 1);
}

namespace {

// Runs a statement and reads every column of every row as the program would.
void RunAll(db::fb::Transaction& tr, const acc::TCalcStatement& statement) {
  db::fb::Statement st(tr, statement.Sql);
  // A parameter is bound as an int when it holds one and as a std::string otherwise, under its
  // name without the colon it has in the SQL.
  for (const auto& [name, value] : statement.Params) {
    if (const int* i = std::get_if<int>(&value)) st.Set(name, *i);
    else st.Set(name, std::get<std::string>(value));
  }
  st.Execute();
  const std::vector<std::string> columns = st.ColumnNames();
  // Each column is read as the program reads it: text, money, date or timestamp, found out on
  // the first row.
  using Reader = void (*)(const db::fb::Statement&, const std::string&);
  // The order of this table decides how a column is read: the first reader that does not throw
  // std::logic_error wins. A column that GetString accepts is read as text even when a later
  // reader would also succeed.
  const Reader readers[] = {
      [](const db::fb::Statement& s, const std::string& c) { (void)s.GetString(c); },
      [](const db::fb::Statement& s, const std::string& c) { (void)s.GetMoney(c); },
      [](const db::fb::Statement& s, const std::string& c) { (void)s.GetDate(c); },
      [](const db::fb::Statement& s, const std::string& c) { (void)s.GetTimestamp(c); }};
  // One slot per column, null until some reader has succeeded. A column on which every reader
  // throws keeps its null slot and is probed again on the next row.
  std::vector<Reader> chosen(columns.size(), nullptr);
  while (st.Fetch()) {
    for (std::size_t i = 0; i < columns.size(); ++i) {
      // Once chosen, a reader is called outside any try block, so if it throws on a later row,
      // RunAll ends with that exception.
      if (chosen[i]) {
        chosen[i](st, columns[i]);
        continue;
      }
      for (Reader reader : readers) {
        // Only std::logic_error is caught; any other exception leaves RunAll.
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
  // The read and the update share one transaction, so the value written back is the one just read.
  db::fb::Transaction tr(user);
  tr.Start();
  db::fb::Statement read(tr, "SELECT XSTR7 FROM SISETUMST WHERE SCODE=' '");
  read.Execute();
  // With several matching rows the last row's blob is kept. With none, bytes stays empty and the
  // UPDATE below matches no row either.
  std::string bytes;
  while (read.Fetch()) bytes = read.GetBlob("XSTR7");
  db::fb::Statement store(tr, "UPDATE SISETUMST SET XSTR7=:XSTR7 WHERE SCODE=' '");
  store.SetBlob("XSTR7", bytes);
  store.Execute();
  tr.Commit();
}

const db::fb::ConnectParams& Params() {
  // A function-local static, built on the first call and shared by every connection opened in this
  // file.
  static const db::fb::ConnectParams params{"LEDORA", "qandix", "SJIS_0208"};
  return params;
}

}  // namespace

void BareLogonStatements(const fs::path& sysDir) {
  const db::fb::ConnectParams& params = Params();
  db::fb::Attachment system;
  system.Connect((sysDir / "ldaccdef.fdb").string(), params);
  {
    // The braces end the transaction before the attachment, which was declared first and is
    // destroyed last.
    db::fb::Transaction tr(system);
    tr.Start();
    RunAll(tr, {"SELECT NUM,LOGINCODE,JOBLEVEL FROM LOGONUSERTEST(:PCNAME,:GROUPID,:OPCODE,:APPVERSION,:PASWORD)",
                {{"PCNAME", std::string("BENCH")}, {"GROUPID", 10000}, {"OPCODE", 9999},
                 {"APPVERSION", 2}, {"PASWORD", std::string()}}});
    RunAll(tr, {"DELETE FROM LOGONUSERLIST WHERE PCNAME='BENCH'", {}});
    tr.Commit();
  }
}

void BareDataSetStatements(const fs::path& dataFolder, bool medical) {
  db::fb::Attachment user;
  user.Connect((dataFolder / "ldacc.fdb").string(), Params());
  // These three statements run in an ordinary transaction that is committed before the snapshot
  // starts.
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
  // 16 for a medical data set and 0 otherwise. The three builders below that take request.Jigyou
  // all get this value.
  request.Jigyou = medical ? 16 : 0;
  RunAll(snapshot, acc::TotalLinesStatement(medical, 16));
  RunAll(snapshot, acc::TrialBalanceStatement(medical, request, request.BumonCode, request.Jigyou));
  // PriorYearStatement and BudgetStatement may yield nothing; that statement is then skipped.
  if (auto prior = acc::PriorYearStatement(medical, request, request.BumonCode, 0, request.Jigyou))
    RunAll(snapshot, *prior);
  if (auto budget = acc::BudgetStatement(medical, request, request.BumonCode, request.Jigyou))
    RunAll(snapshot, *budget);
  snapshot.Commit();
  // Runs after the snapshot's commit, in a transaction of its own on the same attachment.
  StoreLinkSettings(user);
}

double ChangedEntriesCountMs(int runs, const fs::path& dataFolder) {
  db::fb::Attachment user;
  // The attachment is opened once, outside the timed lambda, so each run measures only a
  // transaction's start, the count query with its rows, and the commit.
  user.Connect((dataFolder / "ldacc.fdb").string(), Params());
  return MedianMs(runs, [&] {
    db::fb::Transaction tr(user);
    tr.Start();
    RunAll(tr, {kChangedEntriesSql, {}});
    tr.Commit();
  });
}

}  // namespace suirei::bench
