#pragma once
// The data module's files and folders, taken from the start-up environment: one place for
// every command that opens the accounting product's databases.

#include "app/startup/startup_environment.h"
#include "db/module/data_module.h"

namespace suirei::app {

db::TDMSettings ModuleSettings(const StartupEnvironment& env);

}  // namespace suirei::app
