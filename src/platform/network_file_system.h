#pragma once
// Network file systems: which mounts of the kernel's mount table are shares of another machine,
// and whether a folder lies on one. What lies on such a mount may be used by other machines at
// the same time.
//
// Network types: nfs, nfs4, cifs, smb3, smbfs, ncpfs, afs, coda, ceph, glusterfs,
// fuse.glusterfs, fuse.sshfs, davfs, lustre. Not 9p: virtual machines and WSL reach their
// host's own disks through it, which no other workstation shares; and not autofs, the
// placeholder under which the real (listed) mount appears. Anything else that is a share is
// declared through the override of network_drives.h.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace suirei::platform {

struct MountEntry {
  std::string Source;
  std::filesystem::path MountPoint;
  std::string Type;
};

// Lines of the kernel's table (/proc/self/mounts): source, mount point, type, options, two
// numbers. Space, tab, newline and backslash in a field are written as octal escapes ("\040");
// they are undone. Lines with fewer than three fields are skipped.
std::vector<MountEntry> ParseMountTable(std::string_view text);
// The running process's table; empty when it cannot be read.
std::vector<MountEntry> ReadMountTable();

bool IsNetworkFileSystemType(std::string_view type);

// The mount points of network type, each once, in table order.
std::vector<std::filesystem::path> NetworkMountPoints(const std::vector<MountEntry>& mounts);

// The mount that `folder` (absolute, normalised) lies on: the last listed one with the longest
// mount point containing it, compared by whole path components.
std::optional<MountEntry> ContainingMount(const std::filesystem::path& folder,
                                          const std::vector<MountEntry>& mounts);

// The lexically normal form without a trailing separator ("/mnt/a/" is "/mnt/a"): the one form
// in which folders are compared.
std::filesystem::path NormalFolder(const std::filesystem::path& path);

// True when `folder` is `drive` or lies inside it, compared by whole path components of the
// lexically normal forms.
bool LiesInside(const std::filesystem::path& folder, const std::filesystem::path& drive);

// The escapes of the mount table, for files that keep folders in the same form.
std::string EscapeMountField(std::string_view field);
std::string UnescapeMountField(std::string_view field);

// By the kernel's word for the file system under the folder (statfs), or else by the type of
// the mount it lies on. False when the folder cannot be examined.
bool OnNetworkFileSystem(const std::string& folder);

}  // namespace suirei::platform
