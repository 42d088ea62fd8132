/*
 * Filters the loaded data list by the search conditions and turns each parent that passes,
 * together with its children, into grid rows with their marks. RowMatches combines the type, name,
 * operator, version and code tests. SelectionRows applies it to parents only, so a passing parent
 * brings all its children along untested.
 */
#include "db/data_list/data_sentaku_rows.h"

#include <cstdio>

#include "core/ascii_case.h"
#include "db/data_list/db_update_list.h"
#include "text/cp932.h"
#include "text/sjis.h"

namespace suirei::db {
namespace {

std::string TwoNumbers(const char* pattern, int first, int second) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, pattern, first, second);
  return buffer;
}

bool DataTypeMatches(const TDataKensakuRec& c, const TDataListRec& row) {
  if (c.DataType == -13) return row.DATATYPE == 1 || row.DATATYPE == 3;
  if (c.DataType <= 0) return true;
  // Compared as the texts of the two numbers, the code types taken as 0 when not asked for.
  const int rowCodeType = c.CodeType == 0 ? 0 : row.CODETYPE;
  // With CodeType 0, both sides end in "0": DataType 3 gives "30", which any row of type 3 matches
  // whatever its code type.
  return TwoNumbers("%d%d", c.DataType, c.CodeType) ==
         TwoNumbers("%d%d", row.DATATYPE, rowCodeType);
}

bool VersionMatches(const TDataKensakuRec& c, const TDataListRec& row) {
  if (c.DataVer.empty()) return true;
  const std::string majorMinor = TwoNumbers("%d.%d", row.VER_MAJOR, row.VER_MINOR1);
  switch (c.DataVerMode) {
    case 1:
      return std::to_string(row.VER_MAJOR) == c.DataVer;
    case 2:
      // Compared as text, not as numbers: DataVer "8" passes a row whose "8.0" sorts at or after
      // it.
      return c.DataVer <= majorMinor;
    default:
      return majorMinor == c.DataVer;
  }
}

bool DataCodeMatches(const TDataKensakuRec& c, const TDataListRec& row) {
  // A code made only of blanks, full-width ones included, sets no condition.
  if (text::TrimZenkaku(c.DataCode).empty()) return true;
  const std::string wanted = text::Utf8ToCp932(c.DataCode);
  // The row's code is cut to the wanted length in CP932 bytes, so the condition matches as a
  // prefix, with ASCII letters in either case.
  const std::string code = text::Utf8ToCp932(row.DATACODE).substr(0, wanted.size());
  return UpperAscii(code) == UpperAscii(wanted);
}

}  // namespace

TDataKensakuRec LinkProgramConditions() {
  TDataKensakuRec conditions;
  conditions.Use = true;
  conditions.DataType = -13;
  conditions.CodeType = 0;
  // Moved in from a string of its own: assigning the literal trips a false warning of GCC 12.
  conditions.DataVer = std::string("8");
  conditions.DataVerMode = 1;
  return conditions;
}

int SortKindOfColumn(int column) {
  switch (column) {
    case 1:
      return 7;
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
      return column;
    default:
      return 1;
  }
}

bool RowMatches(const TDataKensakuRec& c, const TDataListRec& row) {
  return DataTypeMatches(c, row) &&
         (c.DataName.empty() || row.ENTTEXT.find(c.DataName) != std::string::npos) &&
         (c.Tanto == 0 || c.Tanto == row.TANTOU) && VersionMatches(c, row) &&
         DataCodeMatches(c, row);
}

std::string DataVersionText(const TDataListRec& row) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%d.%d.%d", row.VER_MAJOR, row.VER_MINOR1, row.VER_MINOR2);
  return buffer;
}

std::vector<TDataSentakuRow> SelectionRows(const std::vector<TDataSentakuRec>& loaded,
                                           const TDataKensakuRec& conditions, int netMode) {
  const auto rowOf = [&](const TDataListRec& rec, bool child) {
    TDataSentakuRow row;
    row.rec = &rec;
    row.child = child;
    row.damaged = rec.DATA_STATUS == 1;
    row.greyed = IsUpdateLockedAndPending(rec.UPDATE_LOCK, DataVersionText(rec));
    row.locked = netMode != 0 && rec.DATALOCK != 0;
    // Only in standalone mode (netMode 0): a shared-drive row this workstation has not taken
    // (KYOYULOCK other than 1).
    row.heldOnServer = netMode == 0 && rec.NETDRIVE == 1 && rec.KYOYULOCK != 1;
    return row;
  };
  std::vector<TDataSentakuRow> rows;
  for (const TDataSentakuRec& parent : loaded) {
    // Rows with GASSAN outside 0..2 never show; children skip the conditions and follow their
    // parent.
    if (parent.GASSAN < 0 || parent.GASSAN > 2 || !RowMatches(conditions, parent)) continue;
    rows.push_back(rowOf(parent, false));
    for (const TDataListRec& child : parent.Children) rows.push_back(rowOf(child, true));
  }
  return rows;
}

}  // namespace suirei::db
