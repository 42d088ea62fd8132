#pragma once
// Folder names the accounting product's databases can hold. The databases keep their folders
// in SJIS_0208 (JIS X 0208), and the engine is given file names in it: a folder named with a
// character outside it ("①", "㈱", "髙", "～") fails in one place or another (an embedded
// opening that cannot transliterate the name, a server that finds no data). Such a folder is
// refused up front on every path, with the character named.

#include <string>

namespace suirei::app {

// Empty when every character of `folder` fits; otherwise the message for the user.
std::string RefuseDatabaseFolderName(const std::string& folder);

}  // namespace suirei::app
