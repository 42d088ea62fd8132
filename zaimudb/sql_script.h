#pragma once
// The SQL files of zaimudb/sql run statement by statement, by the rule written at the top of
// system.sql: a statement ends at the first line whose right-trimmed text ends with the current
// terminator (";" at first), lines starting with "--" are comments, "SET TERM <new> <old>"
// switches the terminator and is not sent.

#include <string>
#include <string_view>
#include <vector>

namespace suirei::db::fb {
class Attachment;
}

namespace suirei::zaimudb {

// The statements of a script, without their terminators. Throws std::runtime_error for a
// malformed SET TERM or text after the last terminator.
std::vector<std::string> SplitStatements(std::string_view script);

// Runs every statement of `script` on the connected `attachment`. Definitions share a
// transaction, committed before the first statement that reads or writes rows (which needs the
// tables committed) and at the end. `name` goes into the error of a failed statement.
void RunScript(db::fb::Attachment& attachment, std::string_view name, std::string_view script);

}  // namespace suirei::zaimudb
