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

  // part / base as a percentage rounded half away from zero to one decimal place, in this
  // scale: 12.34 % gives 12.3 % (raw 123,000), 123.45 % gives 123.5 % (raw 1,235,000). Exact
  // integer arithmetic, so a ratio that lies exactly half-way is never tipped either way by
  // binary floating point. Ratios beyond the range of the type saturate at its ends, where
  // every caller's plausibility bound rejects them. Throws std::domain_error for a zero base.
  static Money RoundRatio(Money part, Money base) {
    if (base.raw_ == 0) throw std::domain_error("money: ratio to a zero base");
    __extension__ typedef __int128 Wide;
    const bool negative = (part.raw_ < 0) != (base.raw_ < 0);
    const Wide num = part.raw_ < 0 ? -Wide(part.raw_) : Wide(part.raw_);
    const Wide den = base.raw_ < 0 ? -Wide(base.raw_) : Wide(base.raw_);
    // Tenths of a percent are thousandths of the ratio: round(num * 1000 / den), half up.
    Wide tenths = (num * 2000 + den) / (den * 2);
    constexpr Wide kLimit = INT64_MAX / 1000;
    if (tenths > kLimit) tenths = kLimit;
    const auto raw = static_cast<std::int64_t>(tenths) * 1000;
    return Money(negative ? -raw : raw);
  }

  friend constexpr auto operator<=>(Money, Money) = default;

 private:
  constexpr explicit Money(std::int64_t raw) : raw_(raw) {}

  std::int64_t raw_ = 0;
};

}  // namespace suirei
