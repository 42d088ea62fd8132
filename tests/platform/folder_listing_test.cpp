#include "platform/folder_listing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/testkit.h"

namespace suirei::platform {
namespace {

namespace fs = std::filesystem;

// A data area's children are numbered by their place in this listing, so it must not depend on
// the order in which the file system happens to keep them.
TEST(FolderListing, SubfoldersComeByNameWithoutRegardToCase) {
  testkit::ScratchDir scratch;
  for (const char* name : {"sv0010", "経理", "sv0002", "b", "Sv0003", "A", "sv0001", "SV0001"})
    fs::create_directory(scratch / name);
  testkit::WriteFileBytes(scratch / "sv0000.txt", "a file is no folder");
  fs::create_directory_symlink(scratch / "b", scratch / "sv0004");
  fs::create_directory_symlink(scratch / "gone", scratch / "sv0005");
  const std::vector<std::string> expected = {"A",      "b",      "SV0001", "sv0001",
                                             "sv0002", "Sv0003", "sv0004", "sv0010", "経理"};
  EXPECT_EQ(ListSubfolders(scratch.path()), expected);
  EXPECT_THROW(ListSubfolders(scratch / "missing"), fs::filesystem_error);
}

}  // namespace
}  // namespace suirei::platform
