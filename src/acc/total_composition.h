#pragma once
// Which accounts a total line is made of once the cascade has run, and with which sign: every
// account is summed into its first-level line (contra accounts subtracted), and the cascade
// forms each further line from first-level lines by adding and subtracting them. Both steps are
// linear, so each total line is a sum over accounts of their balance times a whole factor.

#include <span>
#include <vector>

#include "acc/balance_table.h"
#include "acc/calc_tables.h"

namespace suirei::acc {

// One account of a total line.
struct TTotalLinePart {
  int row;            // the account's row in the balance table
  bool contra;        // subtracted from its first-level line (TAISHAKU 2 or 4)
  int cascadeFactor;  // how its first-level line enters the total line: 1, -1, ...

  int Factor() const { return contra ? -cascadeFactor : cascadeFactor; }
};

class TTotalLineComposition {
 public:
  // `rows` as the period computation left them: only their codes and sides are read, so the
  // composition stays true for later computations of the same data set. `corporation`:
  // DATATYPE 1.
  TTotalLineComposition(std::span<const TBALANCE> rows, int highRow, const TCalcTables& tables,
                        bool corporation);

  // The accounts of total line `line` (1 to LastTotalRow) whose factor is not 0, in row order.
  std::vector<TTotalLinePart> PartsOf(int line) const;

 private:
  std::vector<int> firstLevel_;                  // by account row: its first-level line, or 0
  std::vector<bool> contra_;                     // by account row
  std::vector<std::vector<int>> cascadeFactor_;  // [line][first-level line]
  int firstAccountRow_;
};

}  // namespace suirei::acc
