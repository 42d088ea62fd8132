#pragma once
// The exception of the export path. The wizard shows its message and detail in an error box
// and counts the generation as failed.

#include <stdexcept>
#include <string>

namespace suirei::exporting {

class EDataExportError : public std::runtime_error {
 public:
  EDataExportError(const std::string& message, std::string detail, int code)
      : std::runtime_error(message), Detail(std::move(detail)), Code(code) {}

  std::string Detail;
  int Code;
};

}  // namespace suirei::exporting
