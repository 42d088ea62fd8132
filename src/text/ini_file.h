#pragma once
// An ini file in CP932 as the accounting product writes them: "[section]" headers and
// "key=value" lines. The whole file is converted to UTF-8 before it is parsed (Shift_JIS trail
// bytes include '[', '\' and ']', so a byte-level parser would break on Japanese keys).
//
// Sections and keys keep their order, and sections, keys and lines the program does not know
// are kept when the file is written back. Section and key names compare case-insensitively
// (ASCII), as the platform's ini functions do. Changes stay in memory until `UpdateFile`.

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "text/replace_file.h"

namespace suirei::text {

// The file exists but cannot be read, or is not CP932 text, or cannot be written.
class EIniFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class IniFile {
 public:
  // Reads the file when it exists; a missing file is an empty ini. Throws EIniFileError when
  // the file exists but cannot be read or converted: such a file is never rewritten. With
  // LinkPolicy::Refuse a symbolic link at the path is neither read nor written through.
  explicit IniFile(std::filesystem::path path, LinkPolicy links = LinkPolicy::Follow,
                   Durability durability = Durability::Synced);
  ~IniFile();
  IniFile(IniFile&&) noexcept;
  IniFile& operator=(IniFile&&) noexcept;

  const std::filesystem::path& Path() const;
  // True when the file existed when it was read (or has been written since).
  bool FileExists() const;

  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;
  // Section names in file order.
  std::vector<std::string> Sections() const;
  // Key names of a section in file order.
  std::vector<std::string> Keys(std::string_view section) const;
  // The section's lines as "key=value" (and any other lines it holds), in file order.
  std::vector<std::string> SectionLines(std::string_view section) const;

  // The value, or `fallback` when the key is missing. With `maxBytes`, a value longer than that
  // many CP932 bytes is cut on a character boundary (the platform reads into a fixed buffer).
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view fallback,
                         std::size_t maxBytes = std::string::npos) const;
  // A decimal integer (optional sign, surrounding blanks allowed); `fallback` when missing or
  // not an integer.
  int ReadInteger(std::string_view section, std::string_view key, int fallback) const;
  // Flags are "YES"/"NO": true only for "YES" (compared in upper case); `fallback` when missing.
  bool ReadFlag(std::string_view section, std::string_view key, bool fallback) const;

  // Adds the section at the end and the key at the end of its section when new; replaces the
  // value in place otherwise. Throws EIniFileError when the value cannot be held in CP932.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int value);
  void WriteFlag(std::string_view section, std::string_view key, bool value);  // "YES" / "NO"
  void DeleteKey(std::string_view section, std::string_view key);
  void EraseSection(std::string_view section);

  // Writes the whole file in CP932 with CR LF line ends, through a temporary file renamed into
  // place, so a failed write never leaves a half-written file; a file that already holds these
  // bytes is left untouched. Throws EIniFileError.
  void UpdateFile();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace suirei::text
