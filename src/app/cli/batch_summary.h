#pragma once
// What a batch did, one row per data set: the table printed on standard output at its end, and
// the same rows as the report file (CSV for a spreadsheet, JSON for a script).

#include <optional>
#include <string>
#include <vector>

namespace suirei::app {

enum class TBatchOutcome {
  Written,
  WrittenSettingsNotStored,  // the file is complete; the link settings did not reach the data set
  Refused,                   // a check said no before anything was computed
  Failed,
  Interrupted,  // the data set that ran when the batch was stopped
  NotRun,       // not reached: the batch was stopped before it
};

// The word the summary and the report use ("作成", "拒否" ...).
std::string OutcomeText(TBatchOutcome outcome);

// A row's time as the summary and the report show it ("1.2"), empty when it did not run.
std::string SecondsText(const std::optional<double>& seconds);

struct TBatchRow {
  int no = 0;     // the list's "No"; 0 for an entry that names no row
  int rowNo = 0;  // a member's number within its consolidated data set, else 0
  std::string noText;  // as shown: the number, or the entry as written ("4-9")
  std::string code;
  std::string name;
  TBatchOutcome outcome = TBatchOutcome::NotRun;
  std::string file;  // the written file (absolute), empty when none was written
  std::optional<double> seconds;
  std::vector<std::string> messages;  // what the run told the user, in order ("\r" line breaks)
  std::string reason;  // why it was not written, in the system's own words (one line)
  bool notReleased = false;  // the data set stayed marked in use after its run
};

// The reason a row gives: the first warning or error among the messages, its lines joined; the
// closing question of a confirmation (answered No on the command line) left out.
struct TToldMessage {
  bool informational = false;
  bool question = false;  // a confirmation: its last line is the question asked
  std::string text;
};
std::string ReasonOf(const std::vector<TToldMessage>& told);

// The table: one header line, one line per row (full-width characters count two columns; a long
// reason cut), then a line with the counts and the whole time.
std::vector<std::string> SummaryLines(const std::vector<TBatchRow>& rows, double totalSeconds);

}  // namespace suirei::app
