#pragma once
// Case changes of the ASCII letters only. Names, keys, user names and passwords of the
// accounting product are compared this way; Japanese text passes through unchanged (its CP932
// or UTF-8 bytes are never letters).

#include <string>
#include <string_view>

namespace suirei {

inline std::string UpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

inline std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

}  // namespace suirei
