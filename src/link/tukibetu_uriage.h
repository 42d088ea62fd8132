#pragma once
// The monthly block "月別の売上高等の状況": the form kind (new or old form) and the 11 cells with
// the accounts assigned to each, as the link settings text keeps them.
#include <filesystem>
#include <vector>
#include "link/ug_item.h"

namespace suirei::link {

class TTukibetuUriage {
 public:
  int FormKind = 1;  // 1 new form (新様式), 0 old form (旧様式); SYURUI
  std::vector<TUG_G_IMAGEITEM> Cells;

  // The 11 cells of the current form kind; assignment lists start empty.
  void LoadLayout(int dataType);
  // SYURUI as a decimal integer; 1 when missing or not a number.
  void LoadFormKind(const std::filesystem::path& settingsFile);
  void LoadAssignments(const std::filesystem::path& settingsFile);
  // Writes SYURUI, then the list of every cell with an element name.
  void SaveAssignments(const std::filesystem::path& settingsFile) const;
};

}  // namespace suirei::link
