#pragma once
// What happens before the wizard accepts its first click, without any window: the instance
// checks of the program entry and the creation of the main form's state (launch argument,
// AppInfo.ini, the export object, the version check and the wizard's pages).

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/startup/app_info.h"
#include "app/startup/launch_parameters.h"
#include "app/startup/startup_environment.h"
#include "app/startup/wizard_pages.h"
#include "core/user_port.h"
#include "export/gaikyosyo_data_export.h"
#include "platform/named_mutex.h"

namespace suirei::app {

// Refuses to run beside the accounting product ("MARESOL000"), its tools ("MARESOL_TOOLS") or
// another instance of this system ("SUIREI_RENDO"). Returns the program's own mutex, held for
// the life of the process, or nullptr after telling the user why not.
std::unique_ptr<platform::NamedMutex> TakeInstanceMutex(UserPort& user);

// True when the accounting product or its tools run on this machine now (asked again at the
// moment it matters: they may have started after this program). A lock folder that cannot be
// read counts as running.
bool OtherProgramsRunning() noexcept;

// Reads AppInfo.ini beside the program into `record`; false after telling the user why it
// cannot be read (the program must end).
bool ReadAppInfoOrTell(const std::filesystem::path& appDir, TAppInfoRec& record, UserPort& user);

struct MainFormState {
  LaunchParameters launch;
  TAppInfoRec appInfo;
  StartupEnvironment environment;
  std::unique_ptr<exporting::TGaikyosyoDataExport> exporter;
  std::vector<WizardPage> pages;
  int returnCode = 2;  // 0 written, 1 cancelled, 2 failed
};

// The main form's creation without the window. Returns nullptr after showing why the process
// must end (bad argument, AppInfo.ini missing or unreadable, accounting product too old).
std::unique_ptr<MainFormState> CreateMainFormState(const std::vector<std::string>& args,
                                                   const std::filesystem::path& appDir,
                                                   UserPort& user);

// A fresh export object as the main form creates it (launch argument, AppInfo.ini): each data
// set of a batch gets its own, so nothing of one data set reaches the next one's file. Throws
// what the export object's creation throws.
std::unique_ptr<exporting::TGaikyosyoDataExport> NewExporter(const MainFormState& state);

}  // namespace suirei::app
