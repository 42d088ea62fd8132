#include "acc/kikan_period_rule.h"

#include "acc/kikan_model.h"
#include "acc/period_slots.h"

namespace suirei::acc {

void ApplyPeriodRule(TKikanModel& kikan, int startSlotIndex) {
  // With single-cell selection the click chooses the end; the start cannot move.
  if (!kikan.KikanMove()) kikan.SetStno(startSlotIndex);
  const int end = kikan.Edno();
  if (kikan.LastNo() == end + 1) {
    kikan.SetEdno(kSlotCount - 1);  // limited to the year-end closing cell
  } else if (end + 1 >= 0 && end + 1 < kSlotCount && SlotIsClosing[end + 1] == 1) {
    kikan.SetEdno(end + 1);
  }
}

}  // namespace suirei::acc
