#pragma once
// Finding the balance row (and auxiliary entry) that a prior-year, budget or expense-class
// result belongs to. The rows are indexed once, so each result costs one lookup.

#include <string>
#include <unordered_map>

#include "acc/balance_table.h"

namespace suirei::acc {

struct TCalcRun;

class TRowFinder {
 public:
  explicit TRowFinder(const TCalcRun& run);

  // The first account row with the account code; 0 (the spare row) when there is none.
  int ByKcode(const std::string& kcode) const;
  // The row a result belongs to: by account code in the standard grouping, by group and
  // sub-number in the alternative groupings; 0 when there is none.
  int Find(const std::string& kcode, const std::string& kgroup, int subrec) const;

  // The auxiliary entry of `row` with the code (blanks at the end ignored); nullptr for none.
  static THOJOUTIWAKE* FindEntry(TBALANCE& row, const std::string& hcode);

 private:
  static std::string GroupKey(const std::string& kgroup, int subrec);

  bool standard_;
  std::unordered_map<std::string, int> byKcode_;
  std::unordered_map<std::string, int> byGroup_;
};

}  // namespace suirei::acc
