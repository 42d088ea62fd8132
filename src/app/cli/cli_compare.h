#pragma once
// `suirei-rendo-cli compare OLD NEW`: what changed between two intermediate files, item by item,
// the largest changes first; as a table, JSON, a page and a CSV. `compare --previous FILE`
// compares a file with the one written before it for the same data set and period.

#include <iosfwd>
#include <string>

namespace suirei::app {

struct TCliCompareOptions {
  std::string oldFile;
  std::string newFile;
  std::string previousOf;  // instead of the two: this file and the one written before it
  std::string htmlFile;  // written when given
  std::string csvFile;   // written when given
  bool json = false;
};

// As diff: 0 the files hold the same values, 1 they differ, 2 the comparison failed (a file
// unreadable or not an intermediate file, no earlier file in the history, a report that may not
// or cannot be written).
int RunCliCompare(const TCliCompareOptions& options, std::ostream& out, std::ostream& err);

}  // namespace suirei::app
