#pragma once
// The process-wide hooks the data module calls and the program fills: verification of a user
// database (`OnDataCheck`) and the start of a registered processing module (`OnSyoriKidou`).
// An empty hook is skipped.

#include <functional>
#include <string>

namespace suirei::db {

// host, data folder, quiet -> 1 sound, 0 damaged.
using DataCheckHook = std::function<int(const std::string&, const std::string&, bool)>;
// module name, mode, parameter lines -> the module's result, -1 when nothing was started.
using SyoriKidouHook = std::function<int(const std::string&, int, const std::string&)>;

DataCheckHook& OnDataCheck();
SyoriKidouHook& OnSyoriKidou();

}  // namespace suirei::db
