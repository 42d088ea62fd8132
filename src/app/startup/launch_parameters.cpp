/*
 * Splits the parent's single argument at its first three commas into three decimal fields and the
 * output path, answering either the parsed parameters or the message to show before ending.
 */
#include "app/startup/launch_parameters.h"

#include <charconv>

namespace suirei::app {
namespace {

constexpr const char* kBadArguments =
    "不正な引数が渡されました。\r\rアプリケーションを強制終了します。";

template <typename Int>
bool ParseDecimal(const std::string& field, Int& value) {
  const char* first = field.data();
  const char* last = first + field.size();
  // One leading '+' is skipped, since from_chars accepts only '-'. "+12" parses as 12, while "",
  // "+", " 12" and "12x" fail.
  if (first != last && *first == '+') ++first;
  auto [end, error] = std::from_chars(first, last, value);
  return first != last && error == std::errc() && end == last;
}

LaunchError Refuse(const std::string& detail) {
  return {std::string("不正な引数が渡されました。\r") + detail +
          "\r\rアプリケーションを強制終了します。"};
}

}  // namespace

std::variant<LaunchParameters, LaunchError> ParseLaunchArguments(
    const std::vector<std::string>& args) {
  if (args.empty()) return LaunchParameters{};
  if (args.size() != 1) return LaunchError{kBadArguments};

  const std::string& text = args.front();
  std::vector<std::string> fields;
  std::size_t start = 0;
  // For "1,2,3,C:/a,b.txt" the fields are "1", "2" and "3", and the path is "C:/a,b.txt". Fewer
  // than three commas refuse the whole text.
  for (int i = 0; i < 3; ++i) {
    const auto comma = text.find(',', start);
    if (comma == std::string::npos) return Refuse("(" + text + ")");
    fields.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  LaunchParameters parameters;
  parameters.launchedByParent = true;
  parameters.outputPath = text.substr(start);
  // A number outside the target type's range also fails in from_chars.
  if (!ParseDecimal(fields[0], parameters.parentHandle)) return Refuse("(" + fields[0] + ")");
  if (!ParseDecimal(fields[1], parameters.messageNo)) return Refuse("(" + fields[1] + ")");
  if (!ParseDecimal(fields[2], parameters.messageParam)) return Refuse("(" + fields[2] + ")");
  // A text ending at its third comma leaves the path empty and is refused.
  if (parameters.outputPath.empty()) return Refuse("(" + text + ")");
  return parameters;
}

}  // namespace suirei::app
