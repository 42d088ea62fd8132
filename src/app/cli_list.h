#pragma once
// `suirei-rendo-cli list`: the data list as the data selection shows it to this program, for an
// office that must find its data sets by number, and `generate --rec`'s way from a list
// number to its data folder.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "core/user_port.h"

namespace suirei::db {
class TDM;
}

namespace suirei::app {

struct TCliListOptions {
  std::string operatorCode;
  std::string passwordFile;  // empty: SUIREI_RENDO_PASSWORD, else asked on a terminal
  bool server = false;
  bool json = false;
};

// 0 listed, 2 failed.
int RunCliList(const TCliListOptions& options, std::ostream& out, std::ostream& err);

// The data folder of the list row `rec` as a double click on that row would choose it; nothing
// after telling the user why that row cannot be chosen. Needs the operator logged on.
// `dataListCnt` is the start-up setting of the list's base number.
std::optional<std::string> DataFolderOfListRow(db::TDM& dm, int dataListCnt, int rec,
                                               UserPort& user);

}  // namespace suirei::app
