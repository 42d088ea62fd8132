#pragma once
// The marks by which a breakdown or comparison file is known as this program's own, so that
// writing a new one never replaces a file someone else keeps under that name.
#include <filesystem>
#include <string_view>

namespace suirei::exporting {

inline constexpr std::string_view kHtmlMark =
    R"(<meta name="generator" content="suirei-rendo breakdown">)";
// The CSV's first line, after the byte order mark.
inline constexpr std::string_view kCsvMark =
    "区分,種別,項目,要素名,月,科目コード,科目名,補助コード,補助科目名,金額,適用した規則,"
    "中間ファイルの値";

inline constexpr std::string_view kComparisonHtmlMark =
    R"(<meta name="generator" content="suirei-rendo comparison">)";
inline constexpr std::string_view kComparisonCsvMark =
    "区分,項目,要素名,前の値,後の値,差,比率";

// Whether the head of the file at `path` carries `mark` (false when it cannot be read).
bool FileHeadHasMark(const std::filesystem::path& path, std::string_view mark);

}  // namespace suirei::exporting
