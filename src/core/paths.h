#pragma once
// Paths as the accounting product writes them use "\"; this platform's separator is "/".

#include <string>
#include <string_view>

namespace suirei {

// Every "\" becomes "/". Used for folder words read from ini files ("orvane\ledorazaimu").
inline std::string ToNativeSeparators(std::string_view path) {
  std::string native(path);
  for (char& c : native)
    if (c == '\\') c = '/';
  return native;
}

}  // namespace suirei
