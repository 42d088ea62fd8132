/*
 * Text helpers for the period computation's sort keys. The keys join fixed-width parts so that
 * plain string comparison orders rows by group and then by user code.
 */
#include "acc/calc_text.h"

#include <algorithm>
#include <cstdio>

#include "text/cp932.h"
#include "text/sjis.h"

namespace suirei::acc {

std::string TrimCode(std::string_view code) {
  // Only trailing blanks are removed; an empty or all-blank code has no non-blank character and
  // yields an empty string.
  const auto end = code.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(code.substr(0, end + 1));
}

std::string UserCodeKey(std::string_view userCode) {
  constexpr std::size_t kWidth = 4;
  const bool ascii = std::all_of(userCode.begin(), userCode.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  // ASCII text has the same bytes in CP932, so the code is cut or padded directly: "12" becomes
  // "12  " and "ABCDE" becomes "ABCD".
  if (ascii) {
    std::string key(userCode.substr(0, kWidth));
    key.resize(kWidth, ' ');
    return key;
  }
  return text::Cp932ToUtf8(text::CutLeftAligned(text::Utf8ToCp932(userCode), kWidth));
}

std::string StandardSortKey(std::string_view groupm1, std::string_view groupm2,
                            std::string_view userCode, bool medical) {
  // The manufacturing-cost accounts sort after the manufacturing-cost total ("5880").
  const std::string_view group = !medical && groupm1 == "5300" ? "5881" : groupm2;
  return std::string(group) + UserCodeKey(userCode);
}

std::string GroupingSortKey(std::string_view groupm2, int subrec) {
  char number[16];
  // Prints at least two digits, zero-padded: 5 gives "05" and 123 gives "123".
  std::snprintf(number, sizeof number, "%2.2d", subrec);
  return std::string(groupm2) + number;
}

}  // namespace suirei::acc
