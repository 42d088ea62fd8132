/*
 * Fills a balance table for one request in a fixed order. It checks the table sizes, clears the
 * rows, reads the total lines and the trial balance in a fresh snapshot, reads prior years and the
 * budget on that same snapshot, and then computes the group totals. Failures while reading the
 * trial balance are rolled back and shown to the user, with false returned. Failures in the
 * prior-year and budget step are rolled back and propagate. The second entry point sizes the
 * tables from the layout itself and lets the run grow them.
 */
#include "acc/period_balance.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "acc/calc_run.h"
#include "acc/group_totals.h"
#include "db/errors/err_fb_access.h"
#include "db/fb/fb_error.h"
#include "db/module/data_module.h"
#include "text/cp932.h"

namespace suirei::acc {
namespace {

constexpr const char* kTrialBalanceCaption = "試算表読込";

void CheckTables(std::span<TBALANCE> rows, int highRow, std::span<TQSORT> sort, int highSort,
                 const TCalcTables& tables) {
  // Both highest indices must reach the layout's last total row and fit inside their spans, and
  // the sort table must reach at least as far as the balance rows. Otherwise the call throws
  // before anything is cleared or read.
  if (highRow < tables.LastTotalRow || highSort < tables.LastTotalRow ||
      static_cast<std::size_t>(highRow) >= rows.size() ||
      static_cast<std::size_t>(highSort) >= sort.size() || highSort < highRow)
    throw std::invalid_argument("period balance: tables of " + std::to_string(rows.size()) + "/" +
                                std::to_string(sort.size()) + " rows with highest rows " +
                                std::to_string(highRow) + "/" + std::to_string(highSort) +
                                " do not fit the layout");
}

// The total lines and the trial balance, read in a fresh snapshot that stays
// active for the statements that follow.
void ReadTrialBalanceSteps(TCalcRun& run) {
  {
    TDbClock clock(run.timing);
    auto& snapshot = run.dm.IBTransactionDATSS;
    // An open snapshot is committed first, so Start always begins a new transaction.
    if (snapshot.IsActive()) snapshot.Commit();
    snapshot.Start();
  }
  ResolveDivisionMask(run);
  ResolveDepartments(run);
  LoadTotalLines(run);
  // highestWritten starts at the last total row before any account is read.
  // ApplyMedicalAccountRules later walks the accounts up to it.
  run.highestWritten = run.tables.LastTotalRow;
  ReadTrialBalance(run);
  // The medical rules rename accounts and change sort keys, so they must run before SortRows.
  if (run.Medical()) ApplyMedicalAccountRules(run);
  SortRows(run);
}

void ShowLayerError(db::TDM& dm, const std::exception& error) {
  db::ShowSplitMessage(dm.User(), std::string(kTrialBalanceCaption) + "," + error.what(),
                       MessageKind::Error);
}

// Prior years and budget on the trial balance's snapshot, which ends here.
void ReadPriorYearsAndBudget(TCalcRun& run) {
  auto& snapshot = run.dm.IBTransactionDATSS;
  try {
    const int carryForward = CarryForwardSwitch(run);
    const int dataStartSlots = DataStartSlots(run.dm.AccInfo.KAISINO);
    ClearBeforeDataStart(run, dataStartSlots);
    ReadExpenseClasses(run);
    ReadPriorYears(run, carryForward, dataStartSlots);
    AlignShortPriorYears(run);
    ReadBudget(run);
    TDbClock clock(run.timing);
    // This commit ends the snapshot opened in ReadTrialBalanceSteps. On any failure the snapshot
    // is rolled back and the exception reaches the caller instead of a message.
    snapshot.Commit();
  } catch (...) {
    snapshot.RollbackQuietly();
    throw;
  }
}

bool Calculate(db::TDM& dm, std::span<TBALANCE> rows, int highRow, std::span<TQSORT> sort,
               int highSort, const TCalcRequest& request, TCalcTiming* timing,
               TBalanceTables* growable) {
  const bool medical = dm.IsIryouLayout();
  // The shared calc tables are rebuilt only when the layout differs from the last one initialised.
  if (CalcTables().Iryou != medical) InitCalcTables(medical);
  const TCalcTables& tables = CalcTables();
  CheckRequest(medical, request);
  CheckTables(rows, highRow, sort, highSort, tables);

  // lastAccountRow is capped at highRow so account loops stay inside the table. The medical layout
  // always gets reportKind 2.
  TCalcRun run{.dm = dm,
               .rows = rows,
               .sort = sort,
               .highRow = highRow,
               .lastAccountRow = std::min(tables.LastAccountRow, highRow),
               .request = request,
               .tables = tables,
               .timing = timing,
               .reportKind = !medical && request.ReportSelector == 1 ? 3 : 2,
               .jigyou = 0,
               .highestWritten = tables.LastTotalRow,
               .departments = {},
               .growable = growable};

  ClearBalanceRows(rows, highRow, sort);
  try {
    ReadTrialBalanceSteps(run);
  } catch (const db::fb::FbError& error) {
    // Each handler rolls the snapshot back before reporting, so no transaction stays open after a
    // false return. Exceptions of any other type are rolled back and rethrown.
    dm.IBTransactionDATSS.RollbackQuietly();
    db::FbErrorReport(dm, error, kTrialBalanceCaption, false);
    return false;
  } catch (const text::ETextConversion& error) {
    dm.IBTransactionDATSS.RollbackQuietly();
    ShowLayerError(dm, error);
    return false;
  } catch (const std::logic_error& error) {
    // The layer's own errors (a column the procedure does not deliver, a statement outside a
    // transaction, a value out of the column's range) and books that do not fit the layout's
    // fixed rows.
    dm.IBTransactionDATSS.RollbackQuietly();
    ShowLayerError(dm, error);
    return false;
  } catch (...) {
    dm.IBTransactionDATSS.RollbackQuietly();
    throw;
  }

  // This call is outside the try block, so its exceptions propagate to the caller of
  // CalcPeriodBalance.
  ReadPriorYearsAndBudget(run);
  // The tables may have grown while the trial balance was read.
  CalcGroupTotals(run.rows, run.highRow, tables, dm.AccInfo.DATATYPE == 1);
  return true;
}

}  // namespace

bool CalcPeriodBalance(db::TDM& dm, std::span<TBALANCE> rows, int highRow, std::span<TQSORT> sort,
                       int highSort, const TCalcRequest& request, TCalcTiming* timing) {
  // The caller's spans cannot grow here, so no growable tables are passed.
  return Calculate(dm, rows, highRow, sort, highSort, request, timing, nullptr);
}

bool CalcPeriodBalance(db::TDM& dm, TBalanceTables& tables, const TCalcRequest& request,
                       TCalcTiming* timing) {
  const std::size_t layoutRows =
      static_cast<std::size_t>(CalcTablesFor(dm.IsIryouLayout()).RowCount);
  // Both tables are replaced with RowCount default rows of the current layout, which discards
  // earlier contents and makes RowCount − 1 the highest index.
  tables.rows.assign(layoutRows, TBALANCE{});
  tables.sort.assign(layoutRows, TQSORT{});
  const int high = static_cast<int>(layoutRows) - 1;
  return Calculate(dm, tables.rows, high, tables.sort, high, request, timing, &tables);
}

}  // namespace suirei::acc
