// The record of a written file in the installation's history.
#include <system_error>

#include "app/history/file_history.h"
#include "app/run/link_run.h"
#include "core/dates.h"
#include "core/sha256.h"
#include "core/user_port.h"
#include "db/data_list/data_sentaku_list_ctl.h"
#include "db/module/data_module.h"
#include "export/breakdown_document.h"
#include "export/gaikyosyo_data_export.h"
#include "export/intermediate_file_check.h"
#include "export/statement_file.h"
#include "platform/host.h"
#include "suirei_version.h"
#include "text/system_reason.h"

namespace suirei::app {
namespace {

// "2026-12-14T05:01:00+09:00" as the page's 作成日時 reads: "2026年12月14日 05:01".
std::string ReadableTime(const std::string& iso) {
  if (iso.size() < 16) return iso;
  return iso.substr(0, 4) + "年" + iso.substr(5, 2) + "月" + iso.substr(8, 2) + "日 " +
         iso.substr(11, 5);
}

}  // namespace

void TLinkRun::AddPreviousStatement(exporting::TBreakdownHeading& heading) const {
  TWrittenFile statement;
  statement.dataFolder = exporter_.dataKey;
  statement.accountingFrom = FormatYyyymmdd(exporter_.kishu);
  statement.accountingTo = FormatYyyymmdd(exporter_.kimatu);
  statement.firstSlot = exporter_.firstSlot;
  statement.lastSlot = exporter_.lastSlot;
  const std::filesystem::path logFolder = dm_.Settings().logDir;
  try {
    const std::optional<TWrittenFile> previous =
        PreviousOf(ReadWrittenFiles(HistoryJournalPath(logFolder)), statement);
    if (!previous) return;
    const std::optional<std::string> bytes = WrittenCopy(logFolder, previous->sha256);
    if (!bytes) return;
    const exporting::TStatementFile file = exporting::ReadStatementBytes(*bytes, previous->path);
    for (const exporting::TStatementLeaf& leaf : file.leaves)
      heading.previousFigures[leaf.element] = leaf.text;
    heading.previousFile = previous->path + "（" + ReadableTime(previous->time) + "）";
  } catch (const std::exception&) {
    // A history that cannot be read costs the page its comparison, never the file.
  }
}

void TLinkRun::RecordWrittenFile() {
  const exporting::TBreakdownHeading facts = Heading();
  const std::filesystem::path file = std::filesystem::absolute(exporter_.exportFilePath);
  TWrittenFile record;
  record.time = HistoryTimestamp();
  record.how = recordedAs_;
  // The code the operator logs on with, without the group's part of the internal number.
  record.operatorCode = std::to_string(dm_.Sys().OpCode - dm_.Sys().GroupId * 10000);
  record.workstation = db::WorkstationName(dm_);
  record.user = platform::UserName();
  record.dataFolder = exporter_.dataKey;
  record.dataCode = std::filesystem::path(exporter_.dataKey).filename().string();
  record.dataName = exporter_.dataName;
  record.company = facts.company;
  record.fiscalYear = facts.fiscalYear;
  record.accountingFrom = FormatYyyymmdd(exporter_.kishu);
  record.accountingTo = FormatYyyymmdd(exporter_.kimatu);
  record.period = facts.calcPeriod;
  record.firstSlot = exporter_.firstSlot;
  record.lastSlot = exporter_.lastSlot;
  record.taxBasis = facts.taxBasis;
  record.path = file.string();
  record.version = SUIREI_VERSION;
  // The digest of the file as it landed, read back.
  const exporting::FileBytes written = exporting::ReadFileForCheck(file);
  record.sha256 = Sha256Hex(written.bytes);
  record.size = written.bytes.size();
  try {
    // The copy first: a record in the journal always has its bytes kept.
    if (written.read) StoreWrittenCopy(dm_.Settings().logDir, record.sha256, written.bytes);
    AppendWrittenFile(HistoryJournalPath(dm_.Settings().logDir), record);
  } catch (const std::system_error& error) {
    dm_.User().ShowMessage(MessageKind::Warning,
                           "中間ファイルは作成しましたが、作成の履歴に記録できませんでした。\r" +
                               text::SystemErrorText(error),
                           MessageButtons::Ok);
  }
}

}  // namespace suirei::app
