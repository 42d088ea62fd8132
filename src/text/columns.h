#pragma once
// Text laid out in columns for a terminal, where a full-width character takes two columns.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace suirei::text {

// The terminal columns a UTF-8 text takes: a character of one byte in Shift_JIS (ASCII,
// half-width kana) takes one, a character of two bytes two; a character Shift_JIS cannot hold
// counts as two.
std::size_t DisplayWidth(std::string_view utf8);

// `utf8` cut by whole characters to at most `columns` columns, an ellipsis ("…", which Shift_JIS
// holds in two bytes: two columns) standing for what was cut; unchanged when it fits.
std::string CutToWidth(std::string_view utf8, std::size_t columns);

// `utf8` with every control character shown instead of acted on, in caret notation as `cat -v`
// shows it ("^[" for ESC, "^G" for BEL, "^J" for a line break, "^?" for DEL): names from the
// books and the data list must not colour, move or split a terminal's table.
std::string VisibleControls(std::string_view utf8);

// One line per row: each cell padded to the widest cell of its column, columns separated by two
// blanks, no blanks at the end of a line, control characters made visible. Column i is aligned
// to the right when `rightAligned[i]` is set.
std::vector<std::string> AlignColumns(const std::vector<std::vector<std::string>>& rows,
                                      const std::vector<bool>& rightAligned);

}  // namespace suirei::text
