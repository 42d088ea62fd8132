/*
 * Keeps one process-wide instance of each host hook, built on first call.
 */
#include "db/module/host_hooks.h"

namespace suirei::db {

DataCheckHook& OnDataCheck() {
  static DataCheckHook hook;
  return hook;
}

SyoriKidouHook& OnSyoriKidou() {
  static SyoriKidouHook hook;
  return hook;
}

}  // namespace suirei::db
