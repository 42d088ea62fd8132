#pragma once
// The command line's generation: the whole run from the instance check to the shutdown.

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "core/user_port.h"

namespace suirei::app {

class TLinkRun;
struct MainFormState;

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

enum class TDataSetOutcome {
  Written,
  WrittenSettingsNotStored,  // the file is complete; the link settings did not reach the data set
  Refused,                   // a check of the selection or of the conditions said no
  Failed,                    // an error, a failed generation, or an interrupt
};

// One data set of a logged-on run, as the wizard goes through its pages: the folder selected
// with every check of the data page, the conditions of `options`, the summary printed on
// `summary` (none: not printed), the file written to `outFile`. Every reason is told through
// `user`; an interrupt ends it without a message (the caller tells it once cleaned up). The
// data set stays open for the caller to release (run.ReleaseDataSet or run.Shutdown).
TDataSetOutcome GenerateDataSet(TLinkRun& run, const MainFormState& state,
                                const std::string& folder, const TCliOptions& options,
                                const std::filesystem::path& outFile, std::ostream* summary,
                                UserPort& user);

}  // namespace suirei::app
