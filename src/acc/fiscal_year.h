#pragma once
// The fiscal year of the open data set and the period values derived from it when the data set
// is opened: where the period selector starts and ends, and how many months lie before the data
// start and in the whole year.

#include "core/dates.h"

namespace suirei::acc {

// The fiscal-year columns of the company settings, named as the columns are.
struct TFiscalYear {
  Date KISHU = kZeroDate;    // first day of the fiscal year
  Date KIMATU = kZeroDate;   // last day
  int SIME = 0;              // closing day: 1 to 28, 99 for month end
  int KAISINO = 1;           // fiscal month (1 to 12) in which the company's data starts
  Date KAISI = kZeroDate;    // start date of the data
  Date zKISHU = kZeroDate;   // first day of the previous fiscal year; the zero date when unset
  Date zzKISHU = kZeroDate;  // first day of the year before that; the zero date when unset
};

struct TFiscalYearValues {
  int StartSlotIndex = 0;   // slot index of the data-start month
  int LastSlotIndex = 0;    // slot index after the last month's slot: 15 for twelve months
  int DataStartMonths = 0;  // months from the year start to the data start
  int YearMonths = 0;       // months from the year start to the year end: 11 for twelve months
};

TFiscalYearValues DeriveFiscalYearValues(const TFiscalYear& year);

// First day of the previous fiscal year: zKISHU, or 12 months before KISHU when unset.
Date PriorYearStart(const TFiscalYear& year);
// First day of the year before that: zzKISHU, or 12 months before PriorYearStart when unset.
Date SecondPriorYearStart(const TFiscalYear& year);

}  // namespace suirei::acc
