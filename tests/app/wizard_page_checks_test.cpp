// The checks of the wizard's pages: what a user may leave the data page and the file page with.
#include "app/run/wizard_page_checks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include "export/xml_save_doc.h"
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

// A folder this user cannot write is found when the file page is left, not after Finish: by its
// permissions for an ordinary user, by a read-only file system for root.
TEST(WizardPageChecks, TheFilePageRefusesAFolderTheUserCannotWrite) {
  testkit::ScratchDir scratch;
  const fs::path folder = scratch / "読み取り専用 'x'";
  fs::create_directories(folder);
  struct Unmount {
    fs::path at;
    bool mounted = false;
    ~Unmount() {
      if (mounted) ::umount2(at.c_str(), MNT_DETACH);
    }
  } unmount{folder};
  if (::geteuid() == 0) {
    unmount.mounted = ::mount("tmpfs", folder.c_str(), "tmpfs", MS_RDONLY, "size=64k") == 0;
    if (!unmount.mounted) GTEST_SKIP() << "root without a read-only file system to mount";
  } else {
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  }
  testkit::RecordingUserPort user;
  EXPECT_FALSE(FilePageComplete(user, (folder / "out.xml").string(), scratch.path(), {}));
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_THAT(user.messages[0].text,
              ::testing::StartsWith("中間ﾌｧｲﾙのﾌｫﾙﾀﾞに書き込めません。\r" + folder.string() + "\r"));
  if (!unmount.mounted) fs::permissions(folder, fs::perms::owner_all);  // for the clean-up
}

// The file page proposes the file written last, whichever company it was for: replacing another
// company's statement needs the user's word; the same company's, a new file and a file without a
// company name go on without a question.
TEST(WizardPageChecks, AnotherCompanysStatementIsReplacedOnlyWithTheUsersWord) {
  testkit::ScratchDir scratch;
  const auto statement = [&](const std::string& name, const std::string& company) {
    exporting::TXmlSaveDoc doc("1.0", "Shift_JIS", "");
    auto* root = doc.CreateRoot("REPORT", "");
    doc.AddTextNode(doc.AddNode(root, "BASIC"), "KOMONSAKINAME", company);
    doc.SaveToFile(scratch / name);
    return scratch / name;
  };
  const std::string ours = "翠嶺商事 & <北>";
  struct Case {
    const char* name;
    fs::path file;
    MessageAnswer answer;
    bool asked;
    bool replaced;
  } cases[] = {
      {"a new file", scratch / "new.xml", MessageAnswer::Yes, false, true},
      {"the same company", statement("same.xml", ours), MessageAnswer::Yes, false, true},
      {"another company, agreed", statement("other.xml", "㈱別 & 社"), MessageAnswer::Yes, true,
       true},
      {"another company, refused", statement("other.xml", "㈱別 & 社"), MessageAnswer::No, true,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testkit::RecordingUserPort user;
    user.answers = {c.answer};
    EXPECT_EQ(ReplacingFileConfirmed(user, c.file, ours), c.replaced);
    ASSERT_EQ(user.messages.size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(user.messages[0].kind, MessageKind::Confirmation);
      EXPECT_THAT(user.messages[0].text, HasSubstr("\r会社名: ㈱別 & 社\r"));
      EXPECT_THAT(user.messages[0].text, HasSubstr(c.file.string()));
    }
  }
}

}  // namespace
}  // namespace suirei::app::testing
