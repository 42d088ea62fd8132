#pragma once
// An intermediate file read back as its leaves, for comparing two files: each element that holds
// a value, with the block it stands in, in the order of the file. Only a file the check passes
// is read: what is compared is what the importer would take.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "export/intermediate_file_check.h"

namespace suirei::exporting {

struct TStatementLeaf {
  std::string block;    // "SYSTEM", "BASIC", "SYUYOUKAMOKU" or "TUKIBETUURIAGEDAKA"
  std::string element;  // "URIAGE_SYUUNYUUDAKA", "JINKENHI_04"
  std::string text;     // UTF-8
};

struct TStatementFile {
  std::filesystem::path path;
  std::vector<TStatementLeaf> leaves;
  // The text of `element` ("" when it has none or the file lacks it).
  std::string Text(std::string_view element) const;
};

// Refuses a file that cannot be read or does not pass the check, with the check's words.
class EStatementFile : public std::runtime_error {
 public:
  EStatementFile(const std::string& message, FileCheck check)
      : std::runtime_error(message), check_(std::move(check)) {}
  const FileCheck& Check() const { return check_; }

 private:
  FileCheck check_;
};

TStatementFile ReadStatementFile(const std::filesystem::path& file);
// The same for bytes kept elsewhere (`name` stands for them in the messages).
TStatementFile ReadStatementBytes(std::string_view bytes, const std::filesystem::path& name);

}  // namespace suirei::exporting
