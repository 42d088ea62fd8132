#pragma once
// The file written before a given one for the same data set and period, as the history keeps
// it: found by the given file's bytes (a file edited or written by another program is not in
// the history), its bytes from the history's copies (the file itself is usually written over).

#include <filesystem>
#include <string>
#include <variant>

#include "app/history/file_history.h"

namespace suirei::app {

struct TPreviousFile {
  TWrittenFile record;  // of the earlier file
  std::string bytes;
};

// The earlier file, or why there is none to compare with (Japanese, for the user).
std::variant<TPreviousFile, std::string> PreviousFileOf(const std::filesystem::path& logFolder,
                                                        const std::filesystem::path& file);

}  // namespace suirei::app
