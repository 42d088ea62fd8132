/*
 * Fills in an unset previous fiscal-year start by stepping back twelve months, and chains the
 * second-prior start from the first.
 */
#include "core/fiscal_year.h"

namespace suirei {

Date PriorYearStart(const TFiscalYear& year) {
  return IsZeroDate(year.zKISHU) ? AddMonthsClamped(-12, year.KISHU) : year.zKISHU;
}

Date SecondPriorYearStart(const TFiscalYear& year) {
  return IsZeroDate(year.zzKISHU) ? AddMonthsClamped(-12, PriorYearStart(year)) : year.zzKISHU;
}

}  // namespace suirei
