#pragma once
// The fiscal year of the open data set, as the period functions take it.

#include "acc/fiscal_year.h"
#include "db/acc_info.h"

namespace suirei::db {

inline acc::TFiscalYear FiscalYearOf(const TAccInfo& info) {
  acc::TFiscalYear year;
  year.KISHU = info.KISHU;
  year.KIMATU = info.KIMATU;
  year.SIME = info.SIME;
  year.KAISINO = info.KAISINO < 1 ? 1 : info.KAISINO;
  year.KAISI = info.KAISI;
  year.zKISHU = info.zKISHU;
  year.zzKISHU = info.zzKISHU;
  return year;
}

// StartSlotIndex, LastSlotIndex, DataStartMonths and YearMonths of the open data set.
inline acc::TFiscalYearValues FiscalYearValuesOf(const TAccInfo& info) {
  return acc::DeriveFiscalYearValues(FiscalYearOf(info));
}

}  // namespace suirei::db
