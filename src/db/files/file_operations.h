#pragma once
// The file operations of the data module, the same on both sides of the network: the data
// module runs them on this computer in standalone operation, and the system database's
// procedures FILEOPERATION and DIRECTORYTEST (udr/) run them on the database server for client
// workstations. One implementation keeps the two modes answering alike.
//
// Paths are UTF-8; "\" counts as "/". They must be absolute: a relative path would be resolved
// against the working folder of whichever process runs the operation, which no caller knows.

#include <string>

namespace suirei::db {

// mode (any letter case) "FEXIST" file exists, "FCOPY" copy path1 to path2 replacing it,
// "FDEL" delete a file.
// Other modes, blank or relative paths and failures answer false.
bool FileOperation(const std::string& mode, const std::string& path1, const std::string& path2);

// mode "DEXIST" folder exists, "MKDIR" create with missing parents, "RMDIR" remove an empty
// folder. Other modes, blank or relative paths and failures answer false.
bool DirectoryTest(const std::string& mode, const std::string& path);

}  // namespace suirei::db
