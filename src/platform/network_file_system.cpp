/*
 * Decides whether a folder lies on a share of another machine: first by the statfs magic of its
 * file system, then by the type of the mount-table entry that contains it. The table comes from
 * /proc/self/mounts, is split into fields separated by blanks, and has its octal escapes undone.
 * NormalFolder gives the one form in which LiesInside and ContainingMount compare paths, component
 * by component. EscapeMountField writes the same escapes that UnescapeMountField reads, for the
 * four characters it escapes. Every OnNetworkFileSystem call that reaches the table reads it
 * afresh; nothing is cached.
 */
#include "platform/network_file_system.h"

#include <sys/vfs.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <system_error>

namespace suirei::platform {
namespace fs = std::filesystem;

namespace {

bool IsNetworkMagic(unsigned long type) {
  switch (type) {
    case 0x6969UL:      // NFS
    case 0x517BUL:      // SMB
    case 0xFF534D42UL:  // CIFS
    case 0xFE534D42UL:  // SMB2
    case 0x564CUL:      // NCP
    case 0x73757245UL:  // Coda
    case 0x5346414FUL:  // AFS
      return true;
    default:
      return false;
  }
}

bool IsOctal(char c) { return c >= '0' && c <= '7'; }

// Splits on runs of spaces and tabs, so no empty field ever appears: "a  b" gives two fields, not
// three.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t pos = 0;
  while (pos < line.size()) {
    const std::size_t start = line.find_first_not_of(" \t", pos);
    if (start == std::string_view::npos) break;
    const std::size_t end = std::min(line.find_first_of(" \t", start), line.size());
    fields.push_back(line.substr(start, end - start));
    pos = end;
  }
  return fields;
}

}  // namespace

fs::path NormalFolder(const fs::path& path) {
  fs::path normal = path.lexically_normal();
  // lexically_normal keeps a trailing separator as an empty filename ("/mnt/a/" stays "/mnt/a/"),
  // which parent_path drops. The root "/" has no relative path and is left as it is.
  if (normal.has_relative_path() && !normal.has_filename()) normal = normal.parent_path();
  return normal;
}

std::string UnescapeMountField(std::string_view field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    // Only a backslash followed by three octal digits is an escape; any other backslash is copied
    // as it stands. "\040" gives 0*64 + 4*8 + 0 = 32, a space.
    if (field[i] == '\\' && i + 3 < field.size() && IsOctal(field[i + 1]) &&
        IsOctal(field[i + 2]) && IsOctal(field[i + 3])) {
      out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                               (field[i + 3] - '0'));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

std::string EscapeMountField(std::string_view field) {
  static constexpr std::string_view kEscaped(" \t\n\\");
  std::string out;
  for (char c : field) {
    if (kEscaped.find(c) == std::string_view::npos) {
      out += c;
      continue;
    }
    const auto code = static_cast<unsigned char>(c);
    // Writes three octal digits, most significant first. Space 32 gives 0, 4, 0, so "\040".
    // Backslash 92 gives 1, 3, 4, so "\134".
    out += {'\\', static_cast<char>('0' + code / 64), static_cast<char>('0' + code / 8 % 8),
            static_cast<char>('0' + code % 8)};
  }
  return out;
}

std::vector<MountEntry> ParseMountTable(std::string_view text) {
  std::vector<MountEntry> mounts;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    const auto fields = Fields(text.substr(0, end));
    // Steps past the newline; the min keeps a last line that has no newline from going beyond the
    // end.
    text.remove_prefix(std::min(end + 1, text.size()));
    if (fields.size() < 3) continue;
    mounts.push_back({UnescapeMountField(fields[0]), fs::path(UnescapeMountField(fields[1])),
                      UnescapeMountField(fields[2])});
  }
  return mounts;
}

std::vector<MountEntry> ReadMountTable() {
  std::ifstream in("/proc/self/mounts", std::ios::binary);
  if (!in) return {};
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return ParseMountTable(text);
}

bool IsNetworkFileSystemType(std::string_view type) {
  static constexpr std::array<std::string_view, 14> kTypes = {
      "nfs",  "nfs4", "cifs",           "smb3",       "smbfs", "ncpfs",  "afs",
      "coda", "ceph", "fuse.glusterfs", "fuse.sshfs", "davfs", "lustre", "glusterfs"};
  return std::find(kTypes.begin(), kTypes.end(), type) != kTypes.end();
}

std::vector<fs::path> NetworkMountPoints(const std::vector<MountEntry>& mounts) {
  std::vector<fs::path> points;
  for (const auto& mount : mounts) {
    if (!IsNetworkFileSystemType(mount.Type)) continue;
    fs::path point = NormalFolder(mount.MountPoint);
    if (std::find(points.begin(), points.end(), point) == points.end()) points.push_back(point);
  }
  return points;
}

bool LiesInside(const fs::path& folder, const fs::path& drive) {
  const fs::path f = NormalFolder(folder), d = NormalFolder(drive);
  auto fi = f.begin(), di = d.begin();
  // Walks the drive's components; the folder must hold each one in the same place. "/mnt/ab" is
  // not inside "/mnt/a", because "ab" differs from "a", unlike a plain string-prefix test.
  for (; di != d.end(); ++di, ++fi)
    if (fi == f.end() || *fi != *di) return false;
  return true;
}

std::optional<MountEntry> ContainingMount(const fs::path& folder,
                                          const std::vector<MountEntry>& mounts) {
  std::optional<MountEntry> found;
  std::size_t foundLength = 0;
  for (const auto& mount : mounts) {
    // The length of the normalised mount point; a longer containing point is a deeper mount.
    const std::size_t length = NormalFolder(mount.MountPoint).native().size();
    // A later mount on the same point covers the earlier one, hence ">=".
    if (LiesInside(folder, mount.MountPoint) && (!found || length >= foundLength)) {
      found = mount;
      foundLength = length;
    }
  }
  return found;
}

bool OnNetworkFileSystem(const std::string& folder) {
  struct statfs info {};
  if (statfs(folder.c_str(), &info) != 0) return false;
  if (IsNetworkMagic(static_cast<unsigned long>(info.f_type))) return true;
  // FUSE shares (sshfs and the like) carry FUSE's own magic: only the table tells their kind.
  std::error_code ec;
  // Resolves symbolic links in the existing part, so the folder meets the mount points in their
  // real form.
  const fs::path real = fs::weakly_canonical(fs::absolute(folder, ec), ec);
  if (ec) return false;
  const auto mount = ContainingMount(real, ReadMountTable());
  return mount && IsNetworkFileSystemType(mount->Type);
}

}  // namespace suirei::platform
