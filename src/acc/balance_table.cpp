/*
 * Resets the caller's tables before a period computation: each row up to highRow becomes a default
 * TBALANCE, and each sort entry gets the hidden key and points at its own row.
 */
#include "acc/balance_table.h"

#include <stdexcept>

namespace suirei::acc {

void ClearBalanceRows(std::span<TBALANCE> rows, int highRow, std::span<TQSORT> sort) {
  // A negative highRow clears nothing.
  if (highRow < 0) return;
  const auto count = static_cast<std::size_t>(highRow) + 1;
  // Both sizes are checked before any write, so a short table is left untouched.
  if (rows.size() < count || sort.size() < count)
    throw std::out_of_range("ClearBalanceRows: highest row " + std::to_string(highRow) +
                            " beyond the tables");
  for (std::size_t i = 0; i < count; ++i) {
    rows[i] = TBALANCE{};
    sort[i] = TQSORT{std::string(kHiddenSortKey), static_cast<std::int32_t>(i)};
  }
}

}  // namespace suirei::acc
