/*
 * Builds the server drive list as "C:" for the root followed by the drive table's letters. It
 * joins a drive and the data folder into SYSDIR, and maps a SYSDIR back to the drive whose folder
 * is the longest one holding it.
 */
#include "app/startup/server_drives.h"

#include "core/paths.h"

namespace suirei::app {
namespace fs = std::filesystem;

namespace {

// Whether `folder` is `drive` or lies below it, compared by whole path elements.
bool Holds(const fs::path& drive, const fs::path& folder) {
  auto d = drive.begin();
  auto f = folder.begin();
  // An empty element ends the drive's walk, so "/srv/share/" holds "/srv/share/x", while
  // "/srv/sharex" fails on "share" against "sharex".
  for (; d != drive.end() && !d->empty(); ++d, ++f)
    if (f == folder.end() || *d != *f) return false;
  return true;
}

}  // namespace

std::vector<TServerDrive> ServerDrives(const std::vector<platform::NetworkDrive>& recorded) {
  // Entry 0 is always "C:" for the root, and DriveIndexOf answers it when no other drive matches.
  std::vector<TServerDrive> drives{{"C:", "/"}};
  for (const platform::NetworkDrive& drive : recorded)
    drives.push_back({std::string(1, drive.Letter) + ":", drive.Folder});
  return drives;
}

std::vector<TServerDrive> ServerDrives() {
  try {
    return ServerDrives(platform::NetworkDriveTable(platform::DriveTablePath()).Read());
  } catch (const platform::DriveTableError&) {
    // Only a table error is caught. The root alone is still offered.
    return ServerDrives(std::vector<platform::NetworkDrive>{});
  }
}

std::string ServerSysDir(const TServerDrive& drive, std::string_view dataPath) {
  std::string relative = ToNativeSeparators(dataPath);
  while (!relative.empty() && relative.front() == '/') relative.erase(0, 1);
  fs::path folder = (drive.Folder / relative).lexically_normal();
  // A trailing separator left by normalising is dropped, except for the root itself.
  if (!folder.has_filename() && folder != folder.root_path()) folder = folder.parent_path();
  return folder.string();
}

std::size_t DriveIndexOf(const std::vector<TServerDrive>& drives, std::string_view sysDir) {
  const fs::path folder = fs::path(ToNativeSeparators(sysDir)).lexically_normal();
  std::size_t best = 0;
  std::size_t bestLength = 0;
  // Index 0 is skipped because the root holds every folder. With D at "/srv" and E at
  // "/srv/share", "/srv/share/x" maps to E. Equal lengths keep the earlier drive.
  for (std::size_t i = 1; i < drives.size(); ++i) {
    const fs::path drive = drives[i].Folder.lexically_normal();
    const std::size_t length = drive.string().size();
    if (Holds(drive, folder) && length > bestLength) {
      best = i;
      bestLength = length;
    }
  }
  return best;
}

}  // namespace suirei::app
