/*
 * Tests the period selector's model without any window. Each test builds a TKikanModel from a
 * Period through Model, which sets KikanMove and KESSAN before giving it the period, and then
 * drives it with setters and with mouse, arrow and focus calls. It then reads back the labels,
 * slots, enabled flags and the Stno/Edno range. Helpers turn the 16 cells into vectors or '#'/'.'
 * strings, so one EXPECT_EQ compares a whole row. Mouse and Shift-arrow tests depend on the model
 * holding a pending range that becomes Stno/Edno only on MouseUp or ShiftReleased.
 */
#include "acc/kikan_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kikan_test_periods.h"

namespace suirei::acc {
namespace {

TKikanModel Model(const Period& p, bool kikanMove = true, bool kessan = true) {
  TKikanModel model;
  model.SetKikanMove(kikanMove);
  model.SetKESSAN(kessan);
  // SetPeriod takes closing day, data start, year end and year start in that order, while Period
  // lists yearStart before dataStart, so the fields are passed out of their declared order.
  model.SetPeriod(p.closingDay, p.dataStart, p.yearEnd, p.yearStart);
  return model;
}

std::vector<std::string> Labels(const TKikanModel& m) {
  std::vector<std::string> labels;
  for (int i = 0; i < TKikanModel::kCellCount; ++i) labels.push_back(m.Cell(i).Text);
  return labels;
}

// A slot of -1 marks a cell the year does not reach, as the six-month case shows.
std::vector<int> Slots(const TKikanModel& m) {
  std::vector<int> slots;
  for (int i = 0; i < TKikanModel::kCellCount; ++i) slots.push_back(m.Cell(i).Slot);
  return slots;
}

// '#' for an enabled cell, '.' for a disabled one.
std::string Enabled(const TKikanModel& m) {
  std::string flags;
  for (int i = 0; i < TKikanModel::kCellCount; ++i) flags += m.Cell(i).Enabled ? '#' : '.';
  return flags;
}

// '#' for a cell shown selected.
std::string Shown(const TKikanModel& m) {
  std::string flags;
  // Unlike Stno/Edno, CellSelected already follows a drag or a reversed Shift range while it is
  // still in progress.
  for (int i = 0; i < TKikanModel::kCellCount; ++i) flags += m.CellSelected(i) ? '#' : '.';
  return flags;
}

// Each quarter's third month is followed by a closing cell '・', and cell 15 is the year-end
// closing '決', so twelve months fill all 16 cells.
const std::vector<std::string> kAprilLabels{"4",  "5",  "6",  "・", "7", "8", "9", "・",
                                            "10", "11", "12", "・", "1", "2", "3", "決"};
// In a full year each cell's slot equals its index.
const std::vector<int> kAllSlots{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

TEST(KikanModel, SetPeriodLaysOutTheCells) {
  struct Case {
    const char* name;
    Period period;
    bool kessan;
    std::vector<std::string> labels;
    std::vector<int> slots;
    std::string enabled;
    // lastNo is the last cell the year uses even when KESSAN disables it, for example 15 against
    // lastCell 14.
    int firstCell, lastCell, lastNo;
  } cases[] = {
      {"twelve months from April", kAprilYear, true, kAprilLabels, kAllSlots,
       "################", 0, 15, 15},
      {"closing day 20 from 21 March",
       {20, Ymd(2020, 3, 21), Ymd(2021, 3, 20), Ymd(2020, 3, 21)}, true, kAprilLabels,
       kAllSlots, "################", 0, 15, 15},
      {"six months", kSixMonths, true,
       {"4", "5", "6", "・", "7", "8", "9", "決", "", "", "", "", "", "", "", ""},
       {0, 1, 2, 3, 4, 5, 6, 15, -1, -1, -1, -1, -1, -1, -1, -1},
       "########........", 0, 7, 7},
      {"data from the fifth month", kFromFifthMonth, true, kAprilLabels, kAllSlots,
       ".....###########", 5, 15, 15},
      {"year end not selectable", kAprilYear, false,
       {"4", "5", "6", "・", "7", "8", "9", "・", "10", "11", "12", "・", "1", "2", "3", ""},
       kAllSlots, "###############.", 0, 14, 15},
      {"six months, year end not selectable", kSixMonths, false,
       {"4", "5", "6", "・", "7", "8", "9", "", "", "", "", "", "", "", "", ""},
       {0, 1, 2, 3, 4, 5, 6, 15, -1, -1, -1, -1, -1, -1, -1, -1},
       "#######.........", 0, 6, 7},
      {"three months: the year end takes the quarter closing cell",
       {99, Ymd(2021, 1, 1), Ymd(2021, 3, 31), Ymd(2021, 1, 1)}, true,
       {"1", "2", "3", "決", "", "", "", "", "", "", "", "", "", "", "", ""},
       {0, 1, 2, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
       "####............", 0, 3, 3},
      // A year end beyond twelve months must not place the closing cell past the 16 cells.
      {"thirteen months", {99, Ymd(2020, 4, 1), Ymd(2021, 4, 30), Ymd(2020, 4, 1)}, true,
       kAprilLabels, kAllSlots, "################", 0, 15, 15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Six-month example: April to September plus one quarter closing fill cells 0 to 6, and the
    // year end lands in cell 7 with slot 15. Cells 8 to 15 are blank, slot -1 and disabled.
    // Without KESSAN, cell 7 keeps slot 15 but loses its label and is disabled, so lastCell drops
    // to 6 while lastNo stays 7.
    const TKikanModel m = Model(c.period, true, c.kessan);
    EXPECT_EQ(Labels(m), c.labels);
    EXPECT_EQ(Slots(m), c.slots);
    EXPECT_EQ(Enabled(m), c.enabled);
    EXPECT_EQ(m.FirstCell(), c.firstCell);
    EXPECT_EQ(m.LastCell(), c.lastCell);
    EXPECT_EQ(m.LastNo(), c.lastNo);
    // The whole selectable range is selected.
    EXPECT_EQ(m.Stno(), c.firstCell);
    EXPECT_EQ(m.Edno(), c.lastCell);
  }
}

TEST(KikanModel, StartsAsACalendarYearAndSelectsOneCellWithoutKikanMove) {
  // A default-constructed model has both flags on and lays out a calendar year: cell 0 is January,
  // cell 14 December and cell 15 the year end.
  TKikanModel fresh;
  EXPECT_TRUE(fresh.KikanMove());
  EXPECT_TRUE(fresh.KESSAN());
  EXPECT_EQ(fresh.Cell(0).Text, "1");
  EXPECT_EQ(fresh.Cell(14).Text, "12");
  EXPECT_EQ(fresh.LastNo(), 15);

  // Without KikanMove, SetPeriod selects one cell, the first enabled one: cell 5 when the data
  // start in the fifth month.
  const TKikanModel single = Model(kFromFifthMonth, false);
  EXPECT_EQ(single.Stno(), 5);
  EXPECT_EQ(single.Edno(), 5);

  TKikanModel m;
  // SetPeriod reports false for closing day 31, yet the cells are still laid out from the dates.
  EXPECT_FALSE(m.SetPeriod(31, Ymd(2020, 4, 1), Ymd(2021, 3, 31), Ymd(2020, 4, 1)));
  EXPECT_EQ(m.LastNo(), 15);  // the dates are taken as they are
}

TEST(KikanModel, SettersAndSlotNumbers) {
  TKikanModel m = Model(kSixMonths);
  m.SetEdno(15);
  EXPECT_EQ(m.Edno(), 7);  // limited to the year-end closing cell
  // EdMonthNo gives the slot of Edno's cell: 15 for the year-end cell 7, and 3 for cell 3.
  EXPECT_EQ(m.EdMonthNo(), 15);
  m.SetEdno(3);
  EXPECT_EQ(m.EdMonthNo(), 3);
  // Cell 10 has slot -1 in a six-month year, so StMonthNo is -1 even though SetStno keeps 10.
  m.SetStno(10);
  EXPECT_EQ(m.StMonthNo(), -1);  // a cell after the year end
  // Past the cells, StMonthNo returns the index itself, 20.
  m.SetStno(20);
  EXPECT_EQ(m.Stno(), 20);  // no range check
  EXPECT_EQ(m.StMonthNo(), 20);

  m.SetStno(2);
  m.SetEdno(6);
  // Turning KikanMove off shrinks the range 2..6 to its start, so Edno becomes 2.
  m.SetKikanMove(false);
  EXPECT_EQ(m.Edno(), 2);
}

TEST(KikanModel, DragSelectsARange) {
  TKikanModel m = Model(kAprilYear);
  // Pressing at 6 and moving to 2 makes a reversed drag. The shown range is ordered 2..6, while
  // Stno keeps the earlier 0 until MouseUp.
  m.MouseDown(6);
  m.MouseMove(2);
  EXPECT_TRUE(m.Dragging());
  EXPECT_EQ(Shown(m), "..#####.........");
  EXPECT_EQ(m.Stno(), 0);  // taken over only on release
  m.MouseUp();
  EXPECT_EQ(m.Stno(), 2);
  EXPECT_EQ(m.Edno(), 6);
  EXPECT_EQ(Shown(m), "..#####.........");
}

TEST(KikanModel, DisabledCellsIgnoreTheMouse) {
  TKikanModel m = Model(kSixMonths);
  m.MouseDown(2);
  // A move onto a disabled cell is ignored, so the range stays the single cell pressed.
  m.MouseMove(10);  // after the year end
  m.MouseUp();
  EXPECT_EQ(m.Stno(), 2);
  EXPECT_EQ(m.Edno(), 2);
  // Clicks on disabled cells leave the range untouched. Cell 3 lies before kFromFifthMonth's data
  // start, so the full 5..15 stays.
  m.Click(9);
  EXPECT_EQ(m.Stno(), 2);
  EXPECT_EQ(m.Edno(), 2);

  TKikanModel late = Model(kFromFifthMonth);
  late.Click(3);  // before the data start
  EXPECT_EQ(late.Stno(), 5);
  EXPECT_EQ(late.Edno(), 15);
}

TEST(KikanModel, WithoutKikanMoveOnlyASingleCellIsSelected) {
  TKikanModel m = Model(kAprilYear, false);
  m.MouseDown(2);
  m.MouseMove(6);
  m.MouseUp();
  EXPECT_EQ(m.Stno(), 2);
  EXPECT_EQ(m.Edno(), 2);
  // In single-cell mode Shift+Right moves the one cell instead of growing a range. Five Shift+Left
  // presses from cell 3 stop at cell 0.
  m.ArrowRight(true);
  EXPECT_EQ(m.Stno(), 3);
  EXPECT_EQ(m.Edno(), 3);
  for (int i = 0; i < 5; ++i) m.ArrowLeft(true);
  EXPECT_EQ(m.Stno(), 0);
  EXPECT_EQ(m.Edno(), 0);
}

TEST(KikanModel, ShiftArrowsMoveTheEndOfTheRange) {
  TKikanModel m = Model(kAprilYear);
  // Two Shift+Right presses from cell 5 take Edno to 7 and set KBDMOUSE. Four Shift+Left presses
  // push Edno below Stno to 3: the cells are shown ordered 3..5, but Stno/Edno stay 5 and 3 until
  // ShiftReleased swaps them. Enter then clears KBDMOUSE.
  m.Click(5);
  m.ArrowRight(true);
  m.ArrowRight(true);
  EXPECT_EQ(m.Stno(), 5);
  EXPECT_EQ(m.Edno(), 7);
  EXPECT_TRUE(m.KBDMOUSE());
  for (int i = 0; i < 4; ++i) m.ArrowLeft(true);
  EXPECT_EQ(m.Stno(), 5);  // reversed until Shift is released
  EXPECT_EQ(m.Edno(), 3);
  EXPECT_EQ(Shown(m), "...###..........");
  m.ShiftReleased();
  EXPECT_EQ(m.Stno(), 3);
  EXPECT_EQ(m.Edno(), 5);
  m.Enter();
  EXPECT_FALSE(m.KBDMOUSE());
}

TEST(KikanModel, PlainArrowsMoveTheWholeRangeWithinTheSelectableCells) {
  TKikanModel m = Model(kFromFifthMonth);
  m.MouseDown(6);
  m.MouseMove(8);
  m.MouseUp();
  // Plain arrows shift both ends by one and keep the width of three. They stop when Edno reaches
  // 15 or Stno reaches the first enabled cell, 5.
  m.ArrowRight(false);
  EXPECT_EQ(m.Stno(), 7);
  EXPECT_EQ(m.Edno(), 9);
  for (int i = 0; i < 10; ++i) m.ArrowRight(false);
  EXPECT_EQ(m.Stno(), 13);
  EXPECT_EQ(m.Edno(), 15);
  for (int i = 0; i < 20; ++i) m.ArrowLeft(false);
  EXPECT_EQ(m.Stno(), 5);  // not before the data start
  EXPECT_EQ(m.Edno(), 7);
  // Shift+Left shrinks only the end and does not go below Stno: Edno goes 7, 6, 5 and then stays
  // at 5.
  m.ArrowLeft(true);
  EXPECT_EQ(m.Edno(), 6);
  m.ArrowLeft(true);
  m.ArrowLeft(true);
  EXPECT_EQ(m.Edno(), 5);
}

TEST(KikanModel, WithoutKessanTheYearEndCannotBeSelected) {
  TKikanModel m = Model(kAprilYear, true, false);
  // With KESSAN off, cell 15 is disabled, so the click is ignored and the initial 0..14 stays.
  // From cell 13, Shift+Right stops at 14.
  m.Click(15);
  EXPECT_EQ(m.Edno(), 14);
  m.Click(13);
  m.ArrowRight(true);
  m.ArrowRight(true);
  EXPECT_EQ(m.Edno(), 14);

  // Setting KESSAN again enables and relabels cell 15 without a new SetPeriod, and clearing it
  // disables the cell again.
  m.SetKESSAN(true);
  EXPECT_EQ(m.LastCell(), 15);
  EXPECT_TRUE(m.Cell(15).Enabled);
  EXPECT_EQ(m.Cell(15).Text, "決");
  m.ArrowRight(true);
  EXPECT_EQ(m.Edno(), 15);
  m.SetKESSAN(false);
  EXPECT_EQ(m.LastCell(), 14);
  EXPECT_FALSE(m.Cell(15).Enabled);
}

TEST(KikanModel, KeyboardContinuesFromTheRangeTheProgramSet) {
  TKikanModel m = Model(kAprilYear);
  m.SetStno(2);
  m.SetEdno(5);
  // Arrows continue from the range set through SetStno/SetEdno: Shift+Right extends 2..5 to 2..6,
  // and a plain Right then shifts it to 3..7.
  m.ArrowRight(true);
  EXPECT_EQ(m.Stno(), 2);
  EXPECT_EQ(m.Edno(), 6);
  m.ArrowRight(false);
  EXPECT_EQ(m.Stno(), 3);
  EXPECT_EQ(m.Edno(), 7);
}

// The wizard's selector is designed with KBDMOUSE set and the range set by the program after
// SetPeriod: leaving it untouched must keep that range.
TEST(KikanModel, LeavingTheControlKeepsTheRangeTheProgramSet) {
  TKikanModel m;
  m.SetKikanMove(false);
  m.SetKBDMOUSE(true);
  m.SetPeriod(99, Ymd(2020, 4, 1), Ymd(2021, 3, 31), Ymd(2020, 4, 1));
  m.SetStno(0);
  m.SetEdno(15);
  // FocusLost returns true while KBDMOUSE is set and clears it without touching the range. The
  // second call finds it clear and returns false.
  EXPECT_TRUE(m.FocusLost());
  EXPECT_EQ(m.Stno(), 0);
  EXPECT_EQ(m.Edno(), 15);
  EXPECT_FALSE(m.KBDMOUSE());
  EXPECT_FALSE(m.FocusLost());
}

}  // namespace
}  // namespace suirei::acc
