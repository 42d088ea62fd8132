/*
 * Builds a data set's intermediate file name from its list record: the list number padded to three
 * digits (with a member's row number after a dash), then the data code with unsafe characters
 * replaced, then the starting year of the fiscal year, each of the last two only when set.
 */
#include "app/cli/batch_file_name.h"

#include <cstdio>
#include <string_view>

namespace suirei::app {

std::string FileNameSafe(const std::string& text) {
  constexpr std::string_view kRefused = "/\\:*?\"<>|";
  std::string safe = text;
  for (char& c : safe) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || kRefused.find(c) != std::string_view::npos) c = '_';
  }
  return safe;
}

std::string BatchFileName(const db::TDataListRec& rec) {
  // The padding is a minimum width only, so a REC of 1234 gives "1234" and the names stay unique.
  char number[32];
  if (rec.IsChild())
    std::snprintf(number, sizeof number, "%03d-%02d", rec.REC, rec.ROWNO);
  else
    std::snprintf(number, sizeof number, "%03d", rec.REC);
  std::string name = number;
  if (!rec.DATACODE.empty()) name += "_" + FileNameSafe(rec.DATACODE);
  if (rec.KISHU != kZeroDate) name += "_" + std::to_string(static_cast<int>(rec.KISHU.year()));
  return name + ".xml";
}

}  // namespace suirei::app
