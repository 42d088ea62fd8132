/*
 * Turns the fiscal-year record into the period selector's slot indexes, and into month counts
 * measured between closing dates for the closing day SIME.
 */
#include "acc/fiscal_year.h"

#include "acc/closing_dates.h"
#include "acc/period_slots.h"
#include "db/module/acc_fiscal_year.h"

namespace suirei::acc {

TFiscalYearValues DeriveFiscalYearValues(const TFiscalYear& year) {
  TFiscalYearValues values;
  values.StartSlotIndex = MonthToSlotIndex(year.KAISINO);
  values.LastSlotIndex = LastSlotOfMonths(year.SIME, false, year.KISHU, year.KIMATU, year.KIMATU);
  // A data start in the same closing period as the year start gives 0.
  values.DataStartMonths = MonthsBetween(year.SIME, year.KAISI, year.KISHU);
  values.YearMonths = MonthsBetween(year.SIME, year.KIMATU, year.KISHU);
  return values;
}

TFiscalYearValues FiscalYearValuesOf(const db::TAccInfo& info) {
  return DeriveFiscalYearValues(db::FiscalYearOf(info));
}

}  // namespace suirei::acc
