#pragma once
// The fiscal year of the open data set, as the period functions take it.

#include "core/fiscal_year.h"
#include "db/module/acc_info.h"

namespace suirei::db {

inline TFiscalYear FiscalYearOf(const TAccInfo& info) {
  TFiscalYear year;
  year.KISHU = info.KISHU;
  year.KIMATU = info.KIMATU;
  year.SIME = info.SIME;
  year.KAISINO = info.KAISINO < 1 ? 1 : info.KAISINO;
  year.KAISI = info.KAISI;
  year.zKISHU = info.zKISHU;
  year.zzKISHU = info.zzKISHU;
  return year;
}

}  // namespace suirei::db
