#pragma once
// The look the program's pages share (the breakdown, the comparison): the office's CJK font, a
// green rule under the headings, ruled tables with amounts to the right, A4 landscape in print.
// Each page adds its own rules after these.
#include <string_view>

namespace suirei::exporting {

inline constexpr std::string_view kReportStyle = R"(
body { font-family: "Noto Sans CJK JP", "Noto Sans JP", sans-serif; font-size: 14px;
       color: #222; margin: 24px 32px; }
h1 { font-size: 22px; margin: 0 0 12px; }
h2 { font-size: 18px; border-bottom: 2px solid #3a6b4f; padding-bottom: 4px; margin-top: 32px; }
p.note { color: #555; margin: 4px 0 10px; }
table { border-collapse: collapse; }
th, td { border: 1px solid #c8cfc9; padding: 3px 8px; vertical-align: top; }
thead th { background: #e6efe9; font-weight: bold; white-space: nowrap; }
td.amount, th.amount { text-align: right; white-space: nowrap; font-variant-numeric: tabular-nums; }
figure { margin: 8px 0 16px; }
figcaption { color: #555; font-size: 13px; }
@page { size: A4 landscape; margin: 10mm; }
)";

}  // namespace suirei::exporting
