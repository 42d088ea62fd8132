#pragma once
// `suirei-rendo-cli list`: the data list as the data selection shows it to this program, for an
// office that must find its data sets by number, and `generate --rec`'s way from a list
// number to its data folder.

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/user_port.h"
#include "db/data_list/data_sentaku_rows.h"

namespace suirei::db {
class TDM;
class TDataSentakuListCtl;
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

// The data list as the data selection loads it for this program: all rows in list order, each
// consolidated parent followed by its members, filtered by the conditions this program hands
// over.
struct TLoadedDataList {
  TLoadedDataList();
  ~TLoadedDataList();
  TLoadedDataList(TLoadedDataList&&) noexcept;
  TLoadedDataList& operator=(TLoadedDataList&&) noexcept;

  std::unique_ptr<db::TDataSentakuListCtl> control;  // owns the records the rows point at
  std::vector<db::TDataSentakuRow> rows;
};

// How a command logs on to read the data list.
struct TCliLogon {
  std::string operatorCode;
  std::string passwordFile;  // empty: SUIREI_RENDO_PASSWORD, else asked on a terminal
  bool server = false;
};
using TDataListUse = std::function<int(db::TDM&, const TLoadedDataList&, UserPort&)>;

// What `list` does around its output, for every command that needs the data list: the start-up,
// the operator's logon, the list loaded and handed to `use`, and the logon entry removed
// afterwards whatever happened (an interrupt too). `use`'s status, or 2 after a told failure.
int WithDataList(const TCliLogon& logon, std::ostream& err, const TDataListUse& use);

// Nothing after a reported failure. Needs the operator logged on; `dataListCnt` is the start-up
// setting of the list's base number.
std::optional<TLoadedDataList> LoadDataList(db::TDM& dm, int dataListCnt);

// The data folder of a list row (a member's too) as a double click on the row would choose it;
// nothing after telling the user why that row cannot be chosen.
std::optional<std::string> DataFolderOfRow(const db::TDM& dm, const db::TDataSentakuRow& row,
                                           UserPort& user);

// What the user is told about a number (or range) that names no row of the list.
std::string NotInDataListMessage(const std::string& number);

// The data folder of the list row `rec` as a double click on that row would choose it; nothing
// after telling the user why that row cannot be chosen. Needs the operator logged on.
// `dataListCnt` is the start-up setting of the list's base number.
std::optional<std::string> DataFolderOfListRow(db::TDM& dm, int dataListCnt, int rec,
                                               UserPort& user);

}  // namespace suirei::app
