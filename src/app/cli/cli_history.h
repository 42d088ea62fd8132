#pragma once
// `suirei-rendo-cli history`: the intermediate files written on this installation, newest first,
// with who wrote them where, from which data set and period, and the digest of their bytes.

#include <iosfwd>
#include <string>

namespace suirei::app {

struct TCliHistoryOptions {
  std::string dataFolder;  // only the files of this data set when given
  int rec = 0;             // or of the data set with this list number (needs a logon)
  std::string operatorCode, passwordFile;
  bool server = false;
  bool json = false;
};

// 0 shown (an empty history too), 2 failed.
int RunCliHistory(const TCliHistoryOptions& options, std::ostream& out, std::ostream& err);

// The history's log folder of this installation, as start-up finds it (AppInfo.ini beside the
// program, the common data folder); empty after telling `err` why not.
std::string HistoryLogFolder(std::ostream& err);

}  // namespace suirei::app
