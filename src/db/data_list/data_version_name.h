#pragma once
// The edition name under which the data list and the information file show a data version.

#include <string>

namespace suirei::db {

// The name of the data version major.minor1: the product's early test edition for major 0
// with a first minor above 0, otherwise the text "%d.%d" itself (this program knows no
// installed product editions to name it by).
std::string DataVersionName(int major, int minor1);

}  // namespace suirei::db
