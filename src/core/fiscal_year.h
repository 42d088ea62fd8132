#pragma once
// The fiscal year of a data set, as its company settings hold it, and the starts of the two
// years before it.

#include "core/dates.h"

namespace suirei {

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

// First day of the previous fiscal year: zKISHU, or 12 months before KISHU when unset.
Date PriorYearStart(const TFiscalYear& year);
// First day of the year before that: zzKISHU, or 12 months before PriorYearStart when unset.
Date SecondPriorYearStart(const TFiscalYear& year);

}  // namespace suirei
