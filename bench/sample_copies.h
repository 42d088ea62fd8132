#pragma once
// The installations the batch and office benchmarks measure on: sample (a) as data set 1 and
// list rows 2 to `sets` whose folders are copies of its folder (the same books under other
// numbers, without building each database anew), built once and kept.

#include <filesystem>

namespace suirei::bench {

// Builds it at `target` (anything there before is removed); with `operators`, administrators
// 20, 21 ... (empty passwords) besides the sample's own, one per workstation of an office.
void BuildSampleCopies(const std::filesystem::path& target, int sets, int operators = 0);

// Whether a build at `target` was completed (a marker written last).
bool SampleCopiesBuilt(const std::filesystem::path& target);

}  // namespace suirei::bench
