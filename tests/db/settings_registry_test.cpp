/*
 * These tests check the settings functions against a copied installation: ACCREG in ACCDAT, SYSREG
 * in ACCDEF, and report entries in MSD_HOUKOKU. Each test starts with the data module connected to
 * both databases. The helpers read the stored rows directly, each in a scope of its own, to see
 * what the functions wrote. The tests cover defaults inserted for missing items, per-type
 * conversion, and the rule that a function leaves the caller's transaction open. They also cover
 * how errors differ: ACCREG errors are thrown, while SYSREG errors are reported through user_ and
 * answered with the default.
 */
#include "db/settings/settings_registry.h"

#include <gtest/gtest.h>

#include <string>

#include "db/fb/fb_error.h"
#include "db/fb/statement.h"
#include "db/fb/transaction_scope.h"
#include "db/module/acc_query.h"
#include "reg_db_fixture.h"

namespace suirei::db {
namespace {

using testing::kTestOpCode;

class SettingsRegistryTest : public testing::RegDbTest {
 protected:
  void SetUp() override {
    // The base SetUp copies the installation and must run first, because Connect opens the
    // databases inside that copy.
    RegDbTest::SetUp();
    Connect();
  }

  // The stored row of a setting, "" when missing: "type|text".
  std::string AccRegRow(const std::string& group, const std::string& item) {
    return Row("ACCDAT", "SELECT ATYPE AS T, ATEXT AS X FROM ACCREG WHERE AGROUP=:G AND ACODE=:C",
               group, item);
  }
  std::string SysRegRow(int opCode, const std::string& item) {
    // The operator code is bound as text.
    return Row("ACCDEF", "SELECT STYPE AS T, STEXT AS X FROM SYSREG WHERE OPCODE=:G AND SCODE=:C",
               std::to_string(opCode), item);
  }
  std::string HoukokuRow(const std::string& group, const std::string& code) {
    return Row("ACCDAT",
               "SELECT MDTYPE AS T, MDTEXT1 AS X FROM MSD_HOUKOKU WHERE MDGROUP=:G AND MDCODE=:C",
               group, code);
  }

 private:
  std::string Row(const char* database, const char* sql, const std::string& key1,
                  const std::string& key2) {
    auto query = CreateAccQuery(*dm_, database, false, sql);
    // If the transaction is already active, the scope does not own it and its Commit leaves it
    // running. Otherwise the scope starts the transaction and Commit ends it.
    fb::TransactionScope scope(AccTransaction(*dm_, database, false));
    query->Set("G", key1);
    query->Set("C", key2);
    query->Execute();
    // A row with an empty text gives "type|", which is distinct from "" for a missing row.
    std::string row = query->Fetch() ? query->GetString("T") + "|" + query->GetString("X") : "";
    // The cursor is closed before the scope commits.
    query->Close();
    scope.Commit();
    return row;
  }
};

TEST_F(SettingsRegistryTest, AnEmptyStoredTextReadsAsBlankOrZero) {
  const struct {
    const char* typeWord;
    TRegValue expected;
  } cases[] = {
      {"文字", std::string(" ")},
      {"論理", false},
      {"日付", kZeroDate},
      {"整数", std::int64_t{0}},
      {"金額", Money()},
  };
  // Every one of these rows exists, so the default "9" is ignored. An empty text reads as a single
  // blank, false, the zero date, 0 or zero money.
  for (const auto& c : cases)
    EXPECT_EQ(GetAccReg(*dm_, "テスト", "空", c.typeWord, "9"), c.expected) << c.typeWord;
  EXPECT_EQ(funcGetSysReg(*dm_, "空", "整数", kTestOpCode, "9"), TRegValue(std::int64_t{0}));
  EXPECT_EQ(funcGetSysReg(*dm_, "空", "文字", kTestOpCode, "9"), TRegValue(std::string(" ")));
}

TEST_F(SettingsRegistryTest, LowerCaseTrueIsTrueOnlyInTheUserDatabase) {
  EXPECT_EQ(GetAccReg(*dm_, "テスト", "小文字", "論理", "FALSE"), TRegValue(true));
  // This is the same stored text "true", but SYSREG answers false for it.
  EXPECT_EQ(funcGetSysReg(*dm_, "小文字", "論理", "FALSE"), TRegValue(false));
}

TEST_F(SettingsRegistryTest, AMissingItemIsInsertedWithTheDefault) {
  // The default is stored as the text "4" under its type word.
  EXPECT_EQ(GetAccReg(*dm_, "基本設定", "科目コード桁数", "整数", "4"), TRegValue(std::int64_t{4}));
  EXPECT_EQ(AccRegRow("基本設定", "科目コード桁数"), "整数|4");
  // From now on the stored text counts, not the caller's default.
  EXPECT_EQ(GetAccReg(*dm_, "基本設定", "科目コード桁数", "整数", "6"), TRegValue(std::int64_t{4}));

  EXPECT_EQ(funcGetSysReg(*dm_, "データ破損チェック区", "整数", 19999, "1"),
            TRegValue(std::int64_t{1}));
  EXPECT_EQ(SysRegRow(19999, "データ破損チェック区"), "整数|1");
  // Inserting a missing item reports nothing to the user.
  EXPECT_TRUE(user_.messages.empty());
}

TEST_F(SettingsRegistryTest, WrittenValuesReadBackByType) {
  const Date date{std::chrono::year(2025), std::chrono::month(3), std::chrono::day(31)};
  const struct {
    const char* item;
    const char* typeWord;
    TRegValue value;
    const char* stored;
  } cases[] = {
      {"文字", "文字", std::string("個別原価"), "個別原価"},
      {"論理", "論理", true, "TRUE"},
      {"日付", "日付", date, "2025/03/31"},
      {"零日付", "日付", kZeroDate, ""},
      {"整数", "整数", std::int64_t{-12}, "-12"},
      {"金額", "金額", Money::FromRaw(-1'234'567), "-123.4567"},
  };
  for (const auto& c : cases) {
    // The item is missing, so PutAccReg inserts it. The zero date is stored as an empty text and
    // is not read back.
    PutAccReg(*dm_, "書込", c.item, c.typeWord, c.value);  // inserts
    EXPECT_EQ(AccRegRow("書込", c.item), std::string(c.typeWord) + "|" + c.stored);
    if (*c.stored != '\0') {
      EXPECT_EQ(GetAccReg(*dm_, "書込", c.item, c.typeWord, ""), c.value) << c.item;
    }
  }
  // The row now exists, so this call replaces its text.
  PutAccReg(*dm_, "書込", "整数", "整数", std::int64_t{7});  // updates
  EXPECT_EQ(GetAccReg(*dm_, "書込", "整数", "整数", ""), TRegValue(std::int64_t{7}));

  DeleteAccReg(*dm_, "書込", "整数");
  EXPECT_EQ(AccRegRow("書込", "整数"), "");
}

TEST_F(SettingsRegistryTest, SysRegWritesOnlyExistingItems) {
  // SYSREG has no such item, and no row is added for it.
  funcPutSysReg(*dm_, "未登録", "整数", kTestOpCode, std::int64_t{5});
  EXPECT_EQ(SysRegRow(kTestOpCode, "未登録"), "");

  funcPutSysReg(*dm_, "小文字", "論理", kTestOpCode, true);
  EXPECT_EQ(SysRegRow(kTestOpCode, "小文字"), "論理|TRUE");
  EXPECT_EQ(funcGetSysReg(*dm_, "小文字", "論理", kTestOpCode, ""), TRegValue(true));
  EXPECT_TRUE(user_.messages.empty());
}

// The transaction rule: a setting read inside the caller's transaction leaves it open, with
// the caller's uncommitted work still in it.
TEST_F(SettingsRegistryTest, ReadsInsideTheCallersTransactionLeaveItOpen) {
  dm_->IBTransactionDAT.Start();
  // The row written inside the caller's transaction is visible to the reads that follow in that
  // same transaction.
  PutAccReg(*dm_, "呼出元", "作業", "文字", std::string("未確定"));
  EXPECT_EQ(GetAccReg(*dm_, "テスト", "小文字", "論理", ""), TRegValue(true));
  EXPECT_EQ(GetHoukokuValue(*dm_, "報告", "有", "文字", ""), "値");
  ASSERT_TRUE(dm_->IBTransactionDAT.IsActive());
  dm_->IBTransactionDAT.Rollback();
  // The rollback removed the written row, so PutAccReg did not commit the caller's work.
  EXPECT_EQ(AccRegRow("呼出元", "作業"), "");

  dm_->IBTransactionDEF.Start();
  funcGetSysReg(*dm_, "小文字", "論理", kTestOpCode, "");
  EXPECT_TRUE(dm_->IBTransactionDEF.IsActive());
  dm_->IBTransactionDEF.Commit();

  EXPECT_EQ(GetAccReg(*dm_, "テスト", "小文字", "論理", ""), TRegValue(true));
  // Without a caller's transaction, GetAccReg starts its own and ends it again.
  EXPECT_FALSE(dm_->IBTransactionDAT.IsActive());
}

// An item name longer than the column: the user database's error reaches the caller with its
// own transaction rolled back; the system database's is reported and answers the default.
TEST_F(SettingsRegistryTest, DatabaseErrorsRaiseForAccRegAndAreReportedForSysReg) {
  const std::string tooLong(200, 'X');  // ACODE and SCODE hold 120 bytes
  long status = 0;
  try {
    GetAccReg(*dm_, "テスト", tooLong, "整数", "1");
    FAIL() << "no error";
  } catch (const fb::FbError& e) {
    // The status is kept because the SYSREG message must quote the same engine code.
    status = e.StatusCode();
  }
  // The transaction that GetAccReg started itself was rolled back.
  EXPECT_FALSE(dm_->IBTransactionDAT.IsActive());
  // Inside the caller's transaction the error leaves that transaction to the caller.
  dm_->IBTransactionDAT.Start();
  EXPECT_THROW(PutAccReg(*dm_, "テスト", tooLong, "整数", std::int64_t{1}), fb::FbError);
  EXPECT_TRUE(dm_->IBTransactionDAT.IsActive());
  dm_->IBTransactionDAT.Rollback();
  EXPECT_TRUE(user_.messages.empty());

  // The error is answered with the caller's default, 3, and reported with the status after
  // "IBXエラーコード:".
  EXPECT_EQ(funcGetSysReg(*dm_, tooLong, "整数", kTestOpCode, "3"), TRegValue(std::int64_t{3}));
  EXPECT_FALSE(dm_->IBTransactionDEF.IsActive());
  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_TRUE(user_.messages[0].text.starts_with(
      "システム共通変数の取得に失敗しました。\r\r[詳細情報]\rIBXエラーコード:" +
      std::to_string(status) + "\r"))
      << user_.messages[0].text;

  // A string value for 論理 cannot be written. It is reported, and the stored "true" stays as it
  // was.
  funcPutSysReg(*dm_, "小文字", "論理", kTestOpCode, std::string("型違い"));
  ASSERT_EQ(user_.messages.size(), 2u);
  EXPECT_TRUE(user_.messages[1].text.starts_with("システム共通変数の保存に失敗しました。\r\r[詳細情報]\r"));
  EXPECT_EQ(SysRegRow(kTestOpCode, "小文字"), "論理|true");
}

TEST_F(SettingsRegistryTest, HoukokuValueKeepsTheDefaultForAnEmptyText) {
  EXPECT_EQ(GetHoukokuValue(*dm_, "報告", "有", "文字", "既定"), "値");
  // An empty stored text gives the caller's default. With an empty default the result is a single
  // blank.
  EXPECT_EQ(GetHoukokuValue(*dm_, "報告", "空", "文字", "既定"), "既定");
  EXPECT_EQ(GetHoukokuValue(*dm_, "報告", "空", "文字", ""), " ");
  // A missing entry is inserted with the default as given, even an empty one.
  EXPECT_EQ(GetHoukokuValue(*dm_, "報告", "新規", "文字", ""), " ");
  EXPECT_EQ(HoukokuRow("報告", "新規"), "文字|");
  EXPECT_EQ(GetHoukokuValue(*dm_, "報告", "新規2", "文字", "初期値"), "初期値");
  EXPECT_EQ(HoukokuRow("報告", "新規2"), "文字|初期値");
}

TEST_F(SettingsRegistryTest, StatementsRunOnTheNamedDatabase) {
  // For ACCDEF, the snapshot flag picks the same transaction either way.
  EXPECT_EQ(&AccTransaction(*dm_, "ACCDEF", false), &dm_->IBTransactionDEF);
  EXPECT_EQ(&AccTransaction(*dm_, "ACCDEF", true), &dm_->IBTransactionDEF);
  EXPECT_EQ(&AccTransaction(*dm_, "ACCDAT", false), &dm_->IBTransactionDAT);
  EXPECT_EQ(&AccTransaction(*dm_, "ACCDAT", true), &dm_->IBTransactionDATSS);

  // The snapshot sees the state of its start, whatever is committed meanwhile.
  auto snapshot = CreateAccSql(*dm_, "ACCDAT", true,
                               "SELECT COUNT(*) AS N FROM ACCREG WHERE AGROUP='スナップ'");
  ASSERT_NE(snapshot, nullptr);
  fb::TransactionScope scope(dm_->IBTransactionDATSS);
  snapshot->Execute();
  ASSERT_TRUE(snapshot->Fetch());
  EXPECT_EQ(snapshot->GetInt("N"), 0);
  // IBTransactionDAT is not active, so PutAccReg commits its row in its own transaction on
  // IBTransactionDAT.
  PutAccReg(*dm_, "スナップ", "項目", "文字", std::string("x"));
  snapshot->Execute();
  ASSERT_TRUE(snapshot->Fetch());
  // The snapshot transaction is still the same one, so the newly committed row stays invisible.
  EXPECT_EQ(snapshot->GetInt("N"), 0);
  snapshot->Close();
  scope.Commit();
}

}  // namespace
}  // namespace suirei::db
