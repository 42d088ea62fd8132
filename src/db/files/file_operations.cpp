/*
 * Runs the mode-selected file and folder operations on absolute paths, and answers every refusal
 * or filesystem error with false. Both entry points upper-case the mode, so "fdel" equals "FDEL",
 * and pass each path through ToAbsolutePath. The std::error_code overloads keep filesystem errors
 * from throwing.
 */
#include "db/files/file_operations.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace suirei::db {
namespace {

namespace fs = std::filesystem;

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// Paths may come in the product's form, where "\" is this platform's "/".
bool ToAbsolutePath(const std::string& text, fs::path& path) {
  std::string native = text;
  std::replace(native.begin(), native.end(), '\\', '/');
  // "\data\a.txt" becomes "/data/a.txt" and passes, while "data/a.txt" or an empty string is
  // refused.
  if (native.empty() || native.front() != '/') return false;
  path = fs::path(native);
  return true;
}

}  // namespace

bool FileOperation(const std::string& mode, const std::string& path1, const std::string& path2) {
  const std::string op = Upper(mode);
  fs::path source;
  if (!ToAbsolutePath(path1, source)) return false;
  std::error_code error;
  if (op == "FEXIST") return fs::is_regular_file(source, error);
  if (op == "FDEL") {
    // Files only: a folder named by mistake must not disappear with this mode.
    return fs::is_regular_file(source, error) && fs::remove(source, error);
  }
  if (op == "FCOPY") {
    fs::path target;
    if (!ToAbsolutePath(path2, target)) return false;
    return fs::copy_file(source, target, fs::copy_options::overwrite_existing, error) && !error;
  }
  return false;
}

bool DirectoryTest(const std::string& mode, const std::string& path) {
  const std::string op = Upper(mode);
  fs::path folder;
  if (!ToAbsolutePath(path, folder)) return false;
  std::error_code error;
  if (op == "DEXIST") return fs::is_directory(folder, error);
  if (op == "MKDIR") {
    // create_directories answers false for a folder that already existed, so success is judged by
    // the folder existing afterwards. An existing folder therefore gives true.
    fs::create_directories(folder, error);
    return !error && fs::is_directory(folder, error);
  }
  if (op == "RMDIR") {
    // Empty folders only, as the product's directory removal does.
    return fs::is_directory(folder, error) && fs::is_empty(folder, error) &&
           fs::remove(folder, error);
  }
  return false;
}

}  // namespace suirei::db
