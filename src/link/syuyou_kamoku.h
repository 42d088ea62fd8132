#pragma once
// The main-accounts block "7 主要科目": 35 items and the accounts assigned to each, as the link
// settings text keeps them.
#include <filesystem>
#include <vector>
#include "link/ug_item.h"

namespace suirei::link {

class TSyuyouKamoku {
 public:
  int Ikouzumi = 0;  // mirror of IKOUZUMI
  std::vector<TUG_G_IMAGEITEM> Items;

  // 35 items with captions and element names for corporations (1) and medical corporations
  // (3); 35 empty items for any other data type. Assignment lists start empty.
  void LoadLayout(int dataType);
  // Reads the migration flag and the list of every item with an element name.
  void LoadAssignments(const std::filesystem::path& settingsFile);
  // Writes them back.
  void SaveAssignments(const std::filesystem::path& settingsFile) const;
};

}  // namespace suirei::link
