#pragma once
// The rows of the data selection as its grid shows them: the search conditions, the filter of
// the loaded list, the sort kind of a grid column, and the marks of each row (damaged, greyed,
// locked, held on the shared server). The selection dialog paints these rows; the command
// line's `list` prints them.

#include <string>
#include <vector>

#include "db/data_list/data_list_rec.h"

namespace suirei::db {

// The search conditions: the processing parameters of the caller, or the operator's stored ones.
struct TDataKensakuRec {
  bool Use = false;
  int DataType = 0;  // positive: must match; -13: types 1 and 3; 0: any
  int CodeType = 0;  // with a positive DataType, when not 0, must match too
  std::string DataCode;
  std::string DataName;
  int Tanto = 0;
  std::string DataVer;
  int DataVerMode = 0;  // 0 "DataVer", 1 "DataVerMajor", 2 "DataVerMore"
  int SortCol = 0;
  int SortType = 0;  // 0 ascending, 1 descending
};

// The conditions this program hands to the selection: data types 1 and 3, major version 8.
TDataKensakuRec LinkProgramConditions();

// The list control's sort kind for a grid column (1 REC, 2 name, 3 year, 4 start, 5 folder,
// 6 version, 7 code).
int SortKindOfColumn(int column);

// Whether the row passes the conditions.
bool RowMatches(const TDataKensakuRec& conditions, const TDataListRec& row);

struct TDataSentakuRow {
  const TDataListRec* rec = nullptr;
  bool child = false;       // follows its parent, without a number
  bool damaged = false;     // DATA_STATUS 1: painted red, cannot be chosen
  bool greyed = false;      // update lock set and the version still needs an update
  bool locked = false;      // a data lock (client/server)
  bool heldOnServer = false;  // on the shared server and not taken by this operator (standalone)
};

// "%d.%d.%d" of the row's data version.
std::string DataVersionText(const TDataListRec& row);

// The grid's rows from the loaded list: shown parents (GASSAN 0, 1, 2) each followed by its
// children.
std::vector<TDataSentakuRow> SelectionRows(const std::vector<TDataSentakuRec>& loaded,
                                           const TDataKensakuRec& conditions, int netMode);

}  // namespace suirei::db
