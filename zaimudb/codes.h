#pragma once
// Codes of the description (accounts, auxiliary accounts, departments, facilities, groups):
// printable ASCII without blanks and "/", at most six characters, compared as bytes. The blank
// code " " stands for "none" (the part without an auxiliary account, no department, the company
// itself as facility).

#include <string>
#include <string_view>

#include "zaimudb/json_place.h"

namespace suirei::zaimudb {

inline constexpr const char* kBlankCode = " ";

// The code of `place` (a text), checked; a blank text is refused unless `allowBlank`, which
// gives kBlankCode for it.
std::string CodeOf(const JsonPlace& place, bool allowBlank = false);

// A checked code given as text, for codes that come from keys of objects.
std::string CheckCode(const std::string& code, const std::string& place);

// "KCODE" or "KCODE/HCODE".
struct AccountRef {
  std::string kcode;
  std::string hcode = kBlankCode;
};
AccountRef AccountRefOf(const std::string& text, const std::string& place);

}  // namespace suirei::zaimudb
