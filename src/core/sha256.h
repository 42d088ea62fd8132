#pragma once
// SHA-256 (FIPS 180-4) of a file's bytes, so that a file named in the history can be told from
// another one later written under its name.

#include <string>
#include <string_view>

namespace suirei {

// The digest as 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::string_view bytes);

}  // namespace suirei
