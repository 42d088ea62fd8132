#pragma once
// The fiscal years the period selector's tests show: a twelve-month year from April, a
// six-month year, and a year whose data start in its fifth month.

#include "acc_test_dates.h"

namespace suirei::acc {

struct Period {
  int closingDay;
  Date yearStart;
  Date yearEnd;
  Date dataStart;
};

inline const Period kAprilYear{99, Ymd(2020, 4, 1), Ymd(2021, 3, 31), Ymd(2020, 4, 1)};
inline const Period kSixMonths{99, Ymd(2020, 4, 1), Ymd(2020, 9, 30), Ymd(2020, 4, 1)};
inline const Period kFromFifthMonth{99, Ymd(2020, 4, 1), Ymd(2021, 3, 31), Ymd(2020, 8, 1)};

}  // namespace suirei::acc
