#pragma once
// Which data sets a batch runs: every row of the data list (members of consolidated data sets
// included), or the numbers and ranges of the list's "No" column that --rec names ("1,4-9").
// An office types these lists by hand, so a list that is not one is refused before any work,
// and a number that names no row is kept, to be reported as a failed entry of the batch.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/data_list/data_sentaku_rows.h"

namespace suirei::app {

struct TRecRange {
  int first = 0;
  int last = 0;
  std::string text;  // as written ("4-9"), for the report of a range that names no row
};

// The ranges in the order written; nothing after setting `error` to the message for the user.
std::optional<std::vector<TRecRange>> ParseRecList(std::string_view list, std::string& error);

// Whether --rec names a single number: the run of one data set, written to --out.
bool IsSingleRec(std::string_view list);

struct TBatchEntry {
  const db::TDataSentakuRow* row = nullptr;  // nothing: `missing` names no row of the list
  std::string missing;
};

// The entries in list order; a number or range that names no row follows as an entry of its
// own, in the order written. A number names a row of the list itself, not a member (as
// `generate --rec N` does); without `ranges` every row is taken, members included. A row named
// twice runs once.
std::vector<TBatchEntry> SelectBatchEntries(const std::vector<db::TDataSentakuRow>& rows,
                                            const std::optional<std::vector<TRecRange>>& ranges);

}  // namespace suirei::app
