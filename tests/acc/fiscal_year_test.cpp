/*
 * Tests how a TFiscalYear, given as start, end, closing day, data-start month and data-start date,
 * derives slot indexes and month counts, and how prior-year starts are found.
 */
#include "acc/fiscal_year.h"

#include <gtest/gtest.h>

#include "acc_test_dates.h"

namespace suirei::acc {
namespace {

// YearMonths counts the months after the first one, giving 11 for April to March and 5 for six
// months. LastSlotIndex stays 15 in every case shown.
TEST(FiscalYear, DerivedValues) {
  struct Case {
    const char* name;
    TFiscalYear year;
    TFiscalYearValues expected;
  } cases[] = {
      {"twelve months from April",
       {Ymd(2020, 4, 1), Ymd(2021, 3, 31), 99, 1, Ymd(2020, 4, 1)},
       {0, 15, 0, 11}},
      {"six months",
       {Ymd(2020, 4, 1), Ymd(2020, 9, 30), 99, 1, Ymd(2020, 4, 1)},
       {0, 7, 0, 5}},
      {"data from the fifth month",
       {Ymd(2020, 4, 1), Ymd(2021, 3, 31), 99, 5, Ymd(2020, 8, 1)},
       {5, 15, 4, 11}},
      {"closing day 20, data from the 25th",
       {Ymd(2020, 3, 21), Ymd(2021, 3, 20), 20, 4, Ymd(2020, 6, 25)},
       {4, 15, 3, 11}},
      {"calendar year, data from October",
       {Ymd(2021, 1, 1), Ymd(2021, 12, 31), 99, 10, Ymd(2021, 10, 1)},
       {12, 15, 9, 11}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TFiscalYearValues v = DeriveFiscalYearValues(c.year);
    EXPECT_EQ(v.StartSlotIndex, c.expected.StartSlotIndex);
    EXPECT_EQ(v.LastSlotIndex, c.expected.LastSlotIndex);
    EXPECT_EQ(v.DataStartMonths, c.expected.DataStartMonths);
    EXPECT_EQ(v.YearMonths, c.expected.YearMonths);
  }
}

// With zKISHU unset, the prior start falls back to twelve months before KISHU. Once zKISHU is set
// it takes over, and the second prior start is twelve months before it unless zzKISHU is set.
TEST(FiscalYear, PriorYearStartsDefaultToTwelveMonthsBack) {
  TFiscalYear year;
  year.KISHU = Ymd(2020, 4, 1);
  EXPECT_EQ(Iso(PriorYearStart(year)), "2019-04-01");
  EXPECT_EQ(Iso(SecondPriorYearStart(year)), "2018-04-01");

  year.zKISHU = Ymd(2019, 10, 1);  // a six-month year before
  EXPECT_EQ(Iso(PriorYearStart(year)), "2019-10-01");
  EXPECT_EQ(Iso(SecondPriorYearStart(year)), "2018-10-01");
  year.zzKISHU = Ymd(2018, 4, 1);
  EXPECT_EQ(Iso(SecondPriorYearStart(year)), "2018-04-01");
}

}  // namespace
}  // namespace suirei::acc
