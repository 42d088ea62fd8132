#pragma once
// The balances of one generation: the calculation conditions (period slots, tax basis) and the
// two tables of one period computation, from which the statement maker reads everything.
#include <stdexcept>
#include <string>
#include <vector>
#include "acc/balance_table.h"

namespace suirei::db {
class TDM;
}

namespace suirei::link {

// The period computation did not complete (it has reported the database error to the user).
class ELoadBalancesError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TZaimuDataLoad {
 public:
  explicit TZaimuDataLoad(db::TDM& dm) : dm_(dm) {}
  virtual ~TZaimuDataLoad() = default;
  TZaimuDataLoad(const TZaimuDataLoad&) = delete;
  TZaimuDataLoad& operator=(const TZaimuDataLoad&) = delete;

  std::string GroupCode;    // facility or group code: empty in this system
  std::string BumonCode;    // department code: empty in this system
  int FirstSlot = 0;        // slot index 0 to 15 of the period start
  int LastSlot = 0;         // slot index of the period end; may be raised to 15
  int ClosingPosition = 15;  // selector position of the fiscal year's closing slot
  int Sentaku = 0;
  int TaxExcluded = 0;      // 1 tax-excluded, 0 tax-included
  int Grouping = 0;
  int Haibun = 0;
  int JigyouMask = 0;       // 16 for medical corporations
  int SingleRun = 1;
  int MonthCount = 0;       // fiscal months up to the last slot (computed)
  int TableSize = 0;        // rows of both tables (computed: the layout's, or more for books
                            // with more accounts)
  std::vector<acc::TQSORT> Sort;
  std::vector<acc::TBALANCE> Balances;

  // Runs the period computation once, into tables as long as the books need. Throws
  // ELoadBalancesError when the computation reports an error; other failures propagate.
  void LoadBalances();

 protected:
  db::TDM& dm_;
};

}  // namespace suirei::link
