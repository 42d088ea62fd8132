#pragma once
// The account code system: how four-digit group codes place an account on the balance sheet or
// the profit-and-loss statement, which total line sums it first, and how its debit/credit class
// turns debit and credit into its own balance and into its section's total. Codes are texts and
// compare as byte strings, never as numbers ("1180" lies between "1120" and "1280").

#include <span>
#include <string_view>

namespace suirei::acc {

// One first-level range of the general layout: accounts whose group code lies strictly between
// the bounds are summed directly into the total line at `row` (its ARRAYNUM).
struct TCodeRange {
  int row;
  std::string_view lower;
  std::string_view upper;
};

// The ranges in the order they are tested: the first that matches wins, so "5810" goes to line
// 34 and "5830" to line 36 although line 36's range starts at "5800".
std::span<const TCodeRange> GeneralCodeRanges();

// The total line that sums an account with this group code first in the general layout; 0 when
// no range holds it (a bound itself, "3330" to "3380", "8400" and above).
int GeneralFirstLevelRow(std::string_view groupCode);

// Group codes from this one on belong to the profit-and-loss statement.
inline constexpr std::string_view kProfitLossStart = "4000";
// Lower bound of the profit-and-loss ranges that carry budgets.
inline constexpr std::string_view kBudgetRangeStart = "3900";

// "B" below "4000", "P" from there.
std::string_view StatementSide(std::string_view groupCode);

// TAISHAKU 1 and 4: the own balance is debit minus credit; 2 and 3 credit minus debit.
inline bool DebitBalance(int taishaku) { return taishaku == 1 || taishaku == 4; }
// TAISHAKU 1 and 3 add to their section's total, 2 and 4 (contra accounts) subtract.
inline bool AddsToSection(int taishaku) { return taishaku == 1 || taishaku == 3; }

// True when `code` lies strictly between the bounds, as byte strings.
inline bool StrictlyBetween(std::string_view code, std::string_view lower, std::string_view upper) {
  return lower < code && code < upper;
}

}  // namespace suirei::acc
