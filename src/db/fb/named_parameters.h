#pragma once
// SQL as the program writes it names its parameters (":OPCODE"); the engine takes positional
// markers ("?"). A name may appear several times and is bound once.

#include <string>
#include <string_view>
#include <vector>

namespace suirei::db::fb {

struct PositionalSql {
  std::string text;                // the SQL with every ":NAME" replaced by "?"
  std::vector<std::string> names;  // the name of each marker in order, upper-cased
};

// Names are letters, digits, "_" and "$" after the colon; they match case-insensitively, as
// unquoted identifiers do. Colons inside 'string literals', "quoted identifiers" and comments
// are left alone. Not for PSQL bodies, whose ":VAR" references belong to the procedure.
PositionalSql ToPositional(std::string_view sql);

// ASCII upper case: the key under which parameter and column names are matched.
std::string NameKey(std::string_view name);

}  // namespace suirei::db::fb
