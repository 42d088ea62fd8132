#pragma once
// Copies the files of a data set between its folder and a shared folder. A copy that stops half
// way (network gone, disk full, process killed) must never leave a damaged company database,
// and on a shared server the copy may be the only one. So each file goes to a temporary name
// beside its target, is synced and compared byte for byte with its source, and only when every
// file of the set is complete are they renamed over the earlier ones: the target folder holds
// the earlier files or the complete new ones.

#include <filesystem>
#include <string>
#include <vector>

namespace suirei::db {

// The files of the data set in `folder`: every regular file named like the user database file
// `dataFile` with any extension ("ldacc.fdb" gives "ldacc.*"), in name order.
std::vector<std::filesystem::path> DataSetFiles(const std::filesystem::path& folder,
                                                const std::string& dataFile);

// Copies the data set's files from `from` into `to` (created with its parents when missing),
// with `databaseOnly` only the user database file; answers how many were copied. Throws
// std::system_error naming the file that failed; the target folder then holds what it held before
// (no temporary file is left behind).
int CopyDataSetFiles(const std::filesystem::path& from, const std::filesystem::path& to,
                     const std::string& dataFile, bool databaseOnly = false);

}  // namespace suirei::db
