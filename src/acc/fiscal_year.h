#pragma once
// The period values derived from a data set's fiscal year when the data set is opened: where
// the period selector starts and ends, and how many months lie before the data start and in the
// whole year.

#include "core/fiscal_year.h"
#include "db/module/acc_info.h"

namespace suirei::acc {

struct TFiscalYearValues {
  int StartSlotIndex = 0;   // slot index of the data-start month
  int LastSlotIndex = 0;    // slot index after the last month's slot: 15 for twelve months
  int DataStartMonths = 0;  // months from the year start to the data start
  int YearMonths = 0;       // months from the year start to the year end: 11 for twelve months
};

TFiscalYearValues DeriveFiscalYearValues(const TFiscalYear& year);

// StartSlotIndex, LastSlotIndex, DataStartMonths and YearMonths of the open data set.
TFiscalYearValues FiscalYearValuesOf(const db::TAccInfo& info);

}  // namespace suirei::acc
