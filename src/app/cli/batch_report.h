#pragma once
// The report file of a batch (--report FILE): the rows of the summary as CSV (UTF-8 with a byte
// order mark, so that a spreadsheet in Japan opens it as UTF-8; every field quoted, records
// ending in CR LF) or as a JSON array of objects, chosen by the extension. It is written
// through a temporary file renamed into place, and replaces only a report written before.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/batch_summary.h"

namespace suirei::app {

enum class TReportFormat { Csv, Json };

// By the extension (".csv", ".json" in any letter case); nothing for any other.
std::optional<TReportFormat> ReportFormatOf(const std::filesystem::path& file);

std::string ReportCsv(const std::vector<TBatchRow>& rows);
std::string ReportJson(const std::vector<TBatchRow>& rows);

// Whether the file is a report of this program (of either format).
bool LooksLikeBatchReport(const std::filesystem::path& file);

// Empty when the report may be written at `file`; otherwise the message for the user.
std::string RefuseReportFile(const std::filesystem::path& file,
                             const std::vector<std::filesystem::path>& protectedFolders);

// Empty unless `report` names one of the files the batch itself writes (`batchFiles`: the
// intermediate files and their breakdowns); then the message for the user. Judged with links
// and ".." resolved, so the report cannot replace a file of the same run.
std::string RefuseReportAmongBatchFiles(const std::filesystem::path& report,
                                        const std::vector<std::filesystem::path>& batchFiles);

// Writes the report in the format of its extension, replacing only a report written before;
// throws std::runtime_error naming the file.
void WriteBatchReport(const std::filesystem::path& file, const std::vector<TBatchRow>& rows);

}  // namespace suirei::app
