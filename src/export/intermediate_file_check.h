#pragma once
// Is this file an intermediate file the tax-form application can import? It is read with a real
// XML parser (libxml2, which honours the file's Shift_JIS declaration) and validated against the
// schema of the file (intermediate_file.xsd, built into the program); each fault is told in
// Japanese with its line and element.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace suirei::exporting {

struct FileFault {
  int line = 0;         // 0 when the parser names none
  std::string element;  // "" when the fault is not in an element (the file as a whole)
  std::string text;     // what is wrong, in Japanese (UTF-8)
};

enum class FileCheckOutcome { Valid, Invalid, Unreadable };

struct FileCheck {
  FileCheckOutcome outcome = FileCheckOutcome::Valid;
  std::vector<FileFault> faults;  // Invalid: at least one; Unreadable: the reason
};

FileCheck CheckIntermediateFile(const std::filesystem::path& file);
// The same for bytes already read (`name` stands for the file in the parser's words).
FileCheck CheckIntermediateBytes(std::string_view bytes, const std::string& name);

// A whole file read for a check: its bytes, or why it cannot be read (in Japanese).
struct FileBytes {
  bool read = false;
  std::string bytes;
  std::string reason;
};
FileBytes ReadFileForCheck(const std::filesystem::path& file);

// The schema, as installed beside the documentation.
std::string_view IntermediateFileSchema();

}  // namespace suirei::exporting
