// The sort table put into statement order once the trial balance is read.

#include <algorithm>

#include "acc/calc_run.h"

namespace suirei::acc {

void SortRows(TCalcRun& run) {
  // Keys compare as byte strings (std::string compares its chars as unsigned), so the hidden key
  // "ﾟ" ends up behind every code. The order of equal keys is not defined.
  const auto first = run.sort.begin();
  std::sort(first, first + run.highestWritten + 1,
            [](const TQSORT& a, const TQSORT& b) { return a.Key < b.Key; });
}

}  // namespace suirei::acc
