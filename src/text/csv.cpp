/*
 * Writes one CSV record: each field gets a leading apostrophe if it would read as a formula, is
 * then quoted if needed, and the fields are joined by commas.
 */
#include "text/csv.h"

#include <regex>

namespace suirei::text {
namespace {

bool IsNumber(const std::string& text) {
  // The whole text must match, so "-1234.5" is a number but "-1." and "-1e5" are not.
  static const std::regex number(R"([+-]?[0-9]+(\.[0-9]+)?)");
  return std::regex_match(text, number);
}

bool ReadsAsFormula(const std::string& text) {
  // For example, "-A1" starts with "-" and is no number, so Field writes it as "'-A1".
  return !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string::npos &&
         !IsNumber(text);
}

std::string Field(const std::string& given) {
  const std::string text = ReadsAsFormula(given) ? "'" + given : given;
  // The apostrophe is added first, so it ends up inside the quotes when quoting is needed.
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

}  // namespace

std::string CsvRecord(const std::vector<std::string>& fields) {
  std::string record;
  for (std::size_t i = 0; i < fields.size(); ++i) record += (i ? "," : "") + Field(fields[i]);
  return record + "\r\n";
}

}  // namespace suirei::text
