/*
 * Tests VersionToNumber, which packs up to three dot-separated parts into two decimal digits each,
 * and VersionSatisfies, which compares the installed number against the required one.
 */
#include "app/startup/version_check.h"

#include <gtest/gtest.h>

namespace suirei::app {
namespace {

// "8.1.12" gives 8·10000 + 1·100 + 12 = 80112. A part that is not a number counts as 0, so "8.a.3"
// gives 80003.
TEST(VersionCheck, VersionsBecomeTwoDigitsAPart) {
  const std::pair<const char*, long> cases[] = {
      {"8.0.0", 80000}, {"8", 80000},   {"8.1.12", 80112}, {"7.9.99", 70999},
      {"", 0},          {"x.y", 0},     {"8.a.3", 80003},  {"10.2", 100200},
  };
  for (const auto& [text, number] : cases) EXPECT_EQ(VersionToNumber(text), number) << text;
}

TEST(VersionCheck, InstalledMustBeAboveZeroAndNotBelowTheRequiredVersion) {
  const std::tuple<const char*, bool> cases[] = {
      {"8", true}, {"8.0.0", true}, {"8.0.1", true}, {"7.9.99", false}, {"", false}, {"0.0.0", false},
  };
  for (const auto& [installed, passes] : cases)
    EXPECT_EQ(VersionSatisfies(installed, "8.0.0"), passes) << installed;
}

}  // namespace
}  // namespace suirei::app
