#pragma once
// Building one database of an installation, again when the engine refuses it as "in use".
//
// Two builds at the same instant on one machine (two users sharing the engine's lock folder) now
// and then end with "unsuccessful metadata update / object DATABASE is in use" for a database
// that only this build knows of; why the engine sees it in use is not known yet. The file is this
// build's own, in its staging folder, so it is built once more, the failed one moved aside first
// (the new file then never takes the old one's place on the disk), at most three times in all.

#include <filesystem>
#include <functional>

namespace suirei::zaimudb {

// Runs `write`, which creates `staged` and fills it. A Firebird error is passed on as
// std::runtime_error naming `shown` (the database's final path), after the rebuilds for "in use".
void BuildDatabase(const std::filesystem::path& shown, const std::filesystem::path& staged,
                   const std::function<void()>& write);

}  // namespace suirei::zaimudb
