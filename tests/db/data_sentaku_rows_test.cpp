// The data selection's conditions on a row, and the grid column's sort kind.
#include "db/data_list/data_sentaku_rows.h"

#include <gtest/gtest.h>

namespace suirei::db {
namespace {

// Builds the one row every case is checked against: data type 1, code type 2, staff 7, version
// 8.1.3, code "ab01", and a name that holds 工業. Each case's expected result is read against these
// values.
TDataListRec Row() {
  TDataListRec row;
  row.DATATYPE = 1;
  row.CODETYPE = 2;
  row.ENTTEXT = "翠嶺工業（令和６年度）";
  row.TANTOU = 7;
  row.VER_MAJOR = 8;
  row.VER_MINOR1 = 1;
  row.VER_MINOR2 = 3;
  row.DATACODE = "ab01";
  return row;
}

// Each case starts from default conditions and changes only what its lambda sets, so it shows one
// condition alone. A version without a mode must match major and minor; mode 1 compares the major
// only, and mode 2 takes the row's version or later. -13 accepts this row's type 1, and a
// full-width blank code sets no condition.
TEST(DataSentakuRowsTest, EachConditionTakesOrLeavesTheRow) {
  const struct Case {
    const char* name;
    void (*set)(TDataKensakuRec&);
    bool shown;
  } cases[] = {
      {"no condition", [](TDataKensakuRec&) {}, true},
      {"types 1 and 3", [](TDataKensakuRec& c) { c.DataType = -13; }, true},
      {"type 2", [](TDataKensakuRec& c) { c.DataType = 2; }, false},
      {"type 1 of any code type", [](TDataKensakuRec& c) { c.DataType = 1; }, true},
      {"type 1, code type 3", [](TDataKensakuRec& c) { c.DataType = 1, c.CodeType = 3; }, false},
      {"type 1, code type 2", [](TDataKensakuRec& c) { c.DataType = 1, c.CodeType = 2; }, true},
      {"name inside", [](TDataKensakuRec& c) { c.DataName = "工業"; }, true},
      {"name not inside", [](TDataKensakuRec& c) { c.DataName = "商事"; }, false},
      {"staff", [](TDataKensakuRec& c) { c.Tanto = 8; }, false},
      {"major 8", [](TDataKensakuRec& c) { c.DataVer = "8", c.DataVerMode = 1; }, true},
      {"major 9", [](TDataKensakuRec& c) { c.DataVer = "9", c.DataVerMode = 1; }, false},
      {"8.1 exactly", [](TDataKensakuRec& c) { c.DataVer = "8.1"; }, true},
      {"8.0 exactly", [](TDataKensakuRec& c) { c.DataVer = "8.0"; }, false},
      {"8.0 or later", [](TDataKensakuRec& c) { c.DataVer = "8.0", c.DataVerMode = 2; }, true},
      {"8.2 or later", [](TDataKensakuRec& c) { c.DataVer = "8.2", c.DataVerMode = 2; }, false},
      {"code start, any case", [](TDataKensakuRec& c) { c.DataCode = "AB"; }, true},
      {"other code", [](TDataKensakuRec& c) { c.DataCode = "AC"; }, false},
      {"blank code", [](TDataKensakuRec& c) { c.DataCode = "　"; }, true},
  };
  // A fresh TDataKensakuRec on each pass keeps one case's setting from leaking into the next.
  for (const Case& c : cases) {
    TDataKensakuRec conditions;
    c.set(conditions);
    EXPECT_EQ(RowMatches(conditions, Row()), c.shown) << c.name;
  }
}

// Columns 0 and 7 both give kind 1 and column 1 gives kind 7, so grid position and sort kind
// differ.
TEST(DataSentakuRowsTest, GridColumnsSortByTheirListColumn) {
  const int kinds[] = {1, 7, 2, 3, 4, 5, 6, 1};
  for (int column = 0; column < 8; ++column)
    EXPECT_EQ(SortKindOfColumn(column), kinds[column]) << column;
}

}  // namespace
}  // namespace suirei::db
