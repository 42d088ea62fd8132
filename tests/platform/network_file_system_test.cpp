#include "platform/network_file_system.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/network_drives.h"
#include "support/testkit.h"

namespace suirei::platform {
namespace {

namespace fs = std::filesystem;

// A small table as the kernel writes it: escaped blanks and backslashes, a Japanese share, a
// share mounted twice over the same point, local and host-sharing types, and a cut line.
constexpr const char* kMounts =
    "/dev/vda / ext4 rw,relatime 0 0\n"
    "srv:/export/office /mnt/office nfs4 rw,vers=4.2 0 0\n"
    "//nas/経理 /mnt/経理\\040共有 cifs rw 0 0\n"
    "u@host:/data /home/u/remote\\040dir\\011x fuse.sshfs rw 0 0\n"
    "tmpfs /mnt/office/cache tmpfs rw 0 0\n"
    "hostshare /mnt/host 9p rw,trans=virtio 0 0\n"
    "srv2:/export/office /mnt/office nfs rw 0 0\n"
    "//nas/a\\134b /mnt/a\\134b smb3 rw 0 0\n"
    "cut-line\n"
    "\n";

TEST(MountTable, LinesAreReadWithTheKernelsEscapesUndone) {
  const auto mounts = ParseMountTable(kMounts);
  std::vector<std::string> read;
  for (const auto& m : mounts)
    read.push_back(m.Source + "|" + m.MountPoint.string() + "|" + m.Type);
  const std::vector<std::string> expected = {
      "/dev/vda|/|ext4",
      "srv:/export/office|/mnt/office|nfs4",
      "//nas/経理|/mnt/経理 共有|cifs",
      "u@host:/data|/home/u/remote dir\tx|fuse.sshfs",
      "tmpfs|/mnt/office/cache|tmpfs",
      "hostshare|/mnt/host|9p",
      "srv2:/export/office|/mnt/office|nfs",
      "//nas/a\\b|/mnt/a\\b|smb3",
  };
  EXPECT_EQ(read, expected);

  const std::string odd = "経理 共有\tx\ny\\z\\040";
  EXPECT_EQ(EscapeMountField(odd), "経理\\040共有\\011x\\012y\\134z\\134040");
  EXPECT_EQ(UnescapeMountField(EscapeMountField(odd)), odd);
  EXPECT_EQ(UnescapeMountField("a\\04b\\"), "a\\04b\\");  // not an escape: kept as written
}

TEST(MountTable, NetworkMountsAreTheSharesEachOnce) {
  const std::vector<fs::path> expected = {"/mnt/office", "/mnt/経理 共有", "/home/u/remote dir\tx",
                                          "/mnt/a\\b"};
  EXPECT_EQ(NetworkMountPoints(ParseMountTable(kMounts)), expected);
}

TEST(MountTable, AFolderLiesOnTheInnermostMountThatContainsIt) {
  const auto mounts = ParseMountTable(kMounts);
  const struct Case {
    const char* folder;
    const char* type;
  } cases[] = {
      {"/mnt/office/ledorazaimu/sv0001", "nfs"},  // the later of two mounts on one point
      {"/mnt/office", "nfs"},
      {"/mnt/office/", "nfs"},
      {"/mnt/officeX/data", "ext4"},     // a longer name is not inside
      {"/mnt/office/cache/x", "tmpfs"},  // a local mount inside a share
      {"/mnt/経理 共有/ledorazaimu", "cifs"},
      {"/home/u/remote dir\tx", "fuse.sshfs"},
      {"/home/u/remote dir", "ext4"},
      {"/var/lib", "ext4"},
  };
  for (const auto& c : cases) {
    const auto mount = ContainingMount(c.folder, mounts);
    ASSERT_TRUE(mount) << c.folder;
    EXPECT_EQ(mount->Type, c.type) << c.folder;
  }
}

// In a mount namespace of its own (so nothing outside sees it), a child mounts a tmpfs on a
// folder named with a blank and Japanese: the real table must show it by that name, and a
// local file system must not pass for a network drive. Needs root.
TEST(MountTable, ARealLocalMountIsReadByItsNameAndIsNoNetworkDrive) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting needs root";
  testkit::ScratchDir scratch;
  const fs::path point = scratch / "共有 ドライブ";
  fs::create_directories(point);
  const pid_t child = ::fork();
  if (child == 0) {
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("suirei-test", point.c_str(), "tmpfs", 0, nullptr) != 0)
      ::_exit(10);
    const auto mounts = ReadMountTable();
    const bool listed = std::any_of(mounts.begin(), mounts.end(), [&](const MountEntry& m) {
      return m.MountPoint == point && m.Type == "tmpfs" && m.Source == "suirei-test";
    });
    if (!listed) ::_exit(1);
    const auto mount = ContainingMount(point / "ledorazaimu", mounts);
    if (!mount || mount->MountPoint != point) ::_exit(2);
    if (OnNetworkFileSystem(point.string()) || LiesOnNetworkDrive(point)) ::_exit(3);
    const auto current = CurrentNetworkFolders();
    if (std::find(current.begin(), current.end(), point) != current.end()) ::_exit(4);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 10) GTEST_SKIP() << "no mount namespace here";
  EXPECT_EQ(WEXITSTATUS(status), 0)
      << "1 not listed, 2 not found for its folder, 3 taken for a network drive, 4 listed as one";
}

}  // namespace
}  // namespace suirei::platform
