// The dialog base's records: window sizes per operator in the system database, the process
// history in the user database, and the rules for what a window opens with and stores.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "db/settings/form_size_store.h"
#include "db/settings/proc_rireki.h"
#include "dm_fixture.h"

namespace suirei::db::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The store reads and writes the system database, so SetUp connects it first; ErrorLog reads the
// file where failed statements are logged.
class FormSizeTest : public DmTest {
 protected:
  void SetUp() override {
    Open();
    ASSERT_TRUE(dm_->fnAccDefConnected("", true));
  }
  std::string ErrorLog() const {
    return testkit::ReadFileBytes(layout_->logDir / "ErrFbAccess.txt");
  }
};

// The store takes the operator from sys_.OpCode at each call, so changing it between calls
// switches whose row is read and written. A second Put for the same operator and window replaces
// his row.
TEST_F(FormSizeTest, EachOperatorKeepsHisOwnSizeOfAWindow) {
  TFormSizeStore store(*dm_);
  constexpr int kFirst = 100000012, kSecond = 100000013;
  const TFormSize first{{10, 20, 800, 600}, 648, 1012};
  const TFormSize second{{0, 0, 1012, 648}, 648, 1012};

  sys_.OpCode = kFirst;
  EXPECT_EQ(store.Get("DataSentakuBox"), std::nullopt);
  ASSERT_TRUE(store.Put("DataSentakuBox", first));
  sys_.OpCode = kSecond;
  EXPECT_EQ(store.Get("DataSentakuBox"), std::nullopt) << "another operator's row";
  ASSERT_TRUE(store.Put("DataSentakuBox", second));
  ASSERT_TRUE(store.Put("ShareDataSentakuBox", first));

  sys_.OpCode = kFirst;
  EXPECT_EQ(store.Get("DataSentakuBox"), first);
  const TFormSize moved{{300, 5, 700, 500}, 648, 1012};
  ASSERT_TRUE(store.Put("DataSentakuBox", moved));
  EXPECT_EQ(store.Get("DataSentakuBox"), moved);
  sys_.OpCode = kSecond;
  EXPECT_EQ(store.Get("DataSentakuBox"), second);
  // Two rows for DataSentakuBox, one per operator, after three Puts to it.
  EXPECT_EQ(QueryText(SysDb(), "SELECT COUNT(*) FROM FORMRSIZE WHERE FMNAME='DataSentakuBox'"),
            "2");
  EXPECT_FALSE(dm_->IBTransactionDEF.IsActive());
  EXPECT_THAT(user_.messages, IsEmpty());
}

// With FORMRSIZE dropped every statement fails: Get answers nullopt and Put answers false, each
// logs its context, no message reaches the user and no transaction stays open.
TEST_F(FormSizeTest, DatabaseErrorsAreLoggedAndNeverStopTheWindow) {
  ExecSql(SysDb(), "DROP TABLE FORMRSIZE");
  TFormSizeStore store(*dm_);
  EXPECT_EQ(store.Get("DataSentakuBox"), std::nullopt);
  EXPECT_THAT(ErrorLog(), HasSubstr("TBSDI.GetFormSize"));
  EXPECT_FALSE(store.Put("DataSentakuBox", FirstFormSize(96)));
  EXPECT_THAT(ErrorLog(), HasSubstr("TBSDI.PutFormSize"));
  EXPECT_FALSE(dm_->IBTransactionDEF.IsActive());
  EXPECT_THAT(user_.messages, IsEmpty());
}

// The OPINF row from OLDPC stands for a killed run of the same job. Opening moves it to
// OPINF_RIREKI as エラー終了 and adds this computer's own row; closing removes that row and records
// 正常終了.
TEST_F(FormSizeTest, HistoryClosesAStaleEntryAndItsOwnWithTheirStates) {
  ASSERT_TRUE(dm_->fnAccDatConnected("", "", false));
  // A window of an earlier run that was killed before it could close.
  ExecSql(UserDb(),
          "INSERT INTO OPINF (OPCODE, JOBNAME, PCNAME) VALUES (100009999, 'データ選択', 'OLDPC')");
  ASSERT_TRUE(OpenProcRireki(*dm_, "データ選択"));
  EXPECT_EQ(QueryText(UserDb(), "SELECT STATE || ',' || PCNAME FROM OPINF_RIREKI"),
            "エラー終了,OLDPC");
  EXPECT_EQ(QueryText(UserDb(),
                      "SELECT COUNT(*) FROM OPINF WHERE JOBNAME='データ選択' AND PCNAME<>'OLDPC'"),
            "1");
  ASSERT_TRUE(CloseProcRireki(*dm_, "データ選択"));
  EXPECT_EQ(QueryText(UserDb(), "SELECT COUNT(*) FROM OPINF"), "0");
  EXPECT_EQ(QueryText(UserDb(), "SELECT COUNT(*) FROM OPINF_RIREKI WHERE STATE='正常終了'"), "1");
  EXPECT_FALSE(dm_->IBTransactionDAT.IsActive());
  EXPECT_THAT(user_.messages, IsEmpty());
}

TEST(FormSizeRulesTest, WhatAWindowOpensWithAndWhatItStores) {
  // At 144 the sizes are 1.5 times those at 96: 1012 becomes 1518 and 648 becomes 972.
  EXPECT_EQ(FirstFormSize(96), (TFormSize{{0, 0, 1012, 648}, 648, 1012}));
  EXPECT_EQ(FirstFormSize(144), (TFormSize{{0, 0, 1518, 972}, 972, 1518}));

  const TFormRect main{0, 0, 1280, 960};
  // Against a main window of 1280 by 960, a position below 0 or beyond the edge goes to 0 on that
  // axis, and one exactly on the edge is kept. The maximised window with its negative offsets is
  // stored at 0,0 as 1272 by 930.
  const struct {
    const char* name;
    TFormRect window;
    bool maximised;
    TFormRect stored;
  } cases[] = {
      {"inside", {100, 50, 800, 600}, false, {100, 50, 800, 600}},
      {"left of the main window", {-40, 50, 800, 600}, false, {0, 50, 800, 600}},
      {"above it", {100, -1, 800, 600}, false, {100, 0, 800, 600}},
      {"beyond its right edge", {1281, 50, 800, 600}, false, {0, 50, 800, 600}},
      {"below its bottom edge", {100, 961, 800, 600}, false, {100, 0, 800, 600}},
      {"on its far corner", {1280, 960, 800, 600}, false, {1280, 960, 800, 600}},
      {"maximised", {-8, -8, 1296, 976}, true, {0, 0, 1272, 930}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormRectToStore(c.window, c.maximised, main, 8, 30), c.stored) << c.name;
}

}  // namespace
}  // namespace suirei::db::testing
