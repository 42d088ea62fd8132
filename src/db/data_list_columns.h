#pragma once
// Texts shared by the list control's files.

#include <algorithm>
#include <cctype>
#include <string>

namespace suirei::db {

// The columns of a parent row as the list reads them.
inline constexpr const char* kListColumns =
    "SELECT REC,ENTTEXT,SHOUGOU,PASNAME,NETDRIVE,DATATYPE,CODETYPE,NENDO,KISHU,KIMATU,DATALOCK,"
    "KYOYULOCK,TANTOU,VER_MAJOR,VER_MINOR1,VER_MINOR2,VER_TEXT,UPDATE_LOCK,GASSAN,DATACODE,"
    "DATA_STATUS,YOBI1,YOBI2,YOBI3";

// The database's UPPER changes the ASCII letters only; so does this, leaving every byte of a
// multi-byte character as it is.
inline std::string UpperAscii(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
    return static_cast<char>(c < 0x80 ? std::toupper(c) : c);
  });
  return text;
}

}  // namespace suirei::db
