// Replacing a file through a temporary file beside it: names as long as the file system allows,
// and what a symbolic link at the path means.
#include "text/replace_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/testkit.h"

namespace suirei::text {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

std::string Repeat(const std::string& unit, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += unit;
  return text;
}

// 255 bytes is the longest name the usual Linux file systems hold; any temporary name made
// longer than the target's would fail there.
TEST(ReplaceFileTest, NamesAsLongAsTheFileSystemAllowsAreWrittenAndReplaced) {
  struct Case {
    const char* label;
    std::string name;
  } cases[] = {
      {"255 ASCII bytes", Repeat("a", 251) + ".xml"},
      {"255 bytes of Japanese", Repeat("中", 83) + "ab.xml"},
      {"one-letter name", "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_LE(c.name.size(), 255u);
    const testkit::ScratchDir dir;
    const fs::path file = dir / c.name;
    ReplaceFileContents(file, "first");
    ReplaceFileContents(file, "second");
    EXPECT_EQ(testkit::ReadFileBytes(file), "second");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{c.name}) << "no temporary file is left";
  }
}

TEST(ReplaceFileTest, ALinkIsFollowedOrRefusedAsTheCallerSays) {
  struct Case {
    const char* label;
    LinkPolicy links;
    bool written;
  } cases[] = {
      {"followed", LinkPolicy::Follow, true},
      {"refused", LinkPolicy::Refuse, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const testkit::ScratchDir dir;
    testkit::WriteFileBytes(dir / "victim", "precious");
    fs::create_symlink(dir / "victim", dir / "SrRendo.ini");
    if (c.written) {
      ReplaceFileContents(dir / "SrRendo.ini", "new", c.links);
    } else {
      try {
        ReplaceFileContents(dir / "SrRendo.ini", "new", c.links);
        ADD_FAILURE() << "written through the link";
      } catch (const std::system_error& e) {
        EXPECT_EQ(e.code(), std::errc::too_many_symbolic_link_levels);
      }
    }
    EXPECT_EQ(testkit::ReadFileBytes(dir / "victim"), c.written ? "new" : "precious");
    EXPECT_TRUE(fs::is_symlink(dir / "SrRendo.ini"));
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"SrRendo.ini", "victim"}));
  }
}

// Files that must agree are replaced together or not at all: a set that cannot stage every file
// (here one whose folder has gone) leaves all of them as they were and no temporary file behind.
TEST(ReplaceFileTest, ASetIsReplacedWholeOrNotAtAll) {
  const testkit::ScratchDir dir;
  const fs::path page = dir / "page.html";
  const fs::path file = dir / "file.xml";
  testkit::WriteFileBytes(page, "old page");
  testkit::WriteFileBytes(file, "old file");
  {
    TFileSetReplacement set;
    set.Stage(page, "new page");
    EXPECT_THROW(set.Stage(dir / "gone" / "file.xml", "new file"), std::system_error);
  }
  EXPECT_EQ(testkit::ReadFileBytes(page), "old page");
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"file.xml", "page.html"}));

  TFileSetReplacement set;
  set.Stage(page, "new page");
  set.Stage(file, "new file");
  EXPECT_EQ(testkit::ReadFileBytes(page), "old page");  // nothing moves before the commit
  set.Commit();
  EXPECT_EQ(testkit::ReadFileBytes(page), "new page");
  EXPECT_EQ(testkit::ReadFileBytes(file), "new file");
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"file.xml", "page.html"}));
}

// A file made in a folder a group shares (set-group-ID, group-writable) is the group's to write
// whatever the umask, so the next user of the group can update it; elsewhere the umask decides,
// and a file that exists keeps its mode.
TEST(ReplaceFileTest, ANewFileInAGroupsFolderIsTheGroupsToWrite) {
  const testkit::ScratchDir scratch;
  const mode_t oldMask = ::umask(022);
  const struct {
    const char* folder;
    fs::perms mode;
    fs::perms expected;
  } cases[] = {
      {"shared", fs::perms::owner_all | fs::perms::group_all | fs::perms::set_gid,
       fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
           fs::perms::group_write | fs::perms::others_read},
      {"private", fs::perms::owner_all | fs::perms::group_all,
       fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
           fs::perms::others_read},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    const fs::path folder = scratch / c.folder;
    fs::create_directory(folder);
    fs::permissions(folder, c.mode);
    ReplaceFileContents(folder / "Suirei.ini", "[GAIKYOUSYO]\r\n");
    EXPECT_EQ(fs::status(folder / "Suirei.ini").permissions(), c.expected);
  }
  fs::permissions(scratch / "shared" / "Suirei.ini", fs::perms::owner_read | fs::perms::owner_write);
  ReplaceFileContents(scratch / "shared" / "Suirei.ini", "[GAIKYOUSYO]\r\nDATA=x\r\n");
  EXPECT_EQ(fs::status(scratch / "shared" / "Suirei.ini").permissions(),
            fs::perms::owner_read | fs::perms::owner_write)
      << "an existing file keeps the mode it was given";
  ::umask(oldMask);
}

}  // namespace
}  // namespace suirei::text
