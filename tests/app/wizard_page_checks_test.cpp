// The checks of the wizard's pages: what a user may leave the data page and the file page with.
#include "app/run/wizard_page_checks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/testkit.h"

namespace suirei::app::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

TEST(WizardPageChecks, TheDataPageNeedsAChosenAndShownDataSet) {
  testkit::RecordingUserPort user;
  EXPECT_TRUE(DataPageComplete(user, "/data/0001", true));
  EXPECT_FALSE(DataPageComplete(user, "/data/0001", false)) << "rows not shown";
  EXPECT_FALSE(DataPageComplete(user, "　", true)) << "nothing chosen";
  ASSERT_EQ(user.messages.size(), 2u);
  EXPECT_EQ(user.messages[0].text,
            "会計データの選択が行われていません。\r「データ選択を開く」ボタンを押して選択して下さい。");
  EXPECT_EQ(user.messages[0].kind, MessageKind::Warning);
}

TEST(WizardPageChecks, TheFilePageNeedsAFileOutsideTheRootAndTheInstallation) {
  testkit::ScratchDir scratch;
  const fs::path documents = scratch / "documents";
  const fs::path data = scratch / "data";
  fs::create_directories(documents);
  fs::create_directories(data);
  struct Case {
    std::string path;
    const char* told;  // nullptr: accepted
  };
  const std::vector<Case> cases = {
      {(documents / "out.xml").string(), nullptr},
      {"relative.xml", nullptr},  // in the initial folder for files
      {"", "中間ﾌｧｲﾙが指定されていません。"},
      {(documents / "").string(), "中間ﾌｧｲﾙが指定されていません。"},
      {"/out.xml", "ｼｽﾃﾑﾄﾞﾗｲﾌﾞ(/)直下にﾌｧｲﾙは指定できません。"},
      {(data / "out.xml").string(), "out.xml"},  // inside the installation
      {(documents / "ldacc.fdb").string(), "ldacc.fdb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    testkit::RecordingUserPort user;
    const bool accepted = FilePageComplete(user, c.path, documents, {data});
    EXPECT_EQ(accepted, c.told == nullptr);
    if (c.told == nullptr) {
      EXPECT_THAT(user.messages, IsEmpty());
    } else {
      ASSERT_EQ(user.messages.size(), 1u);
      EXPECT_THAT(user.messages[0].text, HasSubstr(c.told));
    }
  }
  EXPECT_EQ(IntermediateFilePath("a.xml", documents), documents / "a.xml");
  EXPECT_EQ(IntermediateFilePath("/tmp/a.xml", documents), fs::path("/tmp/a.xml"));
}

}  // namespace
}  // namespace suirei::app::testing
