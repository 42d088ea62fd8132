#include "app/run/breakdown_choice.h"

#include <variant>

#include "db/settings/settings_registry.h"

namespace suirei::app {
namespace {

constexpr const char* kItem = "翠嶺連動_内訳作成";
constexpr const char* kType = "論理";

}  // namespace

bool BreakdownChosen(db::TDM& dm) {
  const db::TRegValue value = db::funcGetSysReg(dm, kItem, kType, "FALSE");
  return std::holds_alternative<bool>(value) && std::get<bool>(value);
}

void RememberBreakdownChoice(db::TDM& dm, bool chosen) {
  // The store only updates an existing setting: reading creates it for a first choice.
  db::funcGetSysReg(dm, kItem, kType, "FALSE");
  db::funcPutSysReg(dm, kItem, kType, db::TRegValue(chosen));
}

}  // namespace suirei::app
