// The money type: exact, truncation toward zero, and no silent wrap-around.

#include "core/money.h"

#include <gtest/gtest.h>

#include <limits>

namespace suirei {
namespace {

// The cases show 10'000 raw units per yen. Truncation goes toward zero: -15'000 and -19'999 give
// -1, not -2.
TEST(MoneyTest, TruncateToYenCutsTowardZero) {
  struct Case {
    std::int64_t raw;
    std::int64_t yen;
  };
  const Case cases[] = {{0, 0},           {9'999, 0},   {-9'999, 0},   {10'000, 1},
                        {15'000, 1},      {-15'000, -1}, {-10'000, -1}, {-19'999, -1},
                        {123'456'789'012'345, 12'345'678'901}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    EXPECT_EQ(Money::FromRaw(c.raw).TruncateToYen(), c.yen);
  }
}

TEST(MoneyTest, ArithmeticIsExactAndRefusesToOverflow) {
  EXPECT_EQ((Money::FromRaw(1) + Money::FromRaw(2)).Raw(), 3);
  EXPECT_EQ((Money::FromRaw(1) - Money::FromRaw(2)).Raw(), -1);
  EXPECT_EQ(Money::FromYen(-12).Raw(), -120'000);
  EXPECT_LT(Money::FromRaw(-1), Money());

  // The extreme values, one step from overflow in each direction.
  const auto max = Money::FromRaw(std::numeric_limits<std::int64_t>::max());
  const auto min = Money::FromRaw(std::numeric_limits<std::int64_t>::min());
  EXPECT_THROW(max + Money::FromRaw(1), std::overflow_error);
  EXPECT_THROW(min - Money::FromRaw(1), std::overflow_error);
  // Negating the minimum overflows, since its magnitude is one more than the maximum.
  EXPECT_THROW(-min, std::overflow_error);
  // One yen past max / 10'000 no longer fits once multiplied by 10'000.
  EXPECT_THROW(Money::FromYen(std::numeric_limits<std::int64_t>::max() / 10'000 + 1),
               std::overflow_error);
  Money sum = max;
  EXPECT_THROW(sum += Money::FromRaw(1), std::overflow_error);
  // A refused += leaves its left side as it was.
  EXPECT_EQ(sum, max);  // unchanged after the refused addition
}

}  // namespace
}  // namespace suirei
