/*
 * Tests the filesystem helpers. IsSafePath decides whether a path may be touched. ShellDelete and
 * ShellCopyMove apply that decision before deleting, renaming, copying or moving a folder tree,
 * and report any refusal through the user port. CopyFileOver replaces one file with another. Each
 * test builds its files under a ScratchDir and reads the RecordingUserPort's messages to see what
 * the user would have been shown.
 */
#include "db/files/shell_operations.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/testkit.h"

namespace fs = std::filesystem;

namespace suirei::db {
namespace {

using testkit::ReadFileBytes;
using testkit::RecordingUserPort;
using testkit::ScratchDir;
using testkit::WriteFileBytes;

TEST(IsSafePath, RefusesBlankRootAndSystemFoldersInAnySpelling) {
  ScratchDir scratch;
  // The two links give scratch paths that resolve to the root and to /usr, so the cases below show
  // the check follows links rather than judging the text alone.
  fs::create_directory_symlink("/", scratch / "to-root");
  fs::create_directory_symlink("/usr", scratch / "to-usr");
  const struct {
    std::string path;
    bool safe;
  } cases[] = {
      {"", false},
      {"   ", false},
      {"/", false},
      {"//", false},
      {"\\", false},
      {"/usr", false},
      {"/usr/", false},
      {"\\etc", false},
      {"/usr/lib/..", false},
      {"/var/./", false},
      {(scratch / "to-root").string(), false},
      {(scratch / "to-usr").string(), false},
      {"/usr/local", true},
      {"/etc/suirei", true},
      {scratch.path().string(), true},
      {(scratch / "missing" / "folder").string(), true},
  };
  // Quoting the path in the failure output makes a blank or whitespace-only case visible.
  for (const auto& c : cases) EXPECT_EQ(IsSafePath(c.path), c.safe) << '"' << c.path << '"';
}

TEST(ShellDelete, RefusesTheRootAndSystemFoldersNamingThePath) {
  const struct {
    std::string path;
    int operation;
    std::string message;
  } cases[] = {
      {"/", 3, "ルート・システムディレクトリは、削除できません。</> \r"},
      {"/etc/", 3, "ルート・システムディレクトリは、削除できません。</etc/> \r"},
      {"/usr", 4, "ルート・システムディレクトリは、変更できません。</usr> \r"},
  };
  // Operation 3 gives the cannot-be-deleted text and operation 4 the cannot-be-changed text. Each
  // message ends with the refused path in angle brackets, a space and a carriage return.
  for (const auto& c : cases) {
    RecordingUserPort user;
    // The last flag is false here, yet the refusal is still shown, unlike the missing-path error
    // below, which appears only when that flag is true.
    EXPECT_FALSE(ShellDelete(user, c.path, c.operation, false, false, "/tmp/elsewhere"));
    ASSERT_EQ(user.messages.size(), 1u) << c.path;
    EXPECT_EQ(user.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(user.messages[0].text, c.message);
  }
  EXPECT_TRUE(fs::exists("/etc"));
}

TEST(ShellDelete, DeletesAndRenamesFolderTrees) {
  ScratchDir scratch;
  WriteFileBytes(scratch / "data/0001/ldacc.ini", "x");
  WriteFileBytes(scratch / "data/0002/ldacc.ini", "y");
  RecordingUserPort user;

  // Operation 3 removes the tree. Operation 4 on the next call moves it to the path in the last
  // argument, so the file from 0002 ends up under 0003.
  EXPECT_TRUE(ShellDelete(user, (scratch / "data/0001").string(), 3, true, true));
  EXPECT_FALSE(fs::exists(scratch / "data/0001"));
  EXPECT_TRUE(ShellDelete(user, (scratch / "data/0002").string(), 4, false, true,
                          (scratch / "data/0003").string()));
  EXPECT_EQ(ReadFileBytes(scratch / "data/0003/ldacc.ini"), "y");
  // Operations that succeed write nothing to the user port.
  EXPECT_TRUE(user.messages.empty());

  // A missing path fails; its error is shown only when asked for.
  EXPECT_FALSE(ShellDelete(user, (scratch / "data/0001").string(), 3, false, false));
  EXPECT_TRUE(user.messages.empty());
  // The same missing path with the last flag true yields exactly one message.
  EXPECT_FALSE(ShellDelete(user, (scratch / "data/0001").string(), 3, false, true));
  EXPECT_EQ(user.messages.size(), 1u);
}

TEST(ShellCopyMove, CopiesAndMovesLikeTheShell) {
  ScratchDir scratch;
  WriteFileBytes(scratch / "src/0001/ldacc.fdb", "db");
  fs::create_directory(scratch / "backup");
  RecordingUserPort user;

  // Into an existing folder under the source's name; to a new name otherwise.
  EXPECT_TRUE(ShellCopyMove(user, (scratch / "src/0001").string(), (scratch / "backup").string(), 2));
  EXPECT_EQ(ReadFileBytes(scratch / "backup/0001/ldacc.fdb"), "db");
  EXPECT_TRUE(ShellCopyMove(user, (scratch / "src/0001").string(),
                            (scratch / "new/deep/0009").string(), 2));
  EXPECT_EQ(ReadFileBytes(scratch / "new/deep/0009/ldacc.fdb"), "db");
  // Copying again overwrites without asking.
  WriteFileBytes(scratch / "src/0001/ldacc.fdb", "db2");
  // The repeat copy replaces the contents with "db2" and still adds no message, so no overwrite
  // question reaches the user port.
  EXPECT_TRUE(ShellCopyMove(user, (scratch / "src/0001").string(), (scratch / "backup").string(), 2));
  EXPECT_EQ(ReadFileBytes(scratch / "backup/0001/ldacc.fdb"), "db2");

  // Operation 1 moves. The source is gone afterwards, and since moved did not exist, the tree
  // takes that name rather than moved/0001.
  EXPECT_TRUE(ShellCopyMove(user, (scratch / "src/0001").string(), (scratch / "moved").string(), 1));
  EXPECT_FALSE(fs::exists(scratch / "src/0001"));
  EXPECT_EQ(ReadFileBytes(scratch / "moved/ldacc.fdb"), "db2");
  EXPECT_TRUE(user.messages.empty());

  // A folder copied into itself would never end.
  EXPECT_FALSE(ShellCopyMove(user, (scratch / "moved").string(), (scratch / "moved/sub").string(), 2));
  // A destination inside the source is refused with one message, and nothing is created.
  EXPECT_EQ(user.messages.size(), 1u);
  EXPECT_FALSE(fs::exists(scratch / "moved/sub"));
}

TEST(ShellCopyMove, RefusesSystemFoldersOnEitherSide) {
  ScratchDir scratch;
  const std::string mine = (scratch / "a").string();
  RecordingUserPort user;
  // Each refusal names both sides as source->destination in brackets, and the scratch side is
  // never created.
  EXPECT_FALSE(ShellCopyMove(user, mine, "/usr", 2));
  EXPECT_FALSE(ShellCopyMove(user, "/", mine, 1));
  ASSERT_EQ(user.messages.size(), 2u);
  EXPECT_EQ(user.messages[0].text, "指定ディレクトリ[" + mine + "->/usr]の複写・移動はできません。 \r");
  EXPECT_EQ(user.messages[1].text, "指定ディレクトリ[/->" + mine + "]の複写・移動はできません。 \r");
  EXPECT_FALSE(fs::exists(scratch / "a"));
}

TEST(CopyFileOver, ReplacesTheTarget) {
  ScratchDir scratch;
  WriteFileBytes(scratch / "from", "new");
  WriteFileBytes(scratch / "to", "old and longer");
  // The target was longer than the source, so equal bytes afterwards show it was truncated, not
  // overwritten in place.
  EXPECT_TRUE(CopyFileOver((scratch / "from").string(), (scratch / "to").string()));
  EXPECT_EQ(ReadFileBytes(scratch / "to"), "new");
  EXPECT_FALSE(CopyFileOver((scratch / "missing").string(), (scratch / "to").string()));
}

}  // namespace
}  // namespace suirei::db
