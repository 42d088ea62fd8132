#include "link/zaimu_data_load.h"

#include <utility>

#include "acc/calc_request.h"
#include "acc/period_balance.h"
#include "acc/period_slots.h"
#include "db/module/data_module.h"

namespace suirei::link {

void TZaimuDataLoad::LoadBalances() {
  // Choosing the closing position of a short fiscal year means the year's final closing slot;
  // its months are those up to the slot before it.
  const bool shortYearClosing = ClosingPosition != 15 && ClosingPosition == LastSlot;
  MonthCount = acc::SlotMonth.at(static_cast<std::size_t>(shortYearClosing ? LastSlot - 1 : LastSlot));
  if (shortYearClosing) LastSlot = 15;

  acc::TCalcRequest request;
  request.Code = GroupCode;
  request.BumonCode = BumonCode;
  request.Tax = TaxExcluded;
  request.Sentaku = static_cast<acc::TSentaku>(Sentaku);
  request.Grouping = static_cast<acc::TGrouping>(Grouping);
  request.Haibun = Haibun;
  request.Jigyou = JigyouMask;
  request.ReportSelector = 1;
  acc::TBalanceTables tables;
  const bool complete = acc::CalcPeriodBalance(dm_, tables, request);
  Balances = std::move(tables.rows);
  Sort = std::move(tables.sort);
  TableSize = static_cast<int>(Balances.size());
  if (!complete) throw ELoadBalancesError("科目の集計処理に失敗しました。");
}

}  // namespace suirei::link
