#pragma once
// The processing modules the program starts by name (the data selection "RkDataSenkaku"): a
// process-wide registry and the module start hook OnSyoriKidou that the data module and the
// wizard's data page call. A start while another one runs does nothing.

#include <functional>
#include <string>
#include <vector>

#include "core/user_port.h"

namespace suirei::app {

// A module's run: the caller's name=value lines (with "FormStyle=..." added) and whether it
// runs modally; answers the module's result.
using TSyoriModule = std::function<int(const std::vector<std::string>& lines, bool modal)>;

// Adds the module unless one of that name is registered already.
void RegisterSyoriModule(const std::string& name, TSyoriModule module);
// Empties the registry (at the end of the program, and between tests).
void ClearSyoriModules();

// Starts a registered module: mode 1 runs it modally; `parameters` are lines separated by line
// breaks. -1 when nothing was started: no name, another start running, or no such module (told).
int StartSyoriModule(UserPort& user, const std::string& name, int mode,
                     const std::string& parameters);

// Fills the module start hook with StartSyoriModule; RemoveSyoriKidouHook empties it again.
void InstallSyoriKidouHook(UserPort& user);
void RemoveSyoriKidouHook();

// The wizard's data page: the data selection with this program's conditions, through the hook.
// True when the user confirmed a data set (the selected folder is then set).
bool RunDataSelectionModule();

}  // namespace suirei::app
