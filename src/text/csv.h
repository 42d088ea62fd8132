#pragma once
// One record of a CSV file as RFC 4180 writes it: fields separated by commas, a field quoted
// (its quotes doubled) when it holds a comma, a quote or a line break, the record ended by
// CR LF.
//
// Spreadsheet programs take a field that begins with "=", "+", "-", "@", a tab or a carriage
// return as a formula, and a formula can fetch or run things. Names in these files come from the
// books and the data list, where anyone may have typed them: such a field is written with a
// leading apostrophe, which those programs show as text. Numbers ("-1234.5") stay as they are.
#include <string>
#include <vector>

namespace suirei::text {

std::string CsvRecord(const std::vector<std::string>& fields);

}  // namespace suirei::text
