/*
 * A function-local static gives one record, built on first use and shared by all callers.
 */
#include "core/sys_info.h"

namespace suirei {

TSysInfo& SysInfo() {
  static TSysInfo record;
  return record;
}

}  // namespace suirei
