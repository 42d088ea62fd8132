#pragma once
// Small text rules of the period computation: codes as stored, sort keys.

#include <string>
#include <string_view>

namespace suirei::acc {

// A code without the blanks a CHAR column pads it with; a blank code becomes empty.
std::string TrimCode(std::string_view code);

// A user code as a sort-key part: exactly 4 bytes of its Shift_JIS form, cut or padded with
// blanks; a double-byte character cut in half becomes a blank.
std::string UserCodeKey(std::string_view userCode);

// The sort key of an account row: its GROUPM2 ("5881" for the manufacturing-cost accounts of
// group "5300" in the general layout) and its user code key.
std::string StandardSortKey(std::string_view groupm1, std::string_view groupm2,
                            std::string_view userCode, bool medical);
// The sort key of a row of an alternative grouping: its group and "%2.2d" of its sub-number.
std::string GroupingSortKey(std::string_view groupm2, int subrec);

}  // namespace suirei::acc
