#pragma once
// Dotted versions of up to three parts, compared as the integer "%.2d%.2d%.2d" makes of them:
// "8.0.0" is 80000, "8.1.12" is 80112.

#include <string_view>

namespace suirei::app {

// Parts that are not numbers, and missing parts, count 0.
long VersionToNumber(std::string_view version);

// True when the installed version is above 0 and not below the required one.
bool VersionSatisfies(std::string_view installed, std::string_view required);

}  // namespace suirei::app
