#pragma once
// One link run without a window: what the wizard's pages and its finish do, in the order a user
// goes through them, on the data module and the export object of the program. The wizard calls
// these steps from its page handlers; the command line calls them one after the other.
//
//   SelectDataSet  the data page's selection (checks, open, link settings load)
//   LeaveDataPage  the export object filled, the period selector and the two blocks prepared
//   LeaveFormPage  the form kind and the assignment lists loaded
//   ChooseLastMonth / SetTaxExcluded   the calculation conditions
//   SummaryLines   the summary page (also stores the period and tax basis in the export object)
//   Generate       the finish: the intermediate file, the link settings stored back
//   ReleaseDataSet the open data set released (and a shared one sent back)
//   Shutdown       the data set released, the logon entry removed, the databases disconnected

#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "acc/kikan_model.h"

namespace suirei::db {
class TDM;
}
namespace suirei::exporting {
class TGaikyosyoDataExport;
struct TBreakdownHeading;
}

namespace suirei::app {

struct StartupEnvironment;

// Outcome of a generation.
inline constexpr int kGenerationWritten = 1;
inline constexpr int kGenerationWrittenSettingsNotStored = 2;
inline constexpr int kGenerationFailed = 4;

class TLinkRun {
 public:
  TLinkRun(db::TDM& dm, exporting::TGaikyosyoDataExport& exporter,
           std::filesystem::path workingFile);
  ~TLinkRun();
  TLinkRun(const TLinkRun&) = delete;
  TLinkRun& operator=(const TLinkRun&) = delete;

  // After a successful logon: the operator's entry is removed at shutdown.
  void SetLoggedOn() { loggedOn_ = true; }
  // Shared data sets are received before they are opened and sent back once released (the
  // start-up setting of the data list's base number is needed for their list rows).
  void EnableSharedDataSteps(int dataListCnt) { sharedDataListCnt_ = dataListCnt; }
  // Launched by a parent program: success is not announced.
  void SetLaunchedByParent(bool launched) { launchedByParent_ = launched; }
  // How the history names the run that wrote a file ("wizard" by default, "generate", "batch").
  void SetRecordedAs(std::string how) { recordedAs_ = std::move(how); }
  // Writes the breakdown (a page and a CSV of what every figure was summed from) beside the file.
  void SetWriteBreakdown(bool on) { writeBreakdown_ = on; }
  // The installation whose folders the file may never be written into (output_file_rule.h);
  // the open data set's folder is protected in any case.
  void ProtectInstallation(const StartupEnvironment& environment) { environment_ = &environment; }
  // The way out the refusal of a data set left in use names (the wizard's by default).
  void SetInUseAdvice(std::string advice) { inUseAdvice_ = std::move(advice); }
  // How the user clears a mark "in use" that the release could not clear (the wizard's by
  // default).
  void SetClearAdvice(std::string advice) { clearAdvice_ = std::move(advice); }

  // One data set chosen without a dialog (the command line): the selection's checks, then
  // opened. False after telling the user why not.
  bool SelectDataSet(const std::string& folder);
  // The data page's selection (link_run_selection.cpp): `showDialog` shows the selection
  // dialog, which sets the selected folder (Sys().DataDir) and answers whether the user
  // confirmed a data set. After a refusal the user may ask for the dialog again; a dialog
  // cancelled at first opens the earlier selection again. True when the user chose a data set
  // and it is open; with false, Sys().DataDir tells whether an earlier one is open again.
  bool ChooseDataSet(const std::function<bool()>& showDialog);
  // The data page's rows (key, value) for the open data set.
  std::vector<std::pair<std::string, std::string>> DataPageRows() const;
  void LeaveDataPage();
  void LeaveFormPage();

  // A click on the cell of the fiscal month (1 to 12) followed by the wizard's period rule.
  // False, changing nothing, when the month has no selectable cell.
  bool ChooseLastMonth(int fiscalMonth);
  void SetTaxExcluded(bool excluded) { taxExcluded_ = excluded; }
  bool TaxExcluded() const { return taxExcluded_; }
  const acc::TKikanModel& Kikan() const { return kikan_; }
  // The calculation period a selection on the period page stands for, in words as the summary
  // gives it ("2024年4月 ～ 24年12月"); after LeaveDataPage.
  std::string PeriodText(const acc::TKikanModel& kikan) const;
  // The period selector on screen is the one the user worked: its selection is the run's.
  void SetKikan(const acc::TKikanModel& selected) { kikan_ = selected; }
  // The cell the calculation period always starts at (the month the data start in).
  int StartSlotIndex() const { return startSlotIndex_; }

  // The file the generation writes (an absolute path).
  void SetOutputFile(const std::filesystem::path& file);
  // The summary; `withFile` unless launched by a parent.
  std::vector<std::string> SummaryLines(bool withFile, const std::filesystem::path& initialFileDir);

  // Writes the intermediate file; kGenerationWritten or kGenerationFailed. Errors other than
  // the export's own pass on (after the link settings were stored when the writing returned).
  int Generate() { return TellOutcome(WriteAndStore()); }
  // Generate in its two halves, for a window that shows progress around the first only.
  struct Generation {
    int outcome = kGenerationFailed;
    std::exception_ptr pending;  // the error that passes on once the outcome was told
  };
  // The file and the link settings; the errors of the export are told here, others are kept.
  Generation WriteAndStore();
  // Tells the user the outcome, then lets a kept error pass on; answers the outcome.
  int TellOutcome(const Generation& generation);
  // An error that Generate let pass, told as the standard error display tells it; when the file
  // had been written all the same, the user is also told that the link settings were not stored.
  // Answers kGenerationWrittenSettingsNotStored or kGenerationFailed.
  int TellPassedError(const std::exception& error);
  // Whether Generate wrote the file, also when storing the link settings afterwards failed.
  bool FileWritten() const { return fileWritten_; }
  // Whether Generate came as far as writing: an error before it (saving the assignment lists)
  // leaves the wizard on its last page.
  bool WritingStarted() const { return writingStarted_; }

  // Releases the open data set (marked free again, a shared one sent back once logged on);
  // nothing when none is open. A run over several data sets releases each before the next.
  // A mark that cannot be cleared is told, with the way out, and ReleaseFailed() answers true.
  void ReleaseDataSet();
  bool ReleaseFailed() const { return releaseFailed_; }
  // After Shutdown: the logon entry could not be removed (told to the user).
  bool LogOffFailed() const { return logOffFailed_; }
  // ReleaseDataSet, then the logon entry removed and the system database disconnected. Runs
  // once, however often it is called.
  void Shutdown();

 private:
  void WriteFile();
  // Enters the file just written in the installation's history (link_run_history.cpp); a
  // history that cannot be written is told, the file stays written.
  void RecordWrittenFile();
  // The file written before for this data set and period, from the history, into the
  // breakdown's heading; nothing when there is none (or no history to read).
  void AddPreviousStatement(exporting::TBreakdownHeading& heading) const;
  std::vector<std::filesystem::path> ProtectedFolders() const;
  // The source and the conditions as the summary names them.
  exporting::TBreakdownHeading Heading() const;
  std::string CalcPeriodText(int firstSlot, int lastSlot, int closingSlotCount) const;
  void ReleaseOpenDataSet();
  // Closes the user database, marking the data set free; tells a mark that stays.
  void DisconnectAndRelease();
  enum class TPass { Opened, Again, GiveUp };
  TPass OpenChosen(const std::string& folder, const std::string& previous);

  db::TDM& dm_;
  exporting::TGaikyosyoDataExport& exporter_;
  std::filesystem::path workingFile_;
  const StartupEnvironment* environment_ = nullptr;
  acc::TKikanModel kikan_;
  std::string folder_;
  std::string inUseAdvice_;
  std::string clearAdvice_;
  std::string recordedAs_ = "wizard";
  bool databaseOpen_ = false;
  bool loggedOn_ = false;
  bool shutDown_ = false;
  bool taxExcluded_ = false;
  bool launchedByParent_ = false;
  bool writeBreakdown_ = false;
  bool fileWritten_ = false;
  bool writingStarted_ = false;
  bool releaseFailed_ = false;
  bool logOffFailed_ = false;
  int sharedDataListCnt_ = 0;  // 0: no shared data steps
  int startSlotIndex_ = 0;
};

// Removes the operator's logon entry and disconnects the system database (reconnecting first
// when the connection was lost, so that the entry does not stay behind). False, after telling
// the user, when the entry stays.
bool LogOffAndDisconnect(db::TDM& dm);

}  // namespace suirei::app
