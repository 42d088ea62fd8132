#pragma once
// Reads an intermediate file and the breakdown CSV beside it, and checks that they agree leaf
// by leaf: every figure of the file has its rows in the breakdown and is their sum cut to
// whole yen, and every figure of the breakdown is the one in the file. Every row names an
// account, totals included.
#include <filesystem>

namespace suirei::testing {

// Adds gtest failures naming each figure that disagrees.
void ExpectBreakdownAddsUpToFile(const std::filesystem::path& intermediateFile);

}  // namespace suirei::testing
