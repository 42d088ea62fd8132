#pragma once
// The marks by which a breakdown file is known as this program's own, so that writing a new
// one never replaces a file someone else keeps under that name.
#include <string_view>

namespace suirei::exporting {

inline constexpr std::string_view kHtmlMark =
    R"(<meta name="generator" content="suirei-rendo breakdown">)";
// The CSV's first line, after the byte order mark.
inline constexpr std::string_view kCsvMark =
    "区分,種別,項目,要素名,月,科目コード,科目名,補助コード,補助科目名,金額,適用した規則,"
    "中間ファイルの値";

}  // namespace suirei::exporting
