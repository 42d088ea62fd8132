#include "acc/fiscal_year.h"

#include "acc/closing_dates.h"
#include "acc/period_slots.h"

namespace suirei::acc {

TFiscalYearValues DeriveFiscalYearValues(const TFiscalYear& year) {
  TFiscalYearValues values;
  values.StartSlotIndex = MonthToSlotIndex(year.KAISINO);
  values.LastSlotIndex = LastSlotOfMonths(year.SIME, false, year.KISHU, year.KIMATU, year.KIMATU);
  values.DataStartMonths = MonthsBetween(year.SIME, year.KAISI, year.KISHU);
  values.YearMonths = MonthsBetween(year.SIME, year.KIMATU, year.KISHU);
  return values;
}

Date PriorYearStart(const TFiscalYear& year) {
  return IsZeroDate(year.zKISHU) ? AddMonthsClamped(-12, year.KISHU) : year.zKISHU;
}

Date SecondPriorYearStart(const TFiscalYear& year) {
  return IsZeroDate(year.zzKISHU) ? AddMonthsClamped(-12, PriorYearStart(year)) : year.zzKISHU;
}

}  // namespace suirei::acc
