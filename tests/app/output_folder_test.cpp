// The folder a batch writes its files into: one that exists, outside the installation, links
// resolved.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/run/output_file_rule.h"
#include "support/testkit.h"

namespace suirei::app {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Each case gives one path to RefuseOutputFolder with the installation as the only protected
// folder. An empty result means the folder is accepted; any other result must contain that case's
// refusal.
TEST(OutputFolderTest, OnlyAnExistingFolderOutsideTheInstallationTakesTheFiles) {
  const testkit::ScratchDir scratch;
  const fs::path dir = scratch.path();
  const fs::path installation = dir / "install";
  fs::create_directories(installation / "data" / "0001");
  // The folder name holds a space and double quotes, so both the accepted cases and the ".." case
  // run through a name that needs quoting.
  fs::create_directories(dir / "顧問先 \"2024\"");
  // The link points into the installation's data folder, so it can only be refused once links are
  // resolved.
  fs::create_directory_symlink(installation / "data", dir / "shortcut");
  // A regular file stands where a folder is expected; the table expects it to be refused with the
  // same text as a folder that is missing.
  testkit::WriteFileBytes(dir / "notes.txt", "memo");
  const char* kMissing = "中間ファイルのフォルダがありません";
  const char* kInstallation = "会計データやシステムのフォルダには中間ファイルを作成できません";
  const struct Case {
    const char* name;
    fs::path folder;
    const char* refusal;  // "": accepted
  } cases[] = {
      {"a folder of the user's", dir / "顧問先 \"2024\"", ""},
      {"the same with a trailing separator", dir / "顧問先 \"2024\"" / "", ""},
      {"a folder that is not there", dir / "nowhere", kMissing},
      {"a file", dir / "notes.txt", kMissing},
      {"the installation's folder itself", installation, kInstallation},
      {"a data set's folder", installation / "data" / "0001", kInstallation},
      {"a link into the installation", dir / "shortcut", kInstallation},
      {"a way back into it", dir / "顧問先 \"2024\"" / ".." / "install", kInstallation},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string refusal = RefuseOutputFolder(c.folder, {installation});
    // An empty refusal marks acceptance. The pointer comparison below holds because each case
    // takes one of the two named constants or the literal "".
    if (*c.refusal == '\0') {
      EXPECT_EQ(refusal, "");
    } else {
      EXPECT_THAT(refusal, HasSubstr(c.refusal));
      // Which protected folder it lies in, so the user knows which rule refused it.
      if (c.refusal == kInstallation) {
        EXPECT_THAT(refusal, HasSubstr("（このフォルダの中です: " + installation.string() + "）"));
      }
    }
  }
}

}  // namespace
}  // namespace suirei::app
