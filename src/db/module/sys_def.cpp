/*
 * Converts switch sets to and from an integer column, switch n in bit n-1 both ways, so
 * FromColumn(ToColumn()) restores every switch.
 */
#include "db/module/sys_def.h"

namespace suirei::db {

TBitSwitches TBitSwitches::FromColumn(int value) {
  TBitSwitches switches;
  // The cast to unsigned lets bit 32 of a negative column shift down as a plain bit.
  const auto bits = static_cast<std::uint32_t>(value);
  for (int n = 1; n <= 32; ++n) switches.Set(n, (bits >> (n - 1)) & 1U);
  return switches;
}

int TBitSwitches::ToColumn() const {
  std::uint32_t bits = 0;
  for (int n = 1; n <= 32; ++n)
    if (Get(n)) bits |= 1U << (n - 1);
  return static_cast<int>(bits);
}

}  // namespace suirei::db
