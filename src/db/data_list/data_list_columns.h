#pragma once
// Texts shared by the list control's files.

// The database's UPPER changes the ASCII letters only; so does UpperAscii of core/ascii_case.h,
// which the list's files use for it.

#include <string>

#include "core/ascii_case.h"
#include "core/paths.h"
#include "text/cp932.h"
#include "text/sjis.h"

namespace suirei::db {

// The columns of a parent row as the list reads them.
inline constexpr const char* kListColumns =
    "SELECT REC,ENTTEXT,SHOUGOU,PASNAME,NETDRIVE,DATATYPE,CODETYPE,NENDO,KISHU,KIMATU,DATALOCK,"
    "KYOYULOCK,TANTOU,VER_MAJOR,VER_MINOR1,VER_MINOR2,VER_TEXT,UPDATE_LOCK,GASSAN,DATACODE,"
    "DATA_STATUS,YOBI1,YOBI2,YOBI3";

// An entry name as the 40 bytes of ENTTEXT hold it: cut before a double-byte character whose
// first byte would be the 40th. A text CP932 cannot hold is left to the database to refuse.
inline std::string CutEntryName(const std::string& name) {
  constexpr std::size_t kEntryNameBytes = 40;
  try {
    return text::Cp932ToUtf8(text::CutToBytes(text::Utf8ToCp932(name), kEntryNameBytes));
  } catch (const text::ETextConversion&) {
    return name;
  }
}

// A folder of a list record that is empty or only blanks: a row without a data set.
inline bool IsBlank(const std::string& text) {
  return text.find_first_not_of(" \t") == std::string::npos;
}

// The last component of a folder ("/a/b/0003/" gives "0003").
inline std::string LastComponent(const std::string& path) {
  std::string trimmed = ToNativeSeparators(path);
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  const auto slash = trimmed.rfind('/');
  return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

}  // namespace suirei::db
