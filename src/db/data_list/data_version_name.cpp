/*
 * Gives a data version its display name, with major 0 and minor above 0 named as the test edition.
 */
#include "db/data_list/data_version_name.h"

namespace suirei::db {

std::string DataVersionName(int major, int minor1) {
  if (major == 0 && minor1 > 0) return "テスト版";
  return std::to_string(major) + "." + std::to_string(minor1);
}

}  // namespace suirei::db
