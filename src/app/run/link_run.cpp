/*
 * Drives one wizard run against a company data set. It selects and opens a data folder, exchanging
 * shared data when a list count is set, and copies the company record into the exporter and the
 * period selector. It then chooses the period's last month, describes the choice, and writes the
 * intermediate file, with its breakdown when asked, before storing the link settings. At shutdown
 * it releases the data set and the logon. TLinkRun holds the data module and the exporter by
 * reference, and flags such as data open, file written, logged on and shut down decide what the
 * release and the messages do. The calls follow the wizard's pages: selection, LeaveDataPage,
 * LeaveFormPage, period and file, then WriteAndStore and TellOutcome.
 */
#include "app/run/link_run.h"

#include <ctime>
#include <exception>
#include <stdexcept>
#include <system_error>

#include "acc/closing_dates.h"
#include "acc/fiscal_year.h"
#include "acc/kikan_period_rule.h"
#include "acc/period_slots.h"
#include "app/run/data_set_open.h"
#include "app/run/output_file_rule.h"
#include "app/run/run_interrupt.h"
#include "app/run/shared_data_steps.h"
#include "app/run/wizard_page_checks.h"
#include "core/era_format.h"
#include "db/module/data_module.h"
#include "export/breakdown_document.h"
#include "export/data_export_error.h"
#include "export/gaikyosyo_data_export.h"
#include "export/xml_save_doc.h"
#include "link/assignment_store.h"
#include "link/syuyou_kamoku.h"
#include "link/tukibetu_uriage.h"
#include "text/replace_file.h"
#include "text/system_reason.h"

namespace suirei::app {
namespace {

// "2026年12月13日 11:42", the machine's local time.
std::string LocalTimeText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[64];
  // The format is fixed-length apart from the year, so the 64-byte buffer holds it.
  std::strftime(buffer, sizeof buffer, "%Y年%m月%d日 %H:%M", &local);
  return buffer;
}

// The selector's cell of a fiscal month: three months, then a closing cell.
int CellOfFiscalMonth(int month) { return (month - 1) + (month - 1) / 3; }

}  // namespace

// The exporter's blocks are created and its link source set once, here, so both `dm` and the
// exporter must outlive the run.
TLinkRun::TLinkRun(db::TDM& dm, exporting::TGaikyosyoDataExport& exporter,
                   std::filesystem::path workingFile)
    : dm_(dm),
      exporter_(exporter),
      workingFile_(std::move(workingFile)),
      inUseAdvice_(kInUseAdviceOfTheWizard),
      clearAdvice_(kClearAdviceOfTheWizard) {
  // The wizard's selector is designed for single cells: a click chooses the period's end.
  kikan_.SetKikanMove(false);
  exporter_.CreateBlocks();
  exporter_.SetLinkSource(&dm_, workingFile_);
}

TLinkRun::~TLinkRun() = default;

// The open flag is cleared before the attempt, so a failed release is not tried again at shutdown;
// the failure is remembered in releaseFailed_ and told to the user.
void TLinkRun::DisconnectAndRelease() {
  std::string reason;
  databaseOpen_ = false;
  if (dm_.fnAccDatDisconnect(folder_, true, false, &reason)) return;
  releaseFailed_ = true;
  // The folder is prefixed only when the reason does not already name it: for "disk full" the
  // message reads "<folder>: disk full".
  const std::string named =
      reason.find(folder_) == std::string::npos ? folder_ + ": " + reason : reason;
  dm_.User().ShowMessage(MessageKind::Error,
                         "会計データの使用中の状態を解除できませんでした。\r" + named +
                             "\rデータは使用中のまま残っています。" + clearAdvice_,
                         MessageButtons::Ok);
}

// Used when switching data sets: it sends shared data back without checking the logon and does not
// reconnect first, unlike ReleaseDataSet.
void TLinkRun::ReleaseOpenDataSet() {
  if (!databaseOpen_) return;
  DisconnectAndRelease();
  if (sharedDataListCnt_ > 0) SendSharedDataSet(dm_, sharedDataListCnt_, folder_);
}

bool TLinkRun::SelectDataSet(const std::string& folder) {
  // The previous set is released, and its shared data sent back, before the new folder's shared
  // data is received; any receive result other than 1 refuses the selection.
  ReleaseOpenDataSet();
  if (sharedDataListCnt_ > 0 && ReceiveSharedDataSet(dm_, sharedDataListCnt_, folder) != 1)
    return false;
  if (!AcceptDataFolder(dm_, folder, inUseAdvice_)) return false;
  folder_ = folder;
  TOpenedDataSet opened;
  try {
    opened = OpenDataSet(dm_, folder, workingFile_);
  } catch (...) {
    // A failed link settings load: the data set is open and must be released at shutdown.
    databaseOpen_ = dm_.HasUserDatabaseParams();
    throw;
  }
  databaseOpen_ = opened.databaseOpen;
  // OpenDataSet sets DataDir at its start, so a refusal must clear it again.
  if (!opened.selected) dm_.Sys().DataDir.clear();
  return opened.selected;
}

// Needs the company record read by a successful SelectDataSet. The start slot it keeps is later
// used by ChooseLastMonth's period rule.
void TLinkRun::LeaveDataPage() {
  const db::TAccInfo& info = dm_.AccInfo;
  const acc::TFiscalYearValues values = acc::FiscalYearValuesOf(info);
  startSlotIndex_ = values.StartSlotIndex;
  kikan_.SetPeriod(info.SIME, info.KAISI, info.KIMATU, info.KISHU);
  kikan_.SetStno(values.StartSlotIndex);
  kikan_.SetEdno(values.LastSlotIndex);
  taxExcluded_ = info.TAXDEFUH == 1;

  exporter_.dataKey = dm_.Sys().DataDir;
  exporter_.komonsakiName = info.SHOUGOU;
  exporter_.nendo = info.NENDO;
  exporter_.kishu = info.KISHU;
  exporter_.kimatu = info.KIMATU;
  exporter_.startMonthSelector = info.SIME;
  exporter_.firstSlot = values.StartSlotIndex;
  exporter_.lastSlot = values.LastSlotIndex;
  // The year's last slot stands in until SummaryLines replaces it with the selector's LastNo.
  exporter_.closingSlotCount = values.LastSlotIndex;
  exporter_.taxExcluded = info.TAXDEFUH;
  exporter_.taxKanni = info.TAXKANNI;
  exporter_.taxJigyou = info.TAXJIGYOU;
  exporter_.accumulation = 0;
  exporter_.dataType = info.DATATYPE;
  exporter_.codeType = info.CODETYPE;

  // The layouts follow the data type; the monthly form kind comes from the working file, which the
  // selection filled with the link settings.
  exporter_.SyuyouKamoku()->LoadLayout(info.DATATYPE);
  exporter_.TukibetuUriage()->LoadLayout(info.DATATYPE);
  exporter_.TukibetuUriage()->LoadFormKind(workingFile_);
}

void TLinkRun::LeaveFormPage() {
  // The form choice is hidden for this statement: the kind read from the settings passes.
  link::TTukibetuUriage& monthly = *exporter_.TukibetuUriage();
  // The layout is loaded again before the assignments, which are read from the working file into
  // it.
  monthly.LoadLayout(dm_.AccInfo.DATATYPE);
  exporter_.SyuyouKamoku()->LoadAssignments(workingFile_);
  monthly.LoadAssignments(workingFile_);
}

bool TLinkRun::ChooseLastMonth(int fiscalMonth) {
  if (fiscalMonth < 1 || fiscalMonth > 12) return false;
  // Months map to cells that skip each fourth, closing cell: month 3 gives cell 2, month 4 gives 3
  // + 1 = 4, and month 12 gives 11 + 3 = 14. Cells before the selector's first cell, or at or past
  // its LastNo, return false and leave the period as it was.
  const int cell = CellOfFiscalMonth(fiscalMonth);
  if (cell < kikan_.FirstCell() || cell >= kikan_.LastNo()) return false;
  kikan_.Click(cell);
  // The rule is applied after the click so the period's start is set again from the year's start
  // slot.
  acc::ApplyPeriodRule(kikan_, startSlotIndex_);
  return true;
}

void TLinkRun::SetOutputFile(const std::filesystem::path& file) {
  exporter_.exportFilePath = file.string();
}

std::vector<std::string> TLinkRun::SummaryLines(bool withFile,
                                                const std::filesystem::path& initialFileDir) {
  // The selector's current choice is copied into the exporter, so the heading built here and every
  // later reader of the exporter see the period now shown.
  exporter_.firstSlot = kikan_.Stno();
  exporter_.lastSlot = kikan_.Edno();
  exporter_.closingSlotCount = kikan_.LastNo();
  exporter_.taxExcluded = taxExcluded_ ? 1 : 0;
  const exporting::TBreakdownHeading facts = Heading();

  std::vector<std::string> lines;
  lines.push_back("【連動元情報】");
  lines.push_back(" 会社名        : " + facts.company);
  lines.push_back(" 会計年度      : " + facts.fiscalYear);
  lines.push_back(" 会計期間      : " + facts.accountingPeriod);
  lines.push_back("");
  lines.push_back("【計算条件】");
  lines.push_back(" 計算対象期間  : " + facts.calcPeriod);
  lines.push_back(" 消費税計算区分: " + facts.taxBasis);
  if (withFile) {
    lines.push_back("");
    lines.push_back("【中間ﾌｧｲﾙ】");
    // The shown path is the one the write will use, resolved against the initial folder when the
    // set path is not complete.
    const std::filesystem::path file =
        IntermediateFilePath(exporter_.exportFilePath, initialFileDir);
    lines.push_back(" " + file.string());
    if (writeBreakdown_) {
      const exporting::TBreakdownPaths paths = exporting::BreakdownPathsOf(file);
      lines.push_back("");
      lines.push_back("【内訳】");
      lines.push_back(" " + paths.html.string());
      lines.push_back(" " + paths.csv.string());
    }
  }
  return lines;
}

std::string TLinkRun::PeriodText(const acc::TKikanModel& kikan) const {
  return CalcPeriodText(kikan.Stno(), kikan.Edno(), kikan.LastNo());
}

std::string TLinkRun::CalcPeriodText(int first, int last, int closingSlotCount) const {
  TDateDisplay display;
  display.Gengo = dm_.Gengo;
  display.EraDisplay = dm_.SysDef.GengoDisplay();
  const auto monthText = [&](const char* key, int index) {
    const Date date = acc::ClosingDate(index, exporter_.startMonthSelector, exporter_.kishu);
    return FormatEraDate(display, key, EraPart::Name, date);
  };
  // The start uses a four-digit year and the end a two-digit one; a single-slot period shows only
  // the start.
  std::string text = monthText("yyyy年m月", acc::SlotMonth[first] - 1);
  if (first != last) {
    // A short year's closing cell stands for the month before it.
    const bool shortYearClosing = closingSlotCount != 15 && closingSlotCount == last;
    text += " ～ " + monthText("yy年m月", acc::SlotMonth[shortYearClosing ? last - 1 : last] - 1);
  }
  return text;
}

exporting::TBreakdownHeading TLinkRun::Heading() const {
  TDateDisplay display;
  display.Gengo = dm_.Gengo;
  display.EraDisplay = dm_.SysDef.GengoDisplay();
  const auto eraDate = [&](const char* key, const Date& date) {
    return FormatEraDate(display, key, EraPart::Name, date);
  };
  exporting::TBreakdownHeading facts;
  facts.company = exporter_.komonsakiName;
  // A year number of 25 gives "25 期"; zero or below gives "- 期".
  facts.fiscalYear = (exporter_.nendo > 0 ? std::to_string(exporter_.nendo) : "-") + " 期";
  facts.accountingPeriod =
      eraDate("yyyy年m月d日", exporter_.kishu) + " ～ " + eraDate("yyyy年m月d日", exporter_.kimatu);

  facts.calcPeriod =
      CalcPeriodText(exporter_.firstSlot, exporter_.lastSlot, exporter_.closingSlotCount);
  facts.taxBasis = exporter_.taxExcluded ? "税抜き" : "税込み";
  return facts;
}

// With an environment, the installation's folders are protected; without one, only the selected
// data folder, and nothing before any selection.
std::vector<std::filesystem::path> TLinkRun::ProtectedFolders() const {
  if (environment_) return InstallationFolders(*environment_, dm_.Sys(), folder_);
  if (folder_.empty()) return {};
  return {std::filesystem::path(folder_)};
}

void TLinkRun::WriteFile() {
  exporting::TXmlSaveDoc doc("1.0", "Shift_JIS", "");
  exporter_.SetSystemNode(doc);
  exporter_.SetBasicNode(doc);
  exporter_.SetDataNode(doc);
  const std::filesystem::path file = exporter_.exportFilePath;
  // Whichever way the path came in (typed, from a parent program, the command line), a file the
  // program does not own is never replaced.
  const std::string refusal = RefuseOutputFile(file, ProtectedFolders(), writeBreakdown_);
  // A refused path throws before anything is written. WriteAndStore then treats it as an
  // unexpected error, so the link settings are not saved.
  if (!refusal.empty()) throw std::runtime_error(refusal);
  if (!writeBreakdown_) {
    doc.SaveToFile(file);
    return;
  }
  // The breakdown must never contradict the file beside it: all three land together.
  exporting::TBreakdownHeading heading = Heading();
  heading.generatedAt = LocalTimeText();
  heading.fileName = file.filename().string();
  AddPreviousStatement(heading);
  const exporting::TBreakdownPaths paths = exporting::BreakdownPathsOf(file);
  const link::TFigureBreakdown& breakdown = *exporter_.Breakdown();
  text::TFileSetReplacement files;
  try {
    files.Stage(paths.html, exporting::BreakdownHtml(breakdown, heading));
    files.Stage(paths.csv, exporting::BreakdownCsv(breakdown));
    files.Stage(file, doc.ToBytes());
    files.Commit();
  } catch (const std::system_error& error) {
    // Only system errors are reworded with the file's path; other exceptions pass unchanged.
    throw std::runtime_error(file.string() + " と内訳を書き込めません: " + text::SystemErrorText(error));
  }
}

TLinkRun::Generation TLinkRun::WriteAndStore() {
  // Saving the lists first: an error here ends the generation before anything is written.
  exporter_.SyuyouKamoku()->SaveAssignments(workingFile_);
  exporter_.TukibetuUriage()->SaveAssignments(workingFile_);
  // Set only after both lists are saved, so it tells whether the write itself was reached.
  writingStarted_ = true;

  Generation generation;
  generation.outcome = kGenerationWritten;
  // The link settings are stored only when the write ended normally or with an export error
  // already shown. Any other exception is kept in `pending` for TellOutcome.
  bool writingReturned = true;
  try {
    WriteFile();
    fileWritten_ = true;
    RecordWrittenFile();
  } catch (const exporting::EDataExportError& error) {
    dm_.User().ShowMessage(MessageKind::Error,
                           std::string(error.what()) + "\r" + error.Detail + "\r",
                           MessageButtons::Ok);
    generation.outcome = kGenerationFailed;
  } catch (...) {
    generation.outcome = kGenerationFailed;
    writingReturned = false;
    generation.pending = std::current_exception();
  }
  if (writingReturned) {
    try {
      link::SaveLinkSettingsText(dm_, workingFile_);
    } catch (...) {
      // A failure to store the settings is kept the same way, even after a successful write.
      generation.pending = std::current_exception();
    }
  }
  return generation;
}

int TLinkRun::TellOutcome(const Generation& generation) {
  UserPort& user = dm_.User();
  if (generation.outcome == kGenerationWritten) {
    if (!launchedByParent_)
      user.ShowMessage(MessageKind::Information, "中間ファイルが作成されました。\r",
                       MessageButtons::Ok);
  } else {
    user.ShowMessage(MessageKind::Error, "中間ファイルの作成に失敗しました。\r",
                     MessageButtons::Ok);
  }
  // The pending error is rethrown only after the outcome message, so the user sees both.
  if (generation.pending) std::rethrow_exception(generation.pending);
  return generation.outcome;
}

int TLinkRun::TellPassedError(const std::exception& error) {
  UserPort& user = dm_.User();
  user.ShowMessage(MessageKind::Error, error.what(), MessageButtons::Ok);
  // With the file already written, the error came after the write: the user is warned that the
  // settings were not stored, and the result says so.
  if (!fileWritten_) return kGenerationFailed;
  user.ShowMessage(MessageKind::Warning,
                   std::string("中間ファイルは作成されましたが、") +
                       (InterruptRequested() ? "処理が中断されたため、" : "") +
                       "連動設定を会計データに保存できませんでした。\r"
                       "次回は前回保存された連動設定から始まります。",
                   MessageButtons::Ok);
  return kGenerationWrittenSettingsNotStored;
}

void TLinkRun::ReleaseDataSet() {
  if (!databaseOpen_) return;
  // The connection is made again when it has dropped, before the disconnect that releases the data
  // set.
  if (!dm_.IBDatabaseDAT.IsConnected()) dm_.fnAccDatConnected(dm_.Sys().HostName, folder_, false);
  DisconnectAndRelease();
  // Shared data is sent back only while still logged on, which is why Shutdown releases before it
  // logs off.
  if (sharedDataListCnt_ > 0 && loggedOn_) SendSharedDataSet(dm_, sharedDataListCnt_, folder_);
}

void TLinkRun::Shutdown() {
  // The flag makes a second call do nothing.
  if (shutDown_) return;
  shutDown_ = true;
  ReleaseDataSet();
  if (loggedOn_) {
    logOffFailed_ = !LogOffAndDisconnect(dm_);
    loggedOn_ = false;
  }
}

// The definition database is connected if needed to delete the logon information. A disconnect
// error is swallowed, and the result is only whether the deletion succeeded.
bool LogOffAndDisconnect(db::TDM& dm) {
  if (!dm.IBDatabaseDEF.IsConnected()) dm.fnAccDefConnected(dm.Sys().HostName, true);
  const bool loggedOff = dm.DeleteLogonInfo();
  if (dm.IBDatabaseDEF.IsConnected()) {
    try {
      dm.IBDatabaseDEF.Disconnect();
    } catch (const std::exception&) {
    }
  }
  return loggedOff;
}

}  // namespace suirei::app
