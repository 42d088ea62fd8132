#include "db/fb/named_parameters.h"

namespace suirei::db::fb {
namespace {

bool IsNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '$';
}

// Length of the literal, quoted identifier or comment starting at `i`, 0 when none starts there.
// An unterminated one runs to the end, which the engine will reject.
size_t SkippedLength(std::string_view sql, size_t i) {
  const char c = sql[i];
  if (c == '\'' || c == '"') {
    // A doubled quote inside stays inside: the search simply continues past it.
    size_t end = sql.find(c, i + 1);
    return (end == std::string_view::npos ? sql.size() : end + 1) - i;
  }
  if (sql.substr(i, 2) == "--") {
    size_t end = sql.find('\n', i);
    return (end == std::string_view::npos ? sql.size() : end + 1) - i;
  }
  if (sql.substr(i, 2) == "/*") {
    size_t end = sql.find("*/", i + 2);
    return (end == std::string_view::npos ? sql.size() : end + 2) - i;
  }
  return 0;
}

}  // namespace

std::string NameKey(std::string_view name) {
  std::string key(name);
  for (char& c : key)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return key;
}

PositionalSql ToPositional(std::string_view sql) {
  PositionalSql result;
  size_t i = 0;
  while (i < sql.size()) {
    if (size_t skip = SkippedLength(sql, i)) {
      result.text.append(sql.substr(i, skip));
      i += skip;
      continue;
    }
    if (sql[i] == ':' && i + 1 < sql.size() && IsNameChar(sql[i + 1])) {
      size_t end = i + 1;
      while (end < sql.size() && IsNameChar(sql[end])) ++end;
      result.names.push_back(NameKey(sql.substr(i + 1, end - i - 1)));
      result.text += '?';
      i = end;
      continue;
    }
    result.text += sql[i++];
  }
  return result;
}

}  // namespace suirei::db::fb
