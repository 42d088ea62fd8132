#include "acc/total_composition.h"

#include "acc/account_codes.h"
#include "acc/group_totals.h"
#include "acc/total_cascade.h"

namespace suirei::acc {
namespace {

// The cascade's factor of first-level line j in every line: run it, as the computation runs it on
// a slot's balances, on a table that holds 1 in line j and 0 elsewhere. The balancing row of a
// corporation is given a row of its own past the total lines; the cascade writes it before it
// reads it.
std::vector<std::vector<int>> CascadeFactors(const TCalcTables& tables, bool corporation) {
  const int lines = tables.LastTotalRow;
  const int balancingRow = lines + 1;
  std::vector<TBALANCE> probe(static_cast<std::size_t>(balancingRow) + 1);
  const TRowAmounts T(probe, &ZanAt, 0);
  std::vector<std::vector<int>> factors(static_cast<std::size_t>(lines) + 1,
                                        std::vector<int>(static_cast<std::size_t>(lines) + 1, 0));
  for (int j = 1; j <= lines; ++j) {
    for (int row = 0; row <= balancingRow; ++row) T(row) = Money();
    T(j) = Money::FromYen(1);
    CascadePeriodSeries(T, tables.Iryou, corporation, balancingRow);
    for (int line = 1; line <= lines; ++line)
      factors[static_cast<std::size_t>(line)][static_cast<std::size_t>(j)] =
          static_cast<int>(T(line).TruncateToYen());
  }
  return factors;
}

}  // namespace

TTotalLineComposition::TTotalLineComposition(std::span<const TBALANCE> rows, int highRow,
                                             const TCalcTables& tables, bool corporation)
    : firstLevel_(FirstLevelRows(rows, highRow, tables)),
      contra_(firstLevel_.size(), false),
      cascadeFactor_(CascadeFactors(tables, corporation)),
      firstAccountRow_(tables.FirstAccountRow) {
  for (int row = firstAccountRow_; static_cast<std::size_t>(row) < contra_.size(); ++row)
    contra_[static_cast<std::size_t>(row)] =
        !AddsToSection(rows[static_cast<std::size_t>(row)].KMKREC.TAISHAKU);
}

std::vector<TTotalLinePart> TTotalLineComposition::PartsOf(int line) const {
  std::vector<TTotalLinePart> parts;
  if (line < 1 || static_cast<std::size_t>(line) >= cascadeFactor_.size()) return parts;
  const std::vector<int>& factors = cascadeFactor_[static_cast<std::size_t>(line)];
  for (int row = firstAccountRow_; static_cast<std::size_t>(row) < firstLevel_.size(); ++row) {
    const int first = firstLevel_[static_cast<std::size_t>(row)];
    if (first == 0) continue;
    const int factor = factors[static_cast<std::size_t>(first)];
    if (factor == 0) continue;
    parts.push_back({row, contra_[static_cast<std::size_t>(row)], factor});
  }
  return parts;
}

}  // namespace suirei::acc
