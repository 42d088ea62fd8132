#pragma once
// The entries of one item in a block's list of "ITEMNO=KCODE\tHCODE" entries.
#include <string>
#include <string_view>
#include <vector>

namespace suirei::link {

struct TItemEntry {
  std::string kcode;
  std::string hcode;  // " " for the account as a whole
};

// The entries named `itemNo`, in list order. The value is split at tabs: one field is an
// account as a whole, two an account and an auxiliary account; other values are skipped.
std::vector<TItemEntry> EntriesOfItem(const std::vector<std::string>& entries,
                                      std::string_view itemNo);

}  // namespace suirei::link
