/*
 * Checks codes against the code rules and throws DescriptionError with the given place; CodeOf
 * reads a code from a JSON text and AccountRefOf splits "KCODE/HCODE", both through CheckCode.
 */
#include "zaimudb/codes.h"

namespace suirei::zaimudb {

std::string CheckCode(const std::string& code, const std::string& place) {
  if (code.empty()) throw DescriptionError(place, "empty code");
  if (code.size() > 6)
    throw DescriptionError(place, "code \"" + code + "\" is longer than 6 characters");
  for (unsigned char c : code)
    if (c <= ' ' || c >= 0x7F || c == '/')
      throw DescriptionError(
          place, "code \"" + code + "\" is not printable ASCII without blanks and \"/\"");
  return code;
}

std::string CodeOf(const JsonPlace& place, bool allowBlank) {
  const std::string text = place.Text();
  // A text of only blanks, the empty text included, has no non-blank character and becomes
  // kBlankCode when blanks are allowed.
  if (allowBlank && text.find_first_not_of(' ') == std::string::npos) return kBlankCode;
  return CheckCode(text, place.Place());
}

AccountRef AccountRefOf(const std::string& text, const std::string& place) {
  const auto slash = text.find('/');
  if (slash == std::string::npos) return {CheckCode(text, place)};
  // Only the first slash splits, so "A/B/C" fails when "B/C" is checked for its slash.
  return {CheckCode(text.substr(0, slash), place), CheckCode(text.substr(slash + 1), place)};
}

}  // namespace suirei::zaimudb
