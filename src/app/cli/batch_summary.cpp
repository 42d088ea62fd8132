/*
 * Formats the end-of-batch table and picks each row's reason. Each row shows the written file's
 * name without its folder, the time to one decimal and the reason cut to 80 columns, aligned by
 * text::AlignColumns. A totals line follows with a count for each outcome, the number of rows and
 * the whole time. ReasonOf takes the reason from the messages kept for a data set.
 */
#include "app/cli/batch_summary.h"

#include <cstdio>
#include <map>

#include "text/columns.h"

namespace suirei::app {
namespace {

// The whole reason is in the report; the table keeps a line of a terminal's width or so.
constexpr std::size_t kReasonColumns = 80;

std::string FileName(const std::string& path) {
  // Only '/' is looked for; a path without one is returned whole.
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Splits on "\r" and drops trailing empty lines, so "A\rB\r" gives {"A", "B"} and "" gives none.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t end; (end = text.find('\r', at)) != std::string::npos; at = end + 1)
    lines.push_back(text.substr(at, end - at));
  lines.push_back(text.substr(at));
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

}  // namespace

std::string SecondsText(const std::optional<double>& seconds) {
  if (!seconds) return {};
  char buffer[32];
  // One decimal: 12.34 gives "12.3".
  std::snprintf(buffer, sizeof buffer, "%.1f", *seconds);
  return buffer;
}

std::string OutcomeText(TBatchOutcome outcome) {
  switch (outcome) {
    case TBatchOutcome::Written: return "作成";
    case TBatchOutcome::WrittenSettingsNotStored: return "作成(設定未保存)";
    case TBatchOutcome::Refused: return "拒否";
    case TBatchOutcome::Failed: return "失敗";
    case TBatchOutcome::Interrupted: return "中断";
    case TBatchOutcome::NotRun: return "未処理";
  }
  return "";
}

std::string ReasonOf(const std::vector<TToldMessage>& told) {
  for (const TToldMessage& message : told) {
    if (message.informational) continue;
    std::vector<std::string> lines = Lines(message.text);
    // A confirmation's last line is dropped only when there are others, so a one-line question
    // still serves as the reason.
    if (message.question && lines.size() > 1) lines.pop_back();
    std::string reason;
    for (const std::string& line : lines) {
      // Blank inner lines are skipped, so the joined reason has no double spaces.
      if (line.empty()) continue;
      if (!reason.empty()) reason += " ";
      reason += line;
    }
    return reason;
  }
  return {};
}

std::vector<std::string> SummaryLines(const std::vector<TBatchRow>& rows, double totalSeconds) {
  std::vector<std::vector<std::string>> cells = {
      {"No", "コード", "データ名", "結果", "ファイル", "時間(秒)", "理由"}};
  std::map<TBatchOutcome, int> counts;
  for (const TBatchRow& row : rows) {
    // std::map orders by enum value, so the totals follow the declaration order from Written to
    // NotRun and list only outcomes that occur.
    ++counts[row.outcome];
    cells.push_back({row.noText, row.code, row.name, OutcomeText(row.outcome), FileName(row.file),
                     SecondsText(row.seconds), text::CutToWidth(row.reason, kReasonColumns)});
  }
  std::vector<std::string> lines =
      text::AlignColumns(cells, {true, false, false, false, false, true, false});
  std::string total;
  for (const auto& [outcome, count] : counts)
    total += OutcomeText(outcome) + " " + std::to_string(count) + "  ";
  // Example: "作成 3  失敗 1  計 4 件  12.5 秒".
  lines.push_back(total + "計 " + std::to_string(rows.size()) + " 件  " +
                  SecondsText(totalSeconds) + " 秒");
  return lines;
}

}  // namespace suirei::app
