/*
 * Turns the batch rows into a CSV or JSON report and writes it, chosen by the file's extension. An
 * existing file is recognized as an earlier report either by its exact CSV head (byte order mark
 * plus header record) or by parsing as a JSON array whose every element is an object with "no" and
 * "outcome". WriteBatchReport repeats the refusal check just before writing, then hands the bytes
 * to text::ReplaceFileContents and turns its system error into a runtime_error naming the path.
 * RefuseReportAmongBatchFiles compares resolved paths against the run's own output files.
 */
#include "app/cli/batch_report.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>

#include "app/run/output_file_rule.h"
#include "core/ascii_case.h"
#include "text/csv.h"
#include "text/replace_file.h"
#include "text/system_reason.h"

namespace suirei::app {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kBom = "\xEF\xBB\xBF";
// A report is a small file; anything larger at the path is not one of ours.
constexpr std::uintmax_t kLargestReport = 64u << 20;

// ReportCsv and LooksLikeBatchReport share this header, so renaming a column makes earlier CSV
// reports unrecognized and refused for replacement.
const std::vector<std::string>& CsvHeader() {
  static const std::vector<std::string> header = {"No",   "枝番",     "コード", "データ名",
                                                  "結果", "ファイル", "時間(秒)", "理由",
                                                  "メッセージ"};
  return header;
}

// These are the JSON "outcome" values a script matches on; they are fixed English keys,
// independent of the display words from OutcomeText.
std::string OutcomeKey(TBatchOutcome outcome) {
  switch (outcome) {
    case TBatchOutcome::Written: return "written";
    case TBatchOutcome::WrittenSettingsNotStored: return "writtenSettingsNotStored";
    case TBatchOutcome::Refused: return "refused";
    case TBatchOutcome::Failed: return "failed";
    case TBatchOutcome::Interrupted: return "interrupted";
    case TBatchOutcome::NotRun: return "notRun";
  }
  return "";
}

// The messages as lines of one field; the texts' own "\r" breaks become line breaks too.
std::string MessagesText(const std::vector<std::string>& messages) {
  std::string text;
  for (const std::string& message : messages) {
    std::string lines = message;
    while (!lines.empty() && lines.back() == '\r') lines.pop_back();
    for (char& c : lines)
      if (c == '\r') c = '\n';
    text += (text.empty() ? "" : "\n") + lines;
  }
  return text;
}

// Rounds to milliseconds for the JSON report: 1.23456 gives 1.235.
double Milliseconds(double seconds) { return std::round(seconds * 1000) / 1000; }

std::string ReadHead(const fs::path& file, std::size_t count) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes(count, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(count));
  // gcount is what was actually read, so a short or missing file gives a shorter or empty string,
  // which cannot equal the CSV head.
  bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  return bytes;
}

bool LooksLikeJsonReport(const fs::path& file) {
  std::error_code error;
  const std::uintmax_t size = fs::file_size(file, error);
  // A missing file gives an error here and counts as not a report; the size bound keeps a large
  // file from being read whole.
  if (error || size > kLargestReport) return false;
  const nlohmann::json report =
      nlohmann::json::parse(ReadHead(file, static_cast<std::size_t>(size)), nullptr, false);
  if (!report.is_array()) return false;
  for (const nlohmann::json& row : report)
    if (!row.is_object() || !row.contains("no") || !row.contains("outcome")) return false;
  return true;
}

}  // namespace

std::optional<TReportFormat> ReportFormatOf(const fs::path& file) {
  const std::string extension = LowerAscii(file.extension().string());
  if (extension == ".csv") return TReportFormat::Csv;
  if (extension == ".json") return TReportFormat::Json;
  return std::nullopt;
}

std::string ReportCsv(const std::vector<TBatchRow>& rows) {
  std::string csv(kBom);
  csv += text::CsvRecord(CsvHeader());
  for (const TBatchRow& row : rows)
    csv += text::CsvRecord({row.noText, row.rowNo > 0 ? std::to_string(row.rowNo) : "", row.code,
                      row.name, OutcomeText(row.outcome), row.file, SecondsText(row.seconds),
                      row.reason, MessagesText(row.messages)});
  return csv;
}

std::string ReportJson(const std::vector<TBatchRow>& rows) {
  nlohmann::ordered_json report = nlohmann::ordered_json::array();
  for (const TBatchRow& row : rows) {
    nlohmann::ordered_json messages = nlohmann::ordered_json::array();
    // Each message becomes one string with "\n" line breaks, as in the CSV field, but stays its
    // own array element.
    for (const std::string& message : row.messages) messages.push_back(MessagesText({message}));
    report.push_back({{"no", row.no},
                      {"rowNo", row.rowNo},
                      {"entry", row.noText},
                      {"code", row.code},
                      {"name", row.name},
                      {"outcome", OutcomeKey(row.outcome)},
                      {"outcomeText", OutcomeText(row.outcome)},
                      {"file", row.file},
                      {"seconds", row.seconds ? nlohmann::ordered_json(Milliseconds(*row.seconds))
                                              : nlohmann::ordered_json(nullptr)},
                      {"reason", row.reason},
                      {"messages", messages}});
  }
  // ordered_json keeps the keys in the order written above; dump(2) indents by two spaces.
  return report.dump(2) + "\n";
}

bool LooksLikeBatchReport(const fs::path& file) {
  const std::string csvHead = std::string(kBom) + text::CsvRecord(CsvHeader());
  // The cheap byte comparison of the CSV head comes first; only if it fails is the whole file read
  // as JSON.
  if (ReadHead(file, csvHead.size()) == csvHead) return true;
  return LooksLikeJsonReport(file);
}

std::string RefuseReportFile(const fs::path& file, const std::vector<fs::path>& protectedFolders) {
  if (!ReportFormatOf(file))
    return "処理結果ファイルの拡張子は .csv か .json にして下さい: " + file.string();
  // The label and LooksLikeBatchReport are handed to RefuseFileToReplace, which judges the file
  // already at the path by that test.
  return RefuseFileToReplace(file, protectedFolders, {"処理結果ファイル", LooksLikeBatchReport});
}

std::string RefuseReportAmongBatchFiles(const fs::path& report,
                                        const std::vector<fs::path>& batchFiles) {
  const auto resolved = [](const fs::path& path) {
    std::error_code error;
    const fs::path real = fs::weakly_canonical(fs::absolute(path), error);
    // weakly_canonical resolves links in the part of the path that exists; on error the absolute
    // path is only normalized lexically.
    return error ? fs::absolute(path).lexically_normal() : real;
  };
  const fs::path target = resolved(report);
  for (const fs::path& file : batchFiles) {
    if (resolved(file) != target) continue;
    return "処理結果ファイル " + report.string() +
           " は、この処理で作成する中間ファイルまたは内訳と同じ名前です。\r"
           "別の名前を指定して下さい。";
  }
  return {};
}

void WriteBatchReport(const fs::path& file, const std::vector<TBatchRow>& rows) {
  // Something else may have come to lie under the name while the batch ran.
  const std::string refusal = RefuseReportFile(file, {});
  if (!refusal.empty()) throw std::runtime_error(refusal);
  const std::string bytes =
      ReportFormatOf(file) == TReportFormat::Csv ? ReportCsv(rows) : ReportJson(rows);
  try {
    // The file is replaced whole, so a failed write does not leave half a report.
    text::ReplaceFileContents(file, bytes, text::LinkPolicy::Follow);
  } catch (const std::system_error& error) {
    throw std::runtime_error(file.string() + " に書き込めません: " + text::SystemReason(error.code()));
  }
}

}  // namespace suirei::app
