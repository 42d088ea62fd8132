/*
 * Compares two statement files, or one file with the file written before it taken from the history
 * log. The requested HTML and CSV reports are written first, then the comparison is printed as
 * lines or as JSON. Every report path is checked before any input is read, and a report that fails
 * to write stops the command before anything is printed.
 */
#include "app/cli/cli_compare.h"

#include <filesystem>
#include <functional>
#include <ostream>
#include <system_error>
#include <variant>

#include "app/cli/cli_history.h"
#include "app/history/previous_file.h"
#include "export/comparison_report.h"
#include "export/statement_file.h"
#include "text/replace_file.h"
#include "text/system_reason.h"

namespace suirei::app {
namespace {

namespace fs = std::filesystem;
using exporting::TComparison;

constexpr int kEqual = 0;
constexpr int kDifferent = 1;
constexpr int kFailed = 2;

// One requested report: its path, the noun used in a refusal, a test that an existing file is
// already a report of this kind, and the function that renders the comparison.
struct TReport {
  std::string path;
  const char* kind;  // for the refusal: "比較のページ"
  std::function<bool(const fs::path&)> isOwn;
  std::function<std::string(const TComparison&)> make;
};

// A report may replace only a report of its kind: never an input, another program's file or
// a folder.
std::string RefusalOf(const TReport& report, const TCliCompareOptions& options) {
  // Errors from equivalent, exists and is_regular_file go into ignored, so a path that cannot be
  // examined counts as different from every input and as absent.
  std::error_code ignored;
  const fs::path path = report.path;
  // previousOf counts as an input too, so a report cannot name the file given to --previous.
  for (const std::string& input : {options.oldFile, options.newFile, options.previousOf})
    if (!input.empty() && fs::equivalent(path, input, ignored))
      return report.path + " は比較するファイルです。別のファイル名を指定して下さい。";
  if (!fs::exists(path, ignored)) return {};
  // An existing path is replaced only when it is a regular file that the report's isOwn test
  // accepts.
  if (!fs::is_regular_file(path, ignored) || !report.isOwn(path))
    return report.path + " は" + report.kind +
           "ではないため置き換えません。別のファイル名を指定して下さい。";
  return {};
}

}  // namespace

int RunCliCompare(const TCliCompareOptions& options, std::ostream& out, std::ostream& err) {
  const std::vector<TReport> reports = [&] {
    std::vector<TReport> all;
    if (!options.htmlFile.empty())
      all.push_back({options.htmlFile, "比較のページ", exporting::IsOwnComparisonPage,
                     exporting::ComparisonHtml});
    if (!options.csvFile.empty())
      all.push_back({options.csvFile, "比較の CSV", exporting::IsOwnComparisonCsv,
                     exporting::ComparisonCsv});
    return all;
  }();
  // Checked before any refusal test and before anything is read; it returns 2.
  if (!options.htmlFile.empty() && options.htmlFile == options.csvFile) {
    err << "--html と --csv に同じファイルは指定できません。" << std::endl;
    return kFailed;
  }
  for (const TReport& report : reports)
    if (const std::string refusal = RefusalOf(report, options); !refusal.empty()) {
      err << refusal << std::endl;
      return kFailed;
    }
  exporting::TStatementFile older, newer;
  try {
    if (options.previousOf.empty()) {
      older = exporting::ReadStatementFile(options.oldFile);
      newer = exporting::ReadStatementFile(options.newFile);
    } else {
      const std::string logFolder = HistoryLogFolder(err);
      // An empty log folder ends the command with 2.
      if (logFolder.empty()) return kFailed;
      auto previous = PreviousFileOf(logFolder, options.previousOf);
      if (const auto* refusal = std::get_if<std::string>(&previous)) {
        err << *refusal << std::endl;
        return kFailed;
      }
      const TPreviousFile& earlier = std::get<TPreviousFile>(previous);
      // The earlier file is read from the bytes kept in the history, and is labelled with its
      // recorded path and the first 19 characters of its time, so messages about it name that
      // copy.
      older = exporting::ReadStatementBytes(
          earlier.bytes, earlier.record.path + "（" + earlier.record.time.substr(0, 19) + "）");
      newer = exporting::ReadStatementFile(options.previousOf);
    }
  } catch (const exporting::EStatementFile& refused) {
    err << refused.what() << "\n比較できません（suirei-rendo-cli check で誤りをすべて表示します）。"
        << std::endl;
    return kFailed;
  }
  const TComparison comparison = exporting::CompareStatements(older, newer);
  for (const TReport& report : reports) {
    try {
      // HTML is written before CSV, so a failure on the CSV leaves the HTML already replaced.
      text::ReplaceFileContents(report.path, report.make(comparison));
    } catch (const std::system_error& error) {
      err << report.path << " に書き込めません: " << text::SystemErrorText(error) << std::endl;
      return kFailed;
    }
  }
  if (options.json) {
    out << exporting::ComparisonJson(comparison);
  } else {
    for (const std::string& line : exporting::ComparisonLines(comparison)) out << line << '\n';
  }
  out.flush();
  return comparison.Equal() ? kEqual : kDifferent;
}

}  // namespace suirei::app
