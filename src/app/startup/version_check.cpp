/*
 * Turns a dotted version into one integer by printing up to three parts at least two digits wide
 * each and reading the digits back, and compares an installed version against a required one that
 * way.
 */
#include "app/startup/version_check.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace suirei::app {
namespace {

int PartValue(std::string_view part) {
  int value = 0;
  auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
  // A part that is not wholly digits counts 0, for example "3a".
  return error == std::errc() && end == part.data() + part.size() ? value : 0;
}

}  // namespace

long VersionToNumber(std::string_view version) {
  int parts[3] = {0, 0, 0};
  for (int& part : parts) {
    const auto dot = version.find('.');
    part = PartValue(version.substr(0, dot));
    if (dot == std::string_view::npos) break;
    version.remove_prefix(dot + 1);
  }
  char text[48];
  std::snprintf(text, sizeof text, "%.2d%.2d%.2d", parts[0], parts[1], parts[2]);
  return std::strtol(text, nullptr, 10);
}

bool VersionSatisfies(std::string_view installed, std::string_view required) {
  const long value = VersionToNumber(installed);
  // The check value > 0 refuses an installed version that parsed to nothing.
  return value > 0 && value >= VersionToNumber(required);
}

}  // namespace suirei::app
