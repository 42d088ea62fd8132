/*
 * Scans a block's assignment list for the entries of one item number and turns each into an
 * account and auxiliary account pair, in list order.
 */
#include "link/item_entries.h"

#include "text/moji_bunkatu.h"

namespace suirei::link {

std::vector<TItemEntry> EntriesOfItem(const std::vector<std::string>& entries,
                                      std::string_view itemNo) {
  std::vector<TItemEntry> result;
  text::TMojiBunkatu splitter;
  splitter.Delimiter = '\t';
  for (const std::string& entry : entries) {
    const std::size_t eq = entry.find('=');
    // The text before the first '=' must equal itemNo exactly, so "0100=..." never matches "010".
    if (eq == std::string::npos || std::string_view(entry).substr(0, eq) != itemNo) continue;
    splitter.Split(std::string_view(entry).substr(eq + 1));
    if (splitter.Count() == 1) result.push_back({splitter.Item(0), " "});
    else if (splitter.Count() == 2) result.push_back({splitter.Item(0), splitter.Item(1)});
  }
  return result;
}

}  // namespace suirei::link
