#pragma once
// One record of a CSV file as RFC 4180 writes it: fields separated by commas, a field quoted
// (its quotes doubled) when it holds a comma, a quote or a line break, the record ended by
// CR LF.
#include <string>
#include <vector>

namespace suirei::text {

std::string CsvRecord(const std::vector<std::string>& fields);

}  // namespace suirei::text
