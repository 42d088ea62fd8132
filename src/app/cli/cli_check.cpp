/*
 * Checks each named intermediate file in turn and reports either plain lines per file or one JSON
 * array printed after all files. Each check's outcome maps to a status, and the command returns
 * the worst status seen.
 */
#include "app/cli/cli_check.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <ostream>

#include "export/intermediate_file_check.h"

namespace suirei::app {
namespace {

using exporting::FileCheck;
using exporting::FileCheckOutcome;
using exporting::FileFault;

// Ordered so that std::max over the files keeps the worst: two valid files and one unreadable give
// 2.
constexpr int kValid = 0;
constexpr int kInvalid = 1;
constexpr int kUnreadable = 2;

int StatusOf(const FileCheck& check) {
  switch (check.outcome) {
    case FileCheckOutcome::Valid: return kValid;
    case FileCheckOutcome::Invalid: return kInvalid;
    case FileCheckOutcome::Unreadable: return kUnreadable;
  }
  // Reached only for a value outside the enumerators, which is treated as unreadable.
  return kUnreadable;
}

std::string FaultLine(const std::string& file, const FileFault& fault) {
  std::string line = file;
  if (fault.line > 0) line += ":" + std::to_string(fault.line);
  line += ": ";
  if (!fault.element.empty()) line += "要素 " + fault.element + ": ";
  return line + fault.text;
}

nlohmann::json JsonOf(const std::string& file, const FileCheck& check) {
  nlohmann::json faults = nlohmann::json::array();
  for (const FileFault& fault : check.faults)
    faults.push_back({{"line", fault.line}, {"element", fault.element}, {"text", fault.text}});
  return {{"file", file},
          {"readable", check.outcome != FileCheckOutcome::Unreadable},
          {"valid", check.outcome == FileCheckOutcome::Valid},
          {"faults", faults}};
}

}  // namespace

int RunCliCheck(const TCliCheckOptions& options, std::ostream& out, std::ostream& err) {
  int status = kValid;
  nlohmann::json report = nlohmann::json::array();
  for (const std::string& file : options.files) {
    const FileCheck check = exporting::CheckIntermediateFile(file);
    status = std::max(status, StatusOf(check));
    if (options.json) {
      report.push_back(JsonOf(file, check));
      continue;
    }
    // A file that cannot be read is a failure of the command, told where failures go.
    std::ostream& to = check.outcome == FileCheckOutcome::Unreadable ? err : out;
    // Only a valid file gets a confirmation line; an invalid or unreadable file shows just its
    // faults.
    if (check.outcome == FileCheckOutcome::Valid) to << file << ": 正しい中間ファイルです。\n";
    for (const FileFault& fault : check.faults) to << FaultLine(file, fault) << '\n';
  }
  // In JSON mode nothing is printed per file, so an unreadable file appears only in the array on
  // out.
  if (options.json) out << report.dump(2) << '\n';
  out.flush();
  return status;
}

}  // namespace suirei::app
