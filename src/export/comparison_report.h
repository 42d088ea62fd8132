#pragma once
// A comparison of two intermediate files as people and programs read it: lines for a terminal,
// a self-contained HTML page with a bar chart of the changes, a CSV for a spreadsheet and JSON
// for scripts.

#include <filesystem>
#include <string>
#include <vector>

#include "export/statement_compare.h"

namespace suirei::exporting {

// The table for a terminal: what is compared, the notes, then one line per change.
std::vector<std::string> ComparisonLines(const TComparison& comparison);
// UTF-8 with a byte order mark, RFC 4180, amounts and the ratio as plain numbers.
std::string ComparisonCsv(const TComparison& comparison);
std::string ComparisonJson(const TComparison& comparison);
// Styles inline, the chart inline SVG, no script.
std::string ComparisonHtml(const TComparison& comparison);

// Whether the file at `path` is a page / a CSV this program wrote as a comparison: the only
// existing files a new comparison may replace.
bool IsOwnComparisonPage(const std::filesystem::path& path);
bool IsOwnComparisonCsv(const std::filesystem::path& path);

// "+3,358,900" and "△3,358,900"; "+2.7%" and "△2.7%" (the accountant's sign for minus).
std::string SignedYen(std::int64_t yen);
std::string SignedPercent(double ratio);

}  // namespace suirei::exporting
