#pragma once
// Currency amounts: a signed 64-bit count of 1/10,000 yen, exactly what a Firebird
// NUMERIC(16,4) column holds. Nothing here rounds implicitly and there is no floating point:
// every change of precision is a named call, and arithmetic that would overflow throws instead
// of wrapping, since a wrapped balance would be a plausible-looking wrong figure.

#include <compare>
#include <cstdint>
#include <stdexcept>

namespace suirei {

class Money {
 public:
  static constexpr std::int64_t kUnitsPerYen = 10'000;

  constexpr Money() = default;

  // From the stored count of 1/10,000 yen.
  static constexpr Money FromRaw(std::int64_t raw) { return Money(raw); }

  // From whole yen; throws std::overflow_error beyond the range.
  static Money FromYen(std::int64_t yen) {
    std::int64_t raw;
    if (__builtin_mul_overflow(yen, kUnitsPerYen, &raw))
      throw std::overflow_error("money: yen amount out of range");
    return Money(raw);
  }

  constexpr std::int64_t Raw() const { return raw_; }

  // Whole yen, the fraction cut off toward zero (-1.5 yen gives -1), as statement amounts are.
  constexpr std::int64_t TruncateToYen() const { return raw_ / kUnitsPerYen; }

  friend Money operator+(Money a, Money b) {
    std::int64_t raw;
    if (__builtin_add_overflow(a.raw_, b.raw_, &raw))
      throw std::overflow_error("money: sum out of range");
    return Money(raw);
  }
  friend Money operator-(Money a, Money b) {
    std::int64_t raw;
    if (__builtin_sub_overflow(a.raw_, b.raw_, &raw))
      throw std::overflow_error("money: difference out of range");
    return Money(raw);
  }
  Money operator-() const { return Money() - *this; }
  Money& operator+=(Money other) { return *this = *this + other; }
  Money& operator-=(Money other) { return *this = *this - other; }

  friend constexpr auto operator<=>(Money, Money) = default;

 private:
  constexpr explicit Money(std::int64_t raw) : raw_(raw) {}

  std::int64_t raw_ = 0;
};

}  // namespace suirei
