#pragma once
// The SQL and data files of zaimudb, compiled into the program so that it needs nothing beside
// itself on a fresh machine.

#include <string_view>

namespace suirei::zaimudb {

// The text of "sql/system.sql", "data/acctotalname.json" ...; throws std::out_of_range for a
// name that is not embedded.
std::string_view EmbeddedFile(std::string_view name);

}  // namespace suirei::zaimudb
