#pragma once
// Reads back what the program writes as CSV, as RFC 4180 says: quoted fields with doubled
// quotes and line breaks inside, records ending in CR LF.
#include <string>
#include <utility>
#include <vector>

namespace suirei::testkit {

inline std::vector<std::vector<std::string>> CsvRecords(const std::string& text) {
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> record;
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted && c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
      field += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && c == ',') {
      record.push_back(std::exchange(field, {}));
    } else if (!quoted && c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      record.push_back(std::exchange(field, {}));
      records.push_back(std::exchange(record, {}));
      ++i;
    } else {
      field += c;
    }
  }
  return records;
}

}  // namespace suirei::testkit
