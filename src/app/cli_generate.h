#pragma once
// The command line's generation: the whole run from the instance check to the shutdown.

#include <iosfwd>
#include <optional>
#include <string>

namespace suirei::app {

struct TCliOptions {
  std::string dataFolder;   // or, instead, the data list's number:
  std::optional<int> rec;   // the row a double click would choose
  std::string outFile;
  std::string operatorCode;
  std::string passwordFile;  // empty: SUIREI_RENDO_PASSWORD
  bool server = false;
  std::optional<int> toMonth;
  std::string tax;  // "included", "excluded" or empty for the data set's default
  bool breakdown = false;  // the breakdown page and CSV beside the file
};

// 0 written, 2 failed, 3 written but the link settings not stored back.
int RunCliGenerate(const TCliOptions& options, std::ostream& out, std::ostream& err);

}  // namespace suirei::app
