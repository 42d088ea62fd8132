#pragma once
// The Japanese explanation that the database error log and the computation's error report print
// beside a Firebird status code, so that a user reading the log sees what the code means.

#include <cstddef>
#include <string>

namespace suirei::db {

// The explanation of `statusCode`, e.g. "（ファイルの入出力エラーが発生しました）" for 335544344;
// a single blank " " for a code without one. 335544788 is explained only with the SQL code -901
// and 336330817 only with -902.
std::string FbErrorDescription(long statusCode, int sqlCode);

// How many status codes have an explanation.
std::size_t FbErrorTableSize();

}  // namespace suirei::db
