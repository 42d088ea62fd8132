#pragma once
// The rule the wizard applies after every selection on its period selector, and the command line
// after choosing the last month: the range starts at the data start, and a chosen month that
// ends a quarter or the year brings its closing slot along.

namespace suirei::acc {

class TKikanModel;

// `startSlotIndex` is the slot index of the data-start month (TFiscalYearValues).
void ApplyPeriodRule(TKikanModel& kikan, int startSlotIndex);

}  // namespace suirei::acc
