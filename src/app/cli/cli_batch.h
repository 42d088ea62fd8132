#pragma once
// `suirei-rendo-cli generate --all | --rec LIST --out-dir DIR`: one start and one logon, then
// each chosen data set of the data list in list order as a run of its own (received when
// shared, opened with every check, generated, released and sent back), a refused or failed one
// not stopping the others; a summary table at the end, and the same rows as a report file.

#include <iosfwd>
#include <string>

#include "app/cli/cli_generate.h"

namespace suirei::app {

struct TCliBatchOptions {
  TCliOptions run;  // the logon and the conditions every data set's run gets
  bool all = false;
  std::string recList;  // "1,4-9" when not `all`
  std::string outDir;
  std::string reportFile;  // empty: none
};

// 0 every data set written; 3 every file written but some link settings not stored back; 2
// otherwise (also for bad arguments and a summary or report that cannot be written).
int RunCliBatch(const TCliBatchOptions& options, std::ostream& out, std::ostream& err);

// Empty when the options given to `generate` go together (which of --data, --rec, --all, --out,
// --out-dir and --report were given, and the text of --rec); otherwise the message. --rec with
// a single number and --out is the run of one data set.
std::string RefuseGenerateCombination(bool data, bool rec, bool all, bool out, bool outDir,
                                      bool report, const std::string& recList);

}  // namespace suirei::app
