/*
 * Runs the batch form of generate. RunCliBatch parses the record list, checks the report path,
 * reads the password and starts up, then builds one database module and hands it to RunBatch.
 * RunBatch logs on once, loads the data list, selects the entries and runs each through RunEntries
 * and RunEntry. Each entry gets its own export object and TLinkRun in RunDataSet, and the shared
 * TBatchUserPort gathers the messages told during one data set so RunEntry can store them on that
 * entry's TBatchRow. The rows, filled in list order, feed the summary table, the optional report
 * file and the exit code.
 */
#include "app/cli/cli_batch.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <ostream>
#include <stdexcept>

#include "app/cli/batch_file_name.h"
#include "app/cli/batch_progress.h"
#include "app/cli/batch_report.h"
#include "app/cli/batch_selection.h"
#include "app/cli/batch_user_port.h"
#include "app/cli/cli_exit_status.h"
#include "app/cli/cli_list.h"
#include "app/cli/cli_password.h"
#include "app/cli/cli_session.h"
#include "app/cli/stderr_user_port.h"
#include "app/run/data_check_hook.h"
#include "app/run/link_run.h"
#include "app/run/output_file_rule.h"
#include "app/run/run_interrupt.h"
#include "app/startup/module_settings.h"
#include "app/startup/startup.h"
#include "db/module/data_module.h"
#include "export/breakdown_document.h"
#include "link/link_settings_file.h"

namespace suirei::app {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Measured on the steady clock, so a change of the system clock during the batch cannot make the
// time negative.
double SecondsSince(Clock::time_point begun) {
  return std::chrono::duration<double>(Clock::now() - begun).count();
}

// Failed, and any value outside the four enumerators, fall through to Failed; Interrupted is never
// produced here, only in RunEntry.
TBatchOutcome OutcomeOf(TDataSetOutcome outcome) {
  switch (outcome) {
    case TDataSetOutcome::Written: return TBatchOutcome::Written;
    case TDataSetOutcome::WrittenSettingsNotStored: return TBatchOutcome::WrittenSettingsNotStored;
    case TDataSetOutcome::Refused: return TBatchOutcome::Refused;
    case TDataSetOutcome::Failed: break;
  }
  return TBatchOutcome::Failed;
}

// Decides whether a row records its file path and whether a later interrupt may relabel the row.
bool FileWritten(TBatchOutcome outcome) {
  return outcome == TBatchOutcome::Written || outcome == TBatchOutcome::WrittenSettingsNotStored;
}

// Built before the entry runs. An entry with no list row keeps only the text the selection could
// not match, in noText. Otherwise rowNo is ROWNO only for a child row and 0 for a top-level one,
// and noText is REC as decimal text, e.g. REC 12 gives "12".
TBatchRow RowOf(const TBatchEntry& entry) {
  TBatchRow row;
  if (!entry.row) {
    row.noText = entry.missing;
    return row;
  }
  const db::TDataListRec& rec = *entry.row->rec;
  row.no = rec.REC;
  row.rowNo = entry.row->child ? rec.ROWNO : 0;
  row.noText = std::to_string(rec.REC);
  row.code = rec.DATACODE;
  row.name = rec.DisplayName;
  return row;
}

// What a log gets as the data set starts.
std::string PlainLine(int current, int total, const TBatchRow& row) {
  // Entry 3 of 10 with noText "7", code "A01" and no name gives "[3/10] No 7 A01"; an empty code
  // or name is left out together with its space.
  std::string line = "[" + std::to_string(current) + "/" + std::to_string(total) + "] No " +
                     row.noText;
  if (!row.code.empty()) line += " " + row.code;
  if (!row.name.empty()) line += " " + row.name;
  return line;
}

// Every member but dir is a reference to RunBatch's arguments, so an instance must not outlive
// that call; dir is the output folder, made absolute and normalized once.
struct TBatchRun {
  db::TDM& dm;
  const MainFormState& state;
  const TCliBatchOptions& options;
  fs::path dir;
  TBatchUserPort& port;
};

// The export object's settings file remembers the data set's file, as after a single run.
void CloseExporter(exporting::TGaikyosyoDataExport& exporter, UserPort& user) {
  try {
    exporter.Close();
  } catch (const std::exception& error) {
    user.ShowMessage(MessageKind::Warning, error.what(), MessageButtons::Ok);
  }
}

// One data set as a single run would do it, with an export object of its own, released (and
// sent back when shared) before the next.
TBatchOutcome RunDataSet(const TBatchRun& batch, const TBatchEntry& entry, const fs::path& file,
                         bool& notReleased) {
  // Everything told here goes through the batch port, which gathers it for this entry's row.
  UserPort& user = batch.port;
  // An entry the selection could not match in the list fails without touching the database; its
  // file path is empty.
  if (!entry.row) {
    user.ShowMessage(MessageKind::Error, NotInDataListMessage(entry.missing), MessageButtons::Ok);
    return TBatchOutcome::Failed;
  }
  // A row with no folder counts as Refused rather than Failed.
  const std::optional<std::string> folder = DataFolderOfRow(batch.dm, *entry.row, user);
  if (!folder) return TBatchOutcome::Refused;
  // Checked once per data set, because the installation folders include this data set's own
  // folder.
  const std::string refusal =
      RefuseOutputFile(file, InstallationFolders(batch.state.environment, SysInfo(), *folder),
                       batch.options.run.breakdown);
  if (!refusal.empty()) {
    user.ShowMessage(MessageKind::Error, refusal, MessageButtons::Ok);
    return TBatchOutcome::Refused;
  }
  // A fresh exporter for each data set; the one from startup was reset in RunCliBatch, so only
  // these write settings.
  const std::unique_ptr<exporting::TGaikyosyoDataExport> exporter = NewExporter(batch.state);
  TDataSetOutcome outcome = TDataSetOutcome::Failed;
  {
    // The data set's run repeats small reads: each is prepared once on its connection.
    const db::fb::StatementReuse reuse(batch.dm.IBDatabaseDAT);
    // The run and the statement reuse live in this block, so both end after the release and before
    // CloseExporter closes the exporter the run was given.
    TLinkRun run(batch.dm, *exporter, link::WorkingFilePath(batch.state.environment.workTempDir));
    run.SetRecordedAs("batch");
    run.EnableSharedDataSteps(batch.state.environment.dataListCnt);
    run.ProtectInstallation(batch.state.environment);
    // The batch logged on once in RunBatch, so each run is only told that it is logged on.
    run.SetLoggedOn();
    // nullptr: no per-data-set summary goes to standard output; the batch prints its own table at
    // the end.
    outcome = GenerateDataSet(run, batch.state, *folder, batch.options.run, file, nullptr, user);
    // Called only when an interrupt is pending, ahead of the release, which is attempted in every
    // case.
    if (InterruptRequested()) BeginCleanupAfterInterrupt();
    try {
      run.ReleaseDataSet();
    } catch (const std::exception& error) {
      // The file stays what it is; the next data set is tried all the same.
      user.ShowMessage(MessageKind::Error, error.what(), MessageButtons::Ok);
    }
    // Read whether or not the release threw; a true value later turns a written exit into the
    // not-released status.
    notReleased = run.ReleaseFailed();
  }
  CloseExporter(*exporter, user);
  return OutcomeOf(outcome);
}

// Fills the rest of the row: the outcome, the seconds taken, the messages told, a reason drawn
// from them, and the file path, set only when the file was written.
void RunEntry(const TBatchRun& batch, const TBatchEntry& entry, TBatchRow& row) {
  const Clock::time_point begun = Clock::now();
  const fs::path file = entry.row ? batch.dir / BatchFileName(*entry.row->rec) : fs::path();
  // BeginDataSet and EndDataSet bracket everything told for this entry, including an exception
  // caught below, so those messages land on this row and no other.
  batch.port.BeginDataSet();
  try {
    row.outcome = RunDataSet(batch, entry, file, row.notReleased);
  } catch (const std::exception& error) {
    batch.port.ShowMessage(MessageKind::Error, error.what(), MessageButtons::Ok);
    row.outcome = TBatchOutcome::Failed;
  }
  row.seconds = SecondsSince(begun);
  const std::vector<TToldMessage> told = batch.port.EndDataSet();
  for (const TToldMessage& message : told) row.messages.push_back(message.text);
  row.reason = ReasonOf(told);
  if (FileWritten(row.outcome)) row.file = file.string();
  // With an interrupt pending, an unwritten entry becomes Interrupted, with the interrupt's own
  // message as the reason; a written file keeps its outcome even when the interrupt came
  // afterwards.
  if (InterruptRequested() && !FileWritten(row.outcome)) {
    row.outcome = TBatchOutcome::Interrupted;
    row.reason = ERunInterrupted().what();
  }
}

// The files the batch writes for `entries`: their intermediate files and breakdowns.
std::vector<fs::path> BatchFiles(const TBatchRun& batch, const std::vector<TBatchEntry>& entries) {
  // The same paths RunEntry will write, so that a report file colliding with one can be refused up
  // front. An entry with no list row adds nothing; with breakdown each entry adds three paths.
  std::vector<fs::path> files;
  for (const TBatchEntry& entry : entries) {
    if (!entry.row) continue;
    const fs::path file = batch.dir / BatchFileName(*entry.row->rec);
    files.push_back(file);
    if (!batch.options.run.breakdown) continue;
    const exporting::TBreakdownPaths breakdown = exporting::BreakdownPathsOf(file);
    files.push_back(breakdown.html);
    files.push_back(breakdown.csv);
  }
  return files;
}

// Every entry in turn until an interrupt; the rows of those not reached stay "not run".
void RunEntries(const TBatchRun& batch, const std::vector<TBatchEntry>& entries,
                std::vector<TBatchRow>& rows, std::ostream& err) {
  // The progress display is told whether stderr is a terminal. The port gets its address only for
  // the loop and has it cleared before progress goes out of scope.
  TBatchProgress progress(err, isatty(STDERR_FILENO) != 0, static_cast<int>(entries.size()));
  batch.port.SetProgress(&progress);
  // The interrupt is checked only before each entry, so an entry already started runs to its end.
  // rows[i] matches entries[i] because RunBatch pushed one row per entry, in order.
  for (std::size_t i = 0; i < entries.size() && !InterruptRequested(); ++i) {
    const int current = static_cast<int>(i) + 1;
    // The progress line shows the name, or the number text when the row has no name.
    progress.Start(current, rows[i].name.empty() ? rows[i].noText : rows[i].name,
                   PlainLine(current, static_cast<int>(entries.size()), rows[i]));
    RunEntry(batch, entries[i], rows[i]);
    progress.Finish();
  }
  progress.End();
  batch.port.SetProgress(nullptr);
}

// Logon, the list, every entry, the logon entry removed. False when no list came to be run.
bool RunBatch(db::TDM& dm, const MainFormState& state, const TCliBatchOptions& options,
              const std::string& password, const std::optional<std::vector<TRecRange>>& ranges,
              TBatchUserPort& port, std::vector<TBatchRow>& rows, bool& logOffFailed,
              std::ostream& err) {
  // Normalized once, so every entry's path, the report clash check and the rows all use the same
  // form.
  const TBatchRun batch{dm, state, options, fs::absolute(options.outDir).lexically_normal(), port};
  bool loggedOn = false;
  bool listed = false;
  try {
    loggedOn =
        LogOnCli(dm, state, options.run.server, options.run.operatorCode, password);
    // These checks throw ERunInterrupted between logon, list load and selection; it is caught
    // below without a message.
    ThrowIfInterrupted();
    const std::optional<TLoadedDataList> list =
        loggedOn ? LoadDataList(dm, state.environment.dataListCnt) : std::nullopt;
    ThrowIfInterrupted();
    if (list) {
      // ranges is empty for --all and holds the parsed --rec list otherwise.
      const std::vector<TBatchEntry> entries = SelectBatchEntries(list->rows, ranges);
      const std::string clash = options.reportFile.empty()
                                    ? std::string()
                                    : RefuseReportAmongBatchFiles(options.reportFile,
                                                                  BatchFiles(batch, entries));
      // A report path that is one of the batch's own files stops the batch before any row exists;
      // listed stays false, so the exit is a failure.
      if (!clash.empty()) throw std::runtime_error(clash);
      // From here the batch counts as listed even if every entry then fails or is interrupted, so
      // the summary is still told.
      listed = true;
      for (const TBatchEntry& entry : entries) rows.push_back(RowOf(entry));
      RunEntries(batch, entries, rows, err);
    }
  } catch (const ERunInterrupted&) {
    // Told once the logon entry is removed.
  } catch (const std::exception& error) {
    port.ShowMessage(MessageKind::Error, error.what(), MessageButtons::Ok);
  }
  // Called after the catch blocks whether or not an interrupt came.
  BeginCleanupAfterInterrupt();
  // Log-off is tried only after a successful logon; its failure goes back to RunCliBatch, which
  // turns a written exit into the not-released status.
  if (loggedOn && !LogOffAndDisconnect(dm)) logOffFailed = true;
  // A connection the engine has already lost must not end the program here.
  dm.IBDatabaseDEF.ForceClose();
  return listed;
}

// The first row with neither written outcome returns failure at once. Otherwise a not-released row
// sets kExitWrittenNotReleased, which no later row lowers, and WrittenSettingsNotStored replaces
// only kExitDone. Rows Written, WrittenSettingsNotStored and then Written with notReleased give
// kExitWrittenNotReleased; no rows give kExitDone.
int ExitCodeOf(const std::vector<TBatchRow>& rows) {
  int exitCode = kExitDone;
  for (const TBatchRow& row : rows) {
    if (row.outcome != TBatchOutcome::Written &&
        row.outcome != TBatchOutcome::WrittenSettingsNotStored)
      return kExitFailed;
    if (row.notReleased)
      exitCode = kExitWrittenNotReleased;
    else if (row.outcome == TBatchOutcome::WrittenSettingsNotStored && exitCode == kExitDone)
      exitCode = kExitWrittenSettingsNotStored;
  }
  return exitCode;
}

// What is refused before any work: the list, the folder of the files, the report's path.
bool OptionsAccepted(const TCliBatchOptions& options, const MainFormState& state,
                     UserPort& user) {
  // No data set folder is known before the list is loaded, so it is left empty; RunDataSet checks
  // each file again with its own folder.
  const std::vector<fs::path> folders = InstallationFolders(state.environment, SysInfo(), {});
  std::string refusal = RefuseOutputFolder(options.outDir, folders);
  // The report file is checked only when the output folder passes, so only one refusal is shown.
  if (refusal.empty() && !options.reportFile.empty())
    refusal = RefuseReportFile(options.reportFile, folders);
  if (refusal.empty()) return true;
  user.ShowMessage(MessageKind::Error, refusal, MessageButtons::Ok);
  return false;
}

// The table on standard output, the report file; false after telling why one failed.
bool TellSummary(const TCliBatchOptions& options, const std::vector<TBatchRow>& rows,
                 double seconds, std::ostream& out, UserPort& user) {
  bool told = true;
  for (const std::string& line : SummaryLines(rows, seconds)) out << line << '\n';
  out.flush();
  // A failed write to standard output, such as a closed pipe, is told, but the report file is
  // still written; either failure makes the result false.
  if (!out) {
    user.ShowMessage(MessageKind::Error, "標準出力への書き込みに失敗しました。", MessageButtons::Ok);
    told = false;
  }
  if (options.reportFile.empty()) return told;
  try {
    WriteBatchReport(fs::absolute(options.reportFile), rows);
  } catch (const std::exception& error) {
    user.ShowMessage(MessageKind::Error, error.what(), MessageButtons::Ok);
    told = false;
  }
  return told;
}

}  // namespace

// The checks run in order and the first refusal wins. --rec with --out-dir and --report passes the
// first five, then the record list is parsed and its error returned; --rec with --out also needs a
// single record.
std::string RefuseGenerateCombination(bool data, bool rec, bool all, bool out, bool outDir,
                                      bool report, const std::string& recList) {
  if (!data && !rec && !all) return "--data、--rec か --all で会計データを指定して下さい。";
  if (!out && !outDir) return "--out か --out-dir で中間ファイルの作成先を指定して下さい。";
  if (report && !outDir) return "--report は --out-dir と共に指定して下さい。";
  if (outDir && data)
    return "--data には --out で中間ファイルを指定して下さい（--out-dir は --all か --rec と共に指定します）。";
  if (out && all) return "--all には --out-dir で中間ファイルを作成するフォルダを指定して下さい。";
  if (!rec) return {};
  std::string error;
  if (!ParseRecList(recList, error)) return error;
  if (out && !IsSingleRec(recList))
    return "--rec に複数のデータを指定するときは --out-dir で中間ファイルを作成するフォルダを指定して下さい。";
  return {};
}

// The cheap checks come first: the record list (skipped for --all), the report format, the
// password, startup and the folders. Each failure returns kExitFailed before any database module
// exists.
int RunCliBatch(const TCliBatchOptions& options, std::ostream& out, std::ostream& err) {
  TStderrUserPort shown(err);
  TBatchUserPort port(shown);
  std::optional<std::vector<TRecRange>> ranges;
  if (!options.all) {
    std::string error;
    ranges = ParseRecList(options.recList, error);
    if (!ranges) {
      port.ShowMessage(MessageKind::Error, error, MessageButtons::Ok);
      return kExitFailed;
    }
  }
  // An unrecognised report format is refused with the text RefuseReportFile gives when no folders
  // are passed.
  if (!options.reportFile.empty() && !ReportFormatOf(options.reportFile)) {
    port.ShowMessage(MessageKind::Error, RefuseReportFile(options.reportFile, {}),
                     MessageButtons::Ok);
    return kExitFailed;
  }
  const std::optional<std::string> password = ReadCliPassword(options.run.passwordFile, port);
  if (!password) return kExitFailed;
  const std::optional<TCliStart> start = StartCli(port);
  if (!start) return kExitFailed;
  MainFormState& state = *start->state;
  if (!OptionsAccepted(options, state, port)) return kExitFailed;
  // Each data set gets an export object of its own; the one of the start must not write its
  // settings after theirs.
  state.exporter.reset();

  const Clock::time_point begun = Clock::now();
  std::vector<TBatchRow> rows;
  bool listed = false;
  bool logOffFailed = false;
  {
    // The module lives only in this block, so it is destroyed after the data check hook is removed
    // and before the summary is written.
    db::TDM dm(ModuleSettings(state.environment), port);
    InstallDataCheckHook(dm);
    listed = RunBatch(dm, state, options, *password, ranges, port, rows, logOffFailed, err);
    RemoveDataCheckHook();
  }
  // Without a list nothing ran, so no table is printed.
  if (!listed) return kExitFailed;
  if (!TellSummary(options, rows, SecondsSince(begun), out, port)) return kExitFailed;
  const int exitCode = ExitCodeOf(rows);
  // A log-off failure raises a done or settings-not-stored exit to kExitWrittenNotReleased, but
  // never hides a failure.
  return exitCode != kExitFailed && logOffFailed ? kExitWrittenNotReleased : exitCode;
}

}  // namespace suirei::app
