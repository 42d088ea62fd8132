#pragma once
// The 16 period slots of a fiscal year: its twelve months with a closing slot after every
// third month. The database numbers them 1 to 16 (slot number), the balance columns, the
// period selector and the loader 0 to 15 (slot index).

#include <array>

#include "core/dates.h"

namespace suirei::acc {

inline constexpr int kSlotCount = 16;

// Fiscal month (1 to 12) whose end date describes the slot at each slot index.
inline constexpr std::array<int, kSlotCount> SlotMonth{1, 2, 3, 3, 4, 5, 6, 6,
                                                       7, 8, 9, 9, 10, 11, 12, 12};
// 1 for the closing slots after months 3, 6, 9 and 12.
inline constexpr std::array<int, kSlotCount> SlotIsClosing{0, 0, 0, 1, 0, 0, 0, 1,
                                                           0, 0, 0, 1, 0, 0, 0, 1};

// Slot number (1 to 15) of the fiscal month index (0 = first month); -1 outside 0 to 11.
int MonthIndexToSlot(int monthIndex);

// Slot index of the fiscal month (1 to 12); 0 outside that range.
int MonthToSlotIndex(int month);

// Slot index that follows the slot of the last month, the last month being the earlier of the
// two ends seen from `start`: 15 (the year-end closing) for a twelve-month year, 7 for six
// months. With `quarter` a last month that ends a quarter names its closing slot instead, and
// equal ends give 16. -1 when the last month lies outside the twelve.
int LastSlotOfMonths(int closingDay, bool quarter, const Date& start, const Date& end1,
                     const Date& end2);

// For a fiscal year of e = MonthsBetween(later, earlier) months, the first slot number that
// year did not use (16 for a full year); -1 for e outside 0 to 12. The month counts fall into
// the bands 0-2, 3-6, 7-9 and 10-12, so three months already skip the first closing slot.
int SlotCountOfMonths(int closingDay, const Date& later, const Date& earlier);

}  // namespace suirei::acc
