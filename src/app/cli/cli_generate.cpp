#include "app/cli/cli_generate.h"

#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "app/cli/cli_exit_status.h"
#include "app/cli/cli_list.h"
#include "app/cli/cli_password.h"
#include "app/cli/cli_release.h"
#include "app/cli/cli_session.h"
#include "app/cli/stderr_user_port.h"
#include "app/run/data_check_hook.h"
#include "app/run/link_run.h"
#include "app/run/output_file_rule.h"
#include "app/run/run_interrupt.h"
#include "app/startup/module_settings.h"
#include "app/startup/startup.h"
#include "db/module/data_module.h"
#include "link/link_settings_file.h"

namespace suirei::app {
namespace {

namespace fs = std::filesystem;

// Data page, form page and the calculation conditions; false after telling the user why not.
bool PrepareRun(TLinkRun& run, const std::string& folder, const TCliOptions& options,
                UserPort& user) {
  if (!run.SelectDataSet(folder)) return false;
  run.LeaveDataPage();
  run.LeaveFormPage();
  if (options.toMonth && !run.ChooseLastMonth(*options.toMonth)) {
    user.ShowMessage(MessageKind::Error,
                     "--to-month " + std::to_string(*options.toMonth) +
                         ": この会計データの計算対象期間として選択できない月です。",
                     MessageButtons::Ok);
    return false;
  }
  if (options.tax == "included") run.SetTaxExcluded(false);
  if (options.tax == "excluded") run.SetTaxExcluded(true);
  return true;
}

int ExitCodeOf(TDataSetOutcome outcome) {
  switch (outcome) {
    case TDataSetOutcome::Written: return kExitDone;
    case TDataSetOutcome::WrittenSettingsNotStored: return kExitWrittenSettingsNotStored;
    case TDataSetOutcome::Refused:
    case TDataSetOutcome::Failed: break;
  }
  return kExitFailed;
}

int GenerateOnce(db::TDM& dm, MainFormState& state, const TCliOptions& options,
                 const std::string& password, std::ostream& out, UserPort& user) {
  exporting::TGaikyosyoDataExport& exporter = *state.exporter;
  TLinkRun run(dm, exporter, link::WorkingFilePath(state.environment.workTempDir));
  run.SetRecordedAs("generate");
  run.EnableSharedDataSteps(state.environment.dataListCnt);
  run.ProtectInstallation(state.environment);
  // The data set's run repeats small reads: each is prepared once on its connection.
  const db::fb::StatementReuse reuse(dm.IBDatabaseDAT);
  TDataSetOutcome outcome = TDataSetOutcome::Failed;
  try {
    if (LogOnCli(dm, state, options.server, options.operatorCode, password)) {
      run.SetLoggedOn();
      ThrowIfInterrupted();
      const std::optional<std::string> folder =
          options.rec ? DataFolderOfListRow(dm, state.environment.dataListCnt, *options.rec, user)
                      : std::optional<std::string>(options.dataFolder);
      if (folder)
        outcome = GenerateDataSet(run, state, *folder, options, options.outFile, &out, user);
    }
  } catch (const ERunInterrupted&) {
    // Told once the run has been cleaned up.
  } catch (const std::exception& error) {
    // What the window's standard error display would show.
    user.ShowMessage(MessageKind::Error, error.what(), MessageButtons::Ok);
  }
  BeginCleanupAfterInterrupt();
  run.Shutdown();
  // A connection the engine has already lost must not end the program here.
  dm.IBDatabaseDEF.ForceClose();
  const int exitCode = ExitCodeOf(outcome);
  const bool leftHeld = run.ReleaseFailed() || run.LogOffFailed();
  return exitCode != kExitFailed && leftHeld ? kExitWrittenNotReleased : exitCode;
}

}  // namespace

TDataSetOutcome GenerateDataSet(TLinkRun& run, const MainFormState& state,
                                const std::string& folder, const TCliOptions& options,
                                const std::filesystem::path& outFile, std::ostream* summary,
                                UserPort& user) {
  try {
    run.SetInUseAdvice(ReleaseAdvice(folder));
    run.SetClearAdvice(ClearAdvice(folder));
    run.SetWriteBreakdown(options.breakdown);
    if (!PrepareRun(run, folder, options, user)) return TDataSetOutcome::Refused;
    ThrowIfInterrupted();
    run.SetOutputFile(std::filesystem::absolute(outFile));
    const std::vector<std::string> lines = run.SummaryLines(true, state.environment.initialFileDir);
    if (summary) {
      for (const std::string& line : lines) *summary << line << '\n';
      summary->flush();
    }
    ThrowIfInterrupted();
    // A closed pipe or a full disk under standard output: nobody sees what is being made.
    if (summary && !*summary) throw std::runtime_error("標準出力への書き込みに失敗しました。");
    if (run.Generate() == kGenerationWritten) return TDataSetOutcome::Written;
  } catch (const ERunInterrupted&) {
    // Told once the run has been cleaned up.
  } catch (const std::exception& error) {
    if (run.TellPassedError(error) == kGenerationWrittenSettingsNotStored)
      return TDataSetOutcome::WrittenSettingsNotStored;
  }
  return TDataSetOutcome::Failed;
}

int RunCliGenerate(const TCliOptions& given, std::ostream& out, std::ostream& err) {
  TStderrUserPort user(err);
  const std::optional<std::string> password = ReadCliPassword(given.passwordFile, user);
  if (!password) return kExitFailed;
  TCliOptions options = given;
  // A folder of this machine: relative to where the command was given. On a server the path
  // is the server's and stays as written.
  if (!options.server && !options.dataFolder.empty())
    options.dataFolder = fs::absolute(options.dataFolder).lexically_normal().string();

  const std::optional<TCliStart> start = StartCli(user);
  if (!start) return kExitFailed;
  MainFormState* const state = start->state.get();
  // Before any work: a wrong path would be replaced whole by the file.
  const std::string refusal = RefuseOutputFile(
      options.outFile, InstallationFolders(state->environment, SysInfo(), options.dataFolder),
      options.breakdown);
  if (!refusal.empty()) {
    user.ShowMessage(MessageKind::Error, refusal, MessageButtons::Ok);
    return kExitFailed;
  }

  int exitCode = kExitFailed;
  {
    db::TDM dm(ModuleSettings(state->environment), user);
    InstallDataCheckHook(dm);
    exitCode = GenerateOnce(dm, *state, options, *password, out, user);
    RemoveDataCheckHook();
  }
  try {
    state->exporter->Close();  // remembers the file in the tax-form application's settings
  } catch (const std::exception& error) {
    user.ShowMessage(MessageKind::Warning, error.what(), MessageButtons::Ok);
  }
  return exitCode;
}

}  // namespace suirei::app
