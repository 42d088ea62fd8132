/*
 * Answers group-code lookups against a fixed table of the general layout's first-level ranges.
 * GeneralFirstLevelRow scans that table in order and returns the row of the first range whose
 * exclusive bounds hold the code. StatementSide splits codes at kProfitLossStart. Every comparison
 * is a byte-string comparison of string_views.
 */
#include "acc/account_codes.h"

#include <array>

namespace suirei::acc {
namespace {

// Rows 22 and 35 are formula lines only and have no range; line 46 sits between 32 and 33 and
// line 36 after 34, as the statement lists them.
constexpr std::array<TCodeRange, 44> kGeneralRanges{{
    {1, "1000", "1120"},  {2, "1120", "1180"},  {3, "1180", "1280"},  {4, "1280", "1380"},
    {5, "1380", "1390"},  {6, "1390", "1580"},  {7, "1580", "1680"},  {8, "1680", "1780"},
    {9, "1780", "1790"},  {10, "1790", "1880"}, {11, "1880", "1900"}, {12, "1900", "2180"},
    {13, "2180", "2280"}, {14, "2280", "2380"}, {15, "2380", "2800"}, {16, "2800", "3180"},
    {17, "3180", "3210"}, {18, "3210", "3270"}, {19, "3270", "3280"}, {20, "3280", "3310"},
    {21, "3310", "3330"}, {23, "3380", "3480"}, {24, "3480", "3580"}, {25, "3580", "3680"},
    {26, "3680", "3800"}, {27, "3800", "3900"}, {28, "3900", "4800"}, {29, "4800", "5250"},
    {30, "5250", "5400"}, {31, "5400", "5580"}, {32, "5580", "5680"}, {46, "5680", "5688"},
    {33, "5688", "5780"}, {34, "5780", "5830"}, {36, "5800", "5900"}, {37, "5900", "6180"},
    {38, "6180", "6200"}, {39, "6200", "7180"}, {40, "7180", "7280"}, {41, "7280", "7300"},
    {42, "7300", "8180"}, {43, "8180", "8280"}, {44, "8280", "8290"}, {45, "8290", "8400"},
}};

}  // namespace

std::span<const TCodeRange> GeneralCodeRanges() { return kGeneralRanges; }

int GeneralFirstLevelRow(std::string_view groupCode) {
  // A code that equals a shared bound fits neither neighbour: "3210" is the upper bound of row 17
  // and the lower bound of row 18, so it falls through to 0.
  for (const TCodeRange& range : kGeneralRanges)
    if (StrictlyBetween(groupCode, range.lower, range.upper)) return range.row;
  return 0;
}

std::string_view StatementSide(std::string_view groupCode) {
  // Byte order decides: "3999" gives "B", while "4000" and "4100" give "P". An empty code sorts
  // before "4000" and gives "B".
  return groupCode < kProfitLossStart ? "B" : "P";
}

}  // namespace suirei::acc
