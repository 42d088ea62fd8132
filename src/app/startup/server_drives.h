#pragma once
// The drives of the data server's settings, as this platform has them.
//
// The accounting product names the folder of the server's system database by one of the
// server's drives C: to Z: followed by the data folder of AppInfo.ini (ServerDir). A POSIX
// server has one root instead, so the list here is:
//
//   "C:"  the root "/"                    SYSDIR = "/ledorazaimu/data"
//   "D:"  the folder of D in the drive   SYSDIR = "/srv/share/ledorazaimu/data"
//   ...   table (network_drives.h)
//
// A letter of the drive table stands for the folder where a share of the server is mounted
// here; the server must hold it under the same path (the usual way shares are exported and
// mounted), since the server opens SYSDIR as its own folder. SYSDIR holds that absolute
// folder, so the logon and the command line use it without the table, and the dialog maps it
// back to the drive whose folder is the longest one containing it ("C:" for any other).

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/network_drives.h"

namespace suirei::app {

struct TServerDrive {
  std::string Name;              // "C:", "D:" ...
  std::filesystem::path Folder;  // what the name stands for
};

// "C:" for the root, then the recorded drives in the order given.
std::vector<TServerDrive> ServerDrives(const std::vector<platform::NetworkDrive>& recorded);
// The same for the drive table of this machine; a table that cannot be read offers only "C:"
// (the table's own error is told where drives are used for data; here the root still works).
std::vector<TServerDrive> ServerDrives();

// The drive's folder followed by the data folder ("\" taken as the separator).
std::string ServerSysDir(const TServerDrive& drive, std::string_view dataPath);
// The index of the drive that holds `sysDir`; 0 ("C:") when no other does.
std::size_t DriveIndexOf(const std::vector<TServerDrive>& drives, std::string_view sysDir);

}  // namespace suirei::app
