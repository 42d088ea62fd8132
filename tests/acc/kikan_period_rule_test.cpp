/*
 * Tests ApplyPeriodRule, which turns the cell picked in the wizard's selector into a range from
 * the data start to that cell, taking along a closing slot that follows it. WizardSelector builds
 * the selector as the wizard does: single-cell mode with KBDMOUSE set, the period from a
 * TFiscalYear, and the range from DeriveFiscalYearValues. Each test clicks or uses keys first and
 * calls ApplyPeriodRule afterwards with the start slot index.
 */
#include "acc/kikan_period_rule.h"

#include <gtest/gtest.h>

#include "acc/fiscal_year.h"
#include "acc/kikan_model.h"
#include "acc_test_dates.h"

namespace suirei::acc {
namespace {

const TFiscalYear kAprilYear{Ymd(2020, 4, 1), Ymd(2021, 3, 31), 99, 1, Ymd(2020, 4, 1)};
const TFiscalYear kFromFourthMonth{Ymd(2020, 4, 1), Ymd(2021, 3, 31), 99, 4, Ymd(2020, 7, 1)};
const TFiscalYear kSixMonths{Ymd(2020, 4, 1), Ymd(2020, 9, 30), 99, 1, Ymd(2020, 4, 1)};
// Its last month (cell 9) ends no quarter: only the year-end rule takes its closing (cell 10,
// where the year-end closing of this year lies) along.
const TFiscalYear kEightMonths{Ymd(2020, 4, 1), Ymd(2020, 11, 30), 99, 1, Ymd(2020, 4, 1)};

// The selector as the wizard prepares it when the data page is left.
TKikanModel WizardSelector(const TFiscalYear& year) {
  const TFiscalYearValues values = DeriveFiscalYearValues(year);
  TKikanModel m;
  m.SetKikanMove(false);
  m.SetKBDMOUSE(true);
  m.SetPeriod(year.SIME, year.KAISI, year.KIMATU, year.KISHU);
  m.SetStno(values.StartSlotIndex);
  m.SetEdno(values.LastSlotIndex);
  return m;
}

TEST(KikanPeriodRule, AClickChoosesTheEndAndTakesClosingSlotsAlong) {
  struct Case {
    const char* name;
    TFiscalYear year;
    int clicked;
    int stno, edno;
  } cases[] = {
      {"first month", kAprilYear, 0, 0, 0},
      {"quarter end takes its closing", kAprilYear, 2, 0, 3},
      {"ninth month takes its closing", kAprilYear, 10, 0, 11},
      {"tenth month", kAprilYear, 12, 0, 12},
      {"twelfth month takes the year end", kAprilYear, 14, 0, 15},
      {"closing cell itself", kAprilYear, 3, 0, 3},
      {"year-end cell", kAprilYear, 15, 0, 15},
      {"start stays at the data start", kFromFourthMonth, 6, 4, 7},
      {"month after the data start", kFromFourthMonth, 9, 4, 9},
      {"last month of a six-month year", kSixMonths, 6, 0, 7},
      {"quarter end of a six-month year", kSixMonths, 2, 0, 3},
      {"last month of an eight-month year takes the year end", kEightMonths, 9, 0, 10},
      {"seventh month of an eight-month year", kEightMonths, 8, 0, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TKikanModel m = WizardSelector(c.year);
    // Examples in an April year: cell 2 (June, a quarter end) gives 0..3 with its closing cell,
    // and cell 14 (March) gives 0..15 with the year end. With data from the fourth month, Stno
    // stays at 4 whichever cell is clicked.
    m.Click(c.clicked);
    ApplyPeriodRule(m, DeriveFiscalYearValues(c.year).StartSlotIndex);
    EXPECT_EQ(m.Stno(), c.stno);
    EXPECT_EQ(m.Edno(), c.edno);
  }
}

TEST(KikanPeriodRule, KeyboardSelectionContinuesFromTheChosenEnd) {
  TKikanModel m = WizardSelector(kAprilYear);
  // After the rule the range is 0..11, yet a plain Right gives 12..12: the single-cell selector
  // continues from the chosen end, 11. Enter and the rule then widen it to 0..12.
  m.Click(10);
  ApplyPeriodRule(m, 0);
  m.ArrowRight(false);
  EXPECT_EQ(m.Stno(), 12);
  EXPECT_EQ(m.Edno(), 12);
  m.Enter();
  ApplyPeriodRule(m, 0);
  EXPECT_EQ(m.Stno(), 0);
  EXPECT_EQ(m.Edno(), 12);
}

// The command line names the last month by its calendar month.
TEST(KikanPeriodRule, CalendarMonthToCell) {
  // CellOfCalendarMonth counts the closing cells too: in an April year September is cell 6 and
  // March is cell 14, and month 13 gives -1.
  TKikanModel april = WizardSelector(kAprilYear);
  EXPECT_EQ(april.CellOfCalendarMonth(4), 0);
  EXPECT_EQ(april.CellOfCalendarMonth(9), 6);
  EXPECT_EQ(april.CellOfCalendarMonth(3), 14);
  EXPECT_EQ(april.CellOfCalendarMonth(13), -1);
  // September's cell 6 ends a quarter, so the rule takes its closing cell 7 along.
  april.Click(april.CellOfCalendarMonth(9));
  ApplyPeriodRule(april, 0);
  EXPECT_EQ(april.Edno(), 7);

  const TKikanModel six = WizardSelector(kSixMonths);
  // December lies outside a six-month year from April, so no cell holds it.
  EXPECT_EQ(six.CellOfCalendarMonth(12), -1);
  const TKikanModel late = WizardSelector(kFromFourthMonth);
  // May still has a cell before the data start, but that cell is disabled.
  EXPECT_FALSE(late.Cell(late.CellOfCalendarMonth(5)).Enabled);  // before the data start
}

}  // namespace
}  // namespace suirei::acc
