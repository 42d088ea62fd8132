/*
 * Indexes the balance rows once: by account code, and outside the standard grouping also by group
 * code plus sub-number. Each lookup is then one hash probe, and a missing key gives row 0.
 */
#include "acc/row_finder.h"

#include "acc/calc_run.h"
#include "acc/calc_text.h"

namespace suirei::acc {

TRowFinder::TRowFinder(const TCalcRun& run) : standard_(run.Standard()) {
  for (int row = run.tables.FirstAccountRow; row <= run.highestWritten; ++row) {
    const TBALANCE& r = run.rows[row];
    // try_emplace keeps the first row of a repeated code, so later duplicates are never returned.
    byKcode_.try_emplace(r.KMKREC.KCODE, row);
    if (!standard_) byGroup_.try_emplace(GroupKey(r.KMKREC.GROUPM2, r.SUBREC), row);
  }
}

std::string TRowFinder::GroupKey(const std::string& kgroup, int subrec) {
  // The 0x1f separator keeps group "12" with sub-number 3 apart from group "1" with sub-number 23.
  return kgroup + '\x1f' + std::to_string(subrec);
}

int TRowFinder::ByKcode(const std::string& kcode) const {
  const auto it = byKcode_.find(kcode);
  return it == byKcode_.end() ? 0 : it->second;
}

int TRowFinder::Find(const std::string& kcode, const std::string& kgroup, int subrec) const {
  if (standard_) return ByKcode(kcode);
  const auto it = byGroup_.find(GroupKey(kgroup, subrec));
  return it == byGroup_.end() ? 0 : it->second;
}

THOJOUTIWAKE* TRowFinder::FindEntry(TBALANCE& row, const std::string& hcode) {
  // Both sides are trimmed, so codes stored with trailing blanks still match.
  const std::string wanted = TrimCode(hcode);
  for (THOJOUTIWAKE& entry : row.HOJOUTIWAKE)
    if (TrimCode(entry.HCODE) == wanted) return &entry;
  return nullptr;
}

}  // namespace suirei::acc
