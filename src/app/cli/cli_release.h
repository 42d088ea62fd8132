#pragma once
// The command line's way out of a data set left "in use" by a run that died (power cut,
// kill -9): `suirei-rendo-cli release --data DIR [--yes]` clears a stale mark after a
// confirmation, and refuses any mark that something may still hold.

#include <iosfwd>
#include <string>

namespace suirei::app {

struct TCliReleaseOptions {
  std::string dataFolder;
  bool yes = false;  // no question asked
};

// 0 cleared or nothing to clear, 2 refused or failed. The question goes to `err` and is
// answered on standard input, which must then be a terminal.
int RunCliRelease(const TCliReleaseOptions& options, std::ostream& err);

// The advice that the refusal of a data set in use gives on the command line.
std::string ReleaseAdvice(const std::string& dataFolder);
// The same command for a mark the run itself could not clear.
std::string ClearAdvice(const std::string& dataFolder);

}  // namespace suirei::app
