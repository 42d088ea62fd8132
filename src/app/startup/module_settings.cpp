/*
 * Builds the data module's settings from the start-up environment. Log folder, error report folder
 * and terminal name always come from it, while each database file name replaces the TDMSettings
 * default only when the environment gives a non-empty one.
 */
#include "app/startup/module_settings.h"

namespace suirei::app {

db::TDMSettings ModuleSettings(const StartupEnvironment& env) {
  db::TDMSettings settings;
  settings.logDir = env.logDir;
  settings.errorReportDir = env.parentDir;
  settings.terminalName = env.terminalName;
  if (!env.dataDefFile.empty()) settings.dataDefFile = env.dataDefFile;
  if (!env.dataFile.empty()) settings.dataFile = env.dataFile;
  if (!env.dataIniFile.empty()) settings.dataIniFile = env.dataIniFile;
  return settings;
}

}  // namespace suirei::app
