#pragma once
// The chart above the monthly table: the twelve months of sales as bars, inline SVG.
#include <string>

namespace suirei::link {
struct TFigureBreakdown;
}

namespace suirei::exporting {

// A <figure> with the SVG and its caption: columns 売上１ and 売上２ side by side when the
// second has figures, the first alone otherwise; months after the period stay empty.
std::string SalesChartFigure(const link::TFigureBreakdown& breakdown);

}  // namespace suirei::exporting
