/*
 * Builds the total lines of a filled balance table. Each account row is first mapped to the
 * first-level total row that sums it. Then, for every slot from kFirstTotalSlot to kLastSlot, the
 * accounts are added or subtracted into those rows, the shared cascade forms the higher totals,
 * and composition ratios are taken against the section totals. The opening-balance column is
 * cascaded once afterwards. Budgets are summed only into profit-and-loss total rows, for slots
 * kFirstSlot to 15. The medical ranges come from the codes held in total rows 1 onward, so those
 * codes must be loaded before CalcGroupTotals runs.
 */
#include "acc/group_totals.h"

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "acc/account_codes.h"
#include "acc/total_cascade.h"

namespace suirei::acc {
namespace {

constexpr int kFirstTotalSlot = -31;

// A first-level range of the medical layout, formed from the loaded total lines.
struct TLoadedRange {
  std::string lower;
  std::string upper;
  int row;
};

// An empty GROUPM2 is skipped without moving the lower bound. For example, "1500" in row 1, an
// empty row 2 and "1900" in row 3 give ("1000","1500",1) and ("1500","1900",3).
std::vector<TLoadedRange> MedicalRanges(std::span<const TBALANCE> rows, const TCalcTables& tables) {
  std::vector<TLoadedRange> ranges;
  std::string previous = "1000";
  for (int row = 1; row <= tables.TotalLinesInUse; ++row) {
    const std::string& code = rows[row].KMKREC.GROUPM2;
    if (code.empty()) continue;
    ranges.push_back({previous, code, row});
    previous = code;
  }
  return ranges;
}

// Profit-and-loss total lines carry budgets: in the general layout the ranges from "3900" on,
// in the medical layout the lines after the one whose code ends the balance sheet.
bool IsProfitLossTotal(const TCalcTables& tables, int totalRow,
                       const std::vector<TLoadedRange>& medicalRanges) {
  // A total row that no range of the chosen layout names is not a profit-and-loss total, so it
  // receives no budget.
  if (!tables.Iryou) {
    for (const TCodeRange& range : GeneralCodeRanges())
      if (range.row == totalRow) return range.lower >= kBudgetRangeStart;
    return false;
  }
  for (const TLoadedRange& range : medicalRanges)
    if (range.row == totalRow) return range.lower >= kBudgetRangeStart;
  return false;
}

void AddSigned(Money& total, Money amount, bool add) {
  if (add)
    total += amount;
  else
    total -= amount;
}

// The group totals of one slot: first-level sums, then the cascade on ZAN[s] and HASSEI[s].
void GroupTotalsOfSlot(std::span<TBALANCE> rows, int highRow, const TCalcTables& tables,
                       bool corporation, const std::vector<int>& firstLevel, int balancingRow,
                       int slot) {
  // The opening balance does not depend on the slot, so it is cleared before every slot's pass;
  // without this it would be summed once per slot. ZAN and HASSEI are not cleared here.
  for (int row = 0; row <= tables.LastTotalRow; ++row) {
    if (tables.Iryou)
      rows[row].KAISIZAN = Money();
    else
      rows[row].KISYUZAN = Money();
  }
  for (int row = tables.FirstAccountRow; row <= highRow; ++row) {
    const int totalRow = firstLevel[row];
    if (totalRow == 0) continue;
    const TBALANCE& account = rows[row];
    TBALANCE& total = rows[totalRow];
    // The total takes the TAISHAKU of the last account summed into it. The account's own TAISHAKU
    // decides whether its amounts are added or subtracted.
    total.KMKREC.TAISHAKU = account.KMKREC.TAISHAKU;
    const bool add = AddsToSection(account.KMKREC.TAISHAKU);
    AddSigned(total.ZAN[slot], account.ZAN[slot], add);
    AddSigned(total.HASSEI[slot], account.HASSEI[slot], add);
    if (tables.Iryou)
      AddSigned(total.KAISIZAN, account.KAISIZAN, add);
    else
      AddSigned(total.KISYUZAN, account.KISYUZAN, add);
  }
  // The cascade runs separately on this slot's ZAN series and HASSEI series, and only after every
  // first-level sum is in place.
  for (const TRowAmounts::Accessor at : {&ZanAt, &HasseiAt})
    CascadePeriodSeries(TRowAmounts(rows, at, slot), tables.Iryou, corporation, balancingRow);
}

// The budget totals of one slot.
void BudgetTotalsOfSlot(std::span<TBALANCE> rows, int highRow, const TCalcTables& tables,
                        const std::vector<int>& firstLevel,
                        const std::vector<bool>& profitLossTotal, int slot) {
  for (int row = tables.FirstAccountRow; row <= highRow; ++row) {
    const int totalRow = firstLevel[row];
    // Budgets of accounts whose first-level row is not a profit-and-loss total are dropped, not
    // summed elsewhere.
    if (totalRow == 0 || !profitLossTotal[totalRow]) continue;
    AddSigned(rows[totalRow].YOSAN[slot], rows[row].YOSAN[slot],
              AddsToSection(rows[row].KMKREC.TAISHAKU));
  }
  const TRowAmounts T(rows, &YosanAt, slot);
  if (tables.Iryou)
    CascadeMedicalProfitLoss(T);
  else
    CascadeGeneralProfitLoss(T);
}

// The base row of a row's composition ratio, or 0 for none.
int RatioBase(const TBALANCE& row, const TCalcTables& tables) {
  // The general layout compares codes as strings strictly between the bounds, so "1000" and "1900"
  // themselves get no base. The medical layout parses the whole code as an integer with inclusive
  // bounds, and any trailing non-digit gives 0. For example, "1900" has no base in the general
  // layout but SisanGoukei in the medical one.
  const std::string& code = row.KMKREC.GROUPM2;
  const TTotalRowDirectory& d = tables.Rows;
  if (!tables.Iryou) {
    if (StrictlyBetween(code, "1000", "1900")) return d.SisanGoukei;
    if (StrictlyBetween(code, "2000", "3900")) return d.FusaiJunsisanGoukei;
    if (StrictlyBetween(code, "4000", "8400")) return d.JunUriage;
    return 0;
  }
  int number = 0;
  const auto [end, error] = std::from_chars(code.data(), code.data() + code.size(), number);
  if (error != std::errc() || end != code.data() + code.size()) return 0;
  if (number >= 1000 && number <= 1900) return d.SisanGoukei;
  if (number >= 2000 && number <= 3900) return d.FusaiJunsisanGoukei;
  if (number >= 4000 && number <= 9500) return d.JunUriage;
  return 0;
}

}  // namespace

std::vector<int> FirstLevelRows(std::span<const TBALANCE> rows, int highRow,
                                const TCalcTables& tables) {
  // The result is indexed by row from 0 to highRow. Rows below FirstAccountRow stay 0, and in the
  // medical layout the first range holding GROUPM1 wins, while an account in no range stays 0.
  std::vector<int> result(static_cast<std::size_t>(highRow) + 1, 0);
  const std::vector<TLoadedRange> medical =
      tables.Iryou ? MedicalRanges(rows, tables) : std::vector<TLoadedRange>{};
  for (int row = tables.FirstAccountRow; row <= highRow; ++row) {
    const TKMKREC& account = rows[row].KMKREC;
    if (!tables.Iryou) {
      result[row] = GeneralFirstLevelRow(account.GROUPM2);
      continue;
    }
    for (const TLoadedRange& range : medical) {
      if (StrictlyBetween(account.GROUPM1, range.lower, range.upper)) {
        result[row] = range.row;
        break;
      }
    }
  }
  return result;
}

int BalancingRow(std::span<const TBALANCE> rows, int highRow, const TCalcTables& tables) {
  for (int row = tables.FirstAccountRow; row <= highRow; ++row)
    if (rows[row].KMKREC.GROUPM2 == "3340") return row;
  return 0;
}

void CalcRatios(std::span<TBALANCE> rows, int highRow, const TCalcTables& tables, int slot) {
  for (int row = 0; row <= highRow; ++row) {
    const int base = RatioBase(rows[row], tables);
    if (base == 0) continue;
    // When RoundRatio yields no value, the slot's previous KOUSEIHI is kept. Total rows are
    // included because the loop starts at row 0.
    if (const std::optional<Money> ratio = RoundRatio(rows[row].ZAN[slot], rows[base].ZAN[slot]))
      rows[row].KOUSEIHI[slot] = *ratio;
  }
}

void CalcGroupTotals(std::span<TBALANCE> rows, int highRow, const TCalcTables& tables,
                     bool corporation) {
  const std::vector<int> firstLevel = FirstLevelRows(rows, highRow, tables);
  // The medical layout uses no balancing row, so the cascade receives 0.
  const int balancingRow = tables.Iryou ? 0 : BalancingRow(rows, highRow, tables);
  for (int slot = kFirstTotalSlot; slot <= kLastSlot; ++slot) {
    GroupTotalsOfSlot(rows, highRow, tables, corporation, firstLevel, balancingRow, slot);
    // Ratios are taken right after their slot's totals, so the base rows they divide by already
    // hold that slot's cascaded sums.
    CalcRatios(rows, highRow, tables, slot);
  }

  // The opening balances are cascaded in one pass after all slots, since that column has no slot
  // index.
  if (tables.Iryou)
    CascadeMedicalBalanceSheet(TRowAmounts(rows, &KaisizanOf, 0));
  else
    CascadeGeneralBalanceSheet(TRowAmounts(rows, &KisyuzanOf, 0), corporation, balancingRow);

  const std::vector<TLoadedRange> medical =
      tables.Iryou ? MedicalRanges(rows, tables) : std::vector<TLoadedRange>{};
  // The flags are indexed by total row up to LastTotalRow and worked out once, so the range search
  // is not repeated for each slot and account.
  std::vector<bool> profitLossTotal(static_cast<std::size_t>(tables.LastTotalRow) + 1, false);
  for (int row = 1; row <= tables.LastTotalRow; ++row)
    profitLossTotal[row] = IsProfitLossTotal(tables, row, medical);
  // The budget loop stops at slot 15, while the totals loop above runs to kLastSlot.
  for (int slot = kFirstSlot; slot <= 15; ++slot)
    BudgetTotalsOfSlot(rows, highRow, tables, firstLevel, profitLossTotal, slot);
}

}  // namespace suirei::acc
