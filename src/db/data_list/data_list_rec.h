#pragma once
// The records of the data list: one row of DATALIST / DATALIST_EX or of CHILD_DATALIST as the
// program holds it (TDataListRec), and a parent row of the list control with its children
// (TDataSentakuRec). Plain values; the list control fills them.
//
// Paths use this platform's separator: the "\" of stored paths is read as "/".

#include <string>
#include <vector>

#include "core/dates.h"

namespace suirei::db {

// The consolidation kind that marks a child record in memory (never stored).
inline constexpr int kGassanChild = 10;

// The names of shared data areas that hold no named data set yet.
inline constexpr const char* kFreeAreaName = "空き領域";
inline constexpr const char* kNewAreaName = "新しい領域";

// Whether a list name is one of those: the area is free or new, not a data set's.
inline bool IsPlaceholderName(const std::string& name) {
  return name == kFreeAreaName || name == kNewAreaName;
}

struct TDataListRec {
  int REC = 0;
  int ROWNO = 0;  // 0 for a parent row
  int GROUPID = 0;
  std::string DATACODE;
  std::string ENTTEXT;  // empty for a free (unnamed) row
  std::string SHOUGOU;
  int NENDO = 0;
  std::string PeriodText;  // KISHU ～ KIMATU in the operator's date form; "" without dates
  Date KISHU = kZeroDate;  // the zero date stands for NULL
  Date KIMATU = kZeroDate;
  int NETDRIVE = 0;  // 1: the data lies in the server's data area
  std::string PASNAME;
  std::string LocalFolder;  // where the data set is opened (the folder naming)
  int DATATYPE = 0;
  int CODETYPE = 0;
  int DATALOCK = 0;   // operator number holding the data lock, 0 none
  int KYOYULOCK = 0;  // 1: this operator took the data set from the shared server
  int TANTOU = 0;
  int VER_MAJOR = 0;
  int VER_MINOR1 = 0;
  int VER_MINOR2 = 0;
  std::string VER_TEXT;
  int UPDATE_LOCK = 0;
  int GASSAN = 0;  // kGassanChild for a child record
  std::string DisplayName;  // ENTTEXT; for a child "%.2d " + ENTTEXT, numbered from 01
  int DATA_STATUS = 0;      // 0 sound, 1 damaged
  std::string YOBI1;
  std::string YOBI2;
  std::string YOBI3;
  bool Selected = false;
  std::string WorkText;

  bool IsChild() const { return GASSAN == kGassanChild; }
  friend bool operator==(const TDataListRec&, const TDataListRec&) = default;
};

// A parent row of the list with its children.
struct TDataSentakuRec : TDataListRec {
  int ChildCount = 0;
  std::vector<TDataListRec> Children;
};

}  // namespace suirei::db
