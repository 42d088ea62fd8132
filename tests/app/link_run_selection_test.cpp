// The wizard's data page on a real installation: the selection dialog (scripted here) as often as
// the user wants it after a refusal, the earlier selection kept when the dialog is cancelled, and
// the rows that show the chosen data set.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/run/link_run.h"
#include "dm_fixture.h"
#include "export/gaikyosyo_data_export.h"

namespace suirei::app::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Pair;
using ::testing::StartsWith;

// Sample (a) and a copy of its data set (REC 2) whose data are older than this program reads.
std::string TwoDataSets() {
  std::ifstream in(std::string(SUIREI_SAMPLES_DIR) + "/a_corporation.json");
  nlohmann::json description = nlohmann::json::parse(in);
  nlohmann::json old = description["data_sets"][0];
  old["rec"] = 2;
  old["data_version"] = "7.9.99";
  description["data_sets"].push_back(old);
  return description.dump();
}

class DataPageTest : public db::testing::DmTest {
 protected:
  void SetUp() override {
    OpenDescription("data-page", TwoDataSets());
    ASSERT_TRUE(dm_->fnAccDefConnected("", true));
    sys_.DataDir.clear();
    exporter_ = std::make_unique<exporting::TGaikyosyoDataExport>(0, "", exporting::ProductKeys{});
    run_ = std::make_unique<TLinkRun>(*dm_, *exporter_, scratch_ / "SrRendo.ini");
  }
  void TearDown() override {
    run_->Shutdown();
    DmTest::TearDown();
  }

  // The dialog as a user answers it: each call picks the next folder ("" cancels).
  std::function<bool()> Dialog(std::vector<std::string> picks) {
    return [this, picks, next = std::size_t{0}]() mutable {
      ++dialogs_;
      openedAt_.push_back(sys_.DataDir);
      const std::string pick = next < picks.size() ? picks[next++] : "";
      if (pick.empty()) return false;
      sys_.DataDir = pick;
      return true;
    };
  }
  std::string Status(int rec) { return db::testing::IniValue(InfoFile(rec), "DATASTS", "STATUS"); }

  std::unique_ptr<exporting::TGaikyosyoDataExport> exporter_;
  std::unique_ptr<TLinkRun> run_;
  int dialogs_ = 0;
  std::vector<std::string> openedAt_;  // the selection each dialog opened on
};

TEST_F(DataPageTest, AChosenDataSetIsOpenAndShownInItsRows) {
  EXPECT_TRUE(run_->ChooseDataSet(Dialog({DataFolder(1)})));
  ASSERT_EQ(user_.progress.size(), 1u);
  EXPECT_EQ(user_.progress[0].caption, "接続中");
  EXPECT_EQ(Status(1), "2") << "marked in use";
  EXPECT_THAT(run_->DataPageRows(),
              ElementsAre(Pair("データ区分", "法人"), Pair("会社名", dm_->AccInfo.SHOUGOU),
                          Pair("会計年度", std::to_string(dm_->AccInfo.NENDO) + "期"),
                          Pair("会計期間", HasSubstr("～"))));
  EXPECT_THAT(user_.messages, IsEmpty());
}

TEST_F(DataPageTest, ACancelledDialogKeepsTheEarlierSelection) {
  ASSERT_TRUE(run_->ChooseDataSet(Dialog({DataFolder(1)})));
  EXPECT_FALSE(run_->ChooseDataSet(Dialog({""})));
  EXPECT_EQ(sys_.DataDir, DataFolder(1)) << "opened again";
  EXPECT_EQ(Status(1), "2");
  EXPECT_EQ(dialogs_, 2);
}

TEST_F(DataPageTest, AnOldDataSetIsRefusedAndTheUserMayChooseAgainOrGiveUp) {
  user_.answers = {MessageAnswer::Ok};
  EXPECT_TRUE(run_->ChooseDataSet(Dialog({DataFolder(2), DataFolder(1)})));
  EXPECT_EQ(dialogs_, 2) << "the dialog again after OK";
  ASSERT_FALSE(user_.progress.empty());
  EXPECT_EQ(user_.progress[0].messagesAfter, 0u) << "asked once the progress window closed";
  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_THAT(user_.messages[0].text,
              StartsWith("このプログラムで処理できるデータバージョンに達していません。"));
  EXPECT_EQ(user_.messages[0].buttons, MessageButtons::OkCancel);
  EXPECT_EQ(Status(2), "1") << "released";

  user_.answers = {MessageAnswer::Cancel};
  EXPECT_FALSE(run_->ChooseDataSet(Dialog({DataFolder(2)})));
  EXPECT_EQ(sys_.DataDir, "") << "nothing selected";
  EXPECT_EQ(Status(1), "1");
  EXPECT_EQ(Status(2), "1");
}

// A shared data set whose shared copy cannot be reached: the user is told where it should have
// been, the dialog opens again on that data set, and a cancel there leaves nothing selected (the
// selection before), not the unreachable data set tried once more.
TEST_F(DataPageTest, ASharedDataSetTheServerCannotGiveIsToldAndTheDialogOpensOnIt) {
  const std::string gone = (scratch_ / "share" / "sv0002").string();
  db::testing::ExecSql(SysDb(), "UPDATE DATALIST SET NETDRIVE=1, KYOYULOCK=0, PASNAME='" + gone +
                                    "' WHERE REC=2");
  dm_->SysDef.SetAutoShareData(true);
  run_->EnableSharedDataSteps(120);
  EXPECT_FALSE(run_->ChooseDataSet(Dialog({DataFolder(2), ""})));
  EXPECT_THAT(openedAt_, ElementsAre("", DataFolder(2)));
  EXPECT_EQ(sys_.DataDir, "");
  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_EQ(user_.messages[0].kind, MessageKind::Information);
  EXPECT_THAT(user_.messages[0].text, HasSubstr("\r共有データパス: " + gone));
  ASSERT_EQ(user_.progress.size(), 1u);
  EXPECT_EQ(user_.progress[0].caption, "共有データ受信中");
  EXPECT_EQ(user_.progress[0].messagesAfter, 0u);
}

}  // namespace
}  // namespace suirei::app::testing
