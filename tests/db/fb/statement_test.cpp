// Values through real statements: every column type of the layer written with a parameter and
// read back, named parameters, selectable procedures and the text-conversion failures.

#include "db/fb/statement.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "db/fb/fb_error.h"
#include "db/fb/transaction_scope.h"
#include "fb_fixture.h"
#include "text/cp932.h"

namespace suirei::db::fb::testing {
namespace {

using namespace std::chrono;

// Lines holding only ^ separate the statements, so the semicolons inside the procedure bodies stay
// part of them. T has one column for each value type the tests write and read back. LATIN holds a
// single-byte character set for the engine-side transliteration failure. SP_ITEMS emits one row
// per SUSPEND, and SP_TWICE has none, so its outputs come back as the single row of EXECUTE
// PROCEDURE.
constexpr const char* kSchema = R"(
CREATE TABLE T (
  ID INTEGER NOT NULL PRIMARY KEY,
  NAME VARCHAR(40),
  CODE CHAR(4),
  AMOUNT NUMERIC(16,4),
  RATE NUMERIC(9,2),
  FINE NUMERIC(18,6),
  COUNTER BIGINT,
  D DATE,
  TS TIMESTAMP,
  BIN BLOB SUB_TYPE 0,
  MEMO BLOB SUB_TYPE 1
)
^
CREATE TABLE LATIN (S VARCHAR(10) CHARACTER SET ISO8859_1)
^
CREATE PROCEDURE SP_ITEMS (N INTEGER, LABEL VARCHAR(20))
RETURNS (ITEM_NO INTEGER, TXT VARCHAR(40))
AS
BEGIN
  ITEM_NO = 1;
  WHILE (ITEM_NO <= :N) DO
  BEGIN
    TXT = :LABEL || ITEM_NO;
    SUSPEND;
    ITEM_NO = ITEM_NO + 1;
  END
END
^
CREATE PROCEDURE SP_TWICE (X NUMERIC(16,4)) RETURNS (Y NUMERIC(16,4))
AS
BEGIN
  Y = X * 2;
END
)";

// Each test gets a fresh database built from kSchema and one started transaction_. Every TEST_P
// below runs once for each parameter the suite is instantiated with.
class StatementTest : public FbTest {
 protected:
  void SetUp() override {
    // CreateDb has to leave attachment_ connected before Start, because transaction_ was bound to
    // attachment_ when the fixture was constructed but only begins here.
    CreateDb(attachment_, "values.fdb", kSchema);
    transaction_.Start();
  }

  // Writes one column of a fresh row with `bind` and leaves `read` positioned on it.
  void RoundTrip(const std::string& column, const std::function<void(Statement&)>& bind,
                 Statement& read) {
    // The insert is prepared anew on each call, with the column name pasted into the SQL text and
    // :V left for `bind` to fill.
    Statement insert(transaction_, "INSERT INTO T (ID, " + column + ") VALUES (:ID, :V)");
    // ++lastId_ gives each call its own primary key (1, 2, 3, …), so repeated round trips within
    // one test never collide. `read` then selects exactly that row.
    insert.Set("ID", ++lastId_);
    bind(insert);
    insert.Execute();
    // `read` is reused across calls: setting ID again and re-executing reopens its cursor on the
    // new row.
    read.Set("ID", lastId_);
    read.Execute();
    ASSERT_TRUE(read.Fetch());
  }

  Attachment attachment_;
  // transaction_ is declared after attachment_, so it is constructed on an existing attachment.
  Transaction transaction_{attachment_};
  // This is the last ID handed out by RoundTrip. Tests that insert rows themselves pick their own
  // IDs instead.
  int lastId_ = 0;
};

TEST_P(StatementTest, JapaneseTextRoundTripsThroughSjis0208) {
  // ① ㈱ (NEC extensions) and ～ (U+FF5E, CP932's 0x8160) are not in JIS X 0208, but with
  // the connection in SJIS_0208 the engine stores their bytes unchecked, so they come back.
  const std::vector<std::string> texts = {"翠嶺連動コンポーネント", "ｶﾌﾞｼｷｶﾞｲｼｬ", "売上高（税込）",
                                          "①㈱～", "ソ表能", "", "plain ASCII"};
  // OCTET_LENGTH counts the stored bytes rather than the characters. For example, "ｶﾌﾞｼｷｶﾞｲｼｬ" is
  // 10 half-width characters: 30 bytes in UTF-8 but 10 in CP932. The expected count therefore
  // proves the column holds CP932 rather than the caller's UTF-8.
  Statement read(transaction_, "SELECT NAME, MEMO, OCTET_LENGTH(NAME) AS BYTES FROM T WHERE ID = :ID");
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    RoundTrip("NAME", [&](Statement& s) { s.Set("V", text); }, read);
    EXPECT_EQ(read.GetString("NAME"), text);
    // An empty text is stored as an empty value, not as NULL.
    EXPECT_FALSE(read.IsNull("NAME"));
    // The column holds CP932 bytes: what other programs of the product read.
    EXPECT_EQ(read.GetInt("BYTES"), static_cast<int>(text::Utf8ToCp932(text).size()));

    // MEMO is a text blob (SUB_TYPE 1), so the same text also goes through the blob path, written
    // onto the row RoundTrip just made.
    Statement memo(transaction_, "UPDATE T SET MEMO = :V WHERE ID = :ID");
    memo.Set("V", text);
    memo.Set("ID", lastId_);
    memo.Execute();
    // `read` still has ID set to lastId_, so re-executing it fetches the same row, now with MEMO
    // filled.
    read.Execute();
    ASSERT_TRUE(read.Fetch());
    EXPECT_EQ(read.GetString("MEMO"), text);
  }
}

TEST_P(StatementTest, TextOutsideCp932IsRefusedBeforeSending) {
  Statement insert(transaction_, "INSERT INTO T (ID, NAME) VALUES (1, :NAME)");
  try {
    // The parameter is named in lower case yet the message quotes ":NAME" as written in the SQL.
    // The conversion to CP932 happens inside Set, and Offending() yields only the character that
    // could not be converted, not the whole text.
    insert.Set("name", "吉野家の𠮷");
    FAIL() << "no error";
  } catch (const text::ETextConversion& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr(":NAME"));
    EXPECT_EQ(e.Offending(), "𠮷");
  }
  // The parameter stayed without a value: nothing half-converted can be sent.
  EXPECT_THROW(insert.Execute(), std::logic_error);
}

TEST_P(StatementTest, TextTheColumnsCharacterSetCannotHoldIsAnEngineError) {
  Statement insert(transaction_, "INSERT INTO LATIN (S) VALUES (:S)");
  // "日本" converts to CP932 without trouble, so Set succeeds; the failure only comes from the
  // engine when it transliterates into ISO8859_1.
  insert.Set("S", "日本");
  try {
    insert.Execute();
    FAIL() << "no error";
  } catch (const FbError& e) {
    EXPECT_EQ(e.StatusCode(), kIscArithmeticException);
    EXPECT_TRUE(e.Has(kIscTransliterationFailed));
    EXPECT_THAT(e.what(), ::testing::HasSubstr("Cannot transliterate"));
  }
  // The failed insert left no row, and the same transaction is still usable for the next
  // statement.
  Statement count(transaction_, "SELECT COUNT(*) AS N FROM LATIN");
  count.Execute();
  ASSERT_TRUE(count.Fetch());
  EXPECT_EQ(count.GetInt("N"), 0);
}

TEST_P(StatementTest, MoneyKeepsFourDecimalsExactly) {
  // Raw values count ten-thousandths of a yen: 10'000 is 1 yen and -10'001 is -1.0001 yen.
  const std::vector<std::int64_t> raws = {
      0, 1, -1, 10'000, -10'001,
      123'456'789'012'345,    // 12,345,678,901.2345 yen: beyond 2^31 yen
      -123'456'789'012'345,
      9'999'999'999'999'999,  // the largest NUMERIC(16,4)
  };
  Statement read(transaction_, "SELECT AMOUNT, AMOUNT * 2 AS TWICE FROM T WHERE ID = :ID");
  for (std::int64_t raw : raws) {
    SCOPED_TRACE(raw);
    RoundTrip("AMOUNT", [&](Statement& s) { s.Set("V", Money::FromRaw(raw)); }, read);
    EXPECT_EQ(read.GetMoney("AMOUNT").Raw(), raw);
  }
  // A sum over NUMERIC(16,4) comes as NUMERIC(18,4): still exact.
  Statement sum(transaction_, "SELECT SUM(AMOUNT) AS TOTAL FROM T WHERE AMOUNT > 0");
  sum.Execute();
  ASSERT_TRUE(sum.Fetch());
  // The positive rows add up to 10,123,456,789,022,345 raw. That is 17 digits, more than
  // NUMERIC(16,4) holds, so this read only works because SUM widens its type.
  EXPECT_EQ(sum.GetMoney("TOTAL").Raw(), 1 + 10'000 + 123'456'789'012'345 + 9'999'999'999'999'999);
}

TEST_P(StatementTest, OtherExactNumbersReadAsMoney) {
  Statement insert(transaction_,
                   "INSERT INTO T (ID, RATE, COUNTER, FINE) VALUES (1, :RATE, :COUNTER, 1.123456)");
  // The text "-12.34" goes into a NUMERIC(9,2) parameter.
  insert.Set("RATE", "-12.34");  // text parameter, converted by the engine
  insert.Set("COUNTER", std::int64_t{5'000'000'000});
  insert.Execute();
  Statement read(transaction_, "SELECT RATE, COUNTER, FINE, ID FROM T");
  read.Execute();
  ASSERT_TRUE(read.Fetch());
  // Two decimals are scaled to four: -12.34 becomes -1234 hundredths, times 100, giving -123'400
  // ten-thousandths.
  EXPECT_EQ(read.GetMoney("RATE").Raw(), -123'400);            // two decimals, scaled up
  // An integer column is read as whole yen: 5'000'000'000 × 10'000 raw.
  EXPECT_EQ(read.GetMoney("COUNTER").Raw(), 50'000'000'000'000);  // integers are whole yen
  EXPECT_EQ(read.GetInt64("COUNTER"), 5'000'000'000);
  // 5'000'000'000 does not fit in an int, which is out_of_range. A column of the wrong kind, or an
  // unknown name, is invalid_argument instead.
  EXPECT_THROW(read.GetInt("COUNTER"), std::out_of_range);
  // Six decimals would need rounding: refused rather than rounded silently.
  EXPECT_THROW(read.GetMoney("FINE"), std::invalid_argument);
  EXPECT_THROW(read.GetInt64("RATE"), std::invalid_argument);
  EXPECT_THROW(read.GetDate("ID"), std::invalid_argument);
  EXPECT_THROW(read.GetString("NO_SUCH"), std::invalid_argument);
}

TEST_P(StatementTest, BlobOfEveryByteValueRoundTrips) {
  std::string every;
  for (int i = 0; i < 256; ++i) every += static_cast<char>(i);
  // Longer than one 64 KiB segment, so that writing and reading both cross segments.
  std::string large;
  // Because 7919 is odd, i * 7919 % 256 passes through all 256 byte values in each run of 256
  // indices. 300'000 × 7919 stays below 2^32, so the unsigned product never wraps.
  for (unsigned i = 0; i < 300'000; ++i) large += static_cast<char>(i * 7919 % 256);

  Statement read(transaction_, "SELECT BIN FROM T WHERE ID = :ID");
  // The empty string is included to show that an empty blob reads back as "", not as an error.
  for (const std::string& bytes : {every, large, std::string()}) {
    SCOPED_TRACE(bytes.size());
    RoundTrip("BIN", [&](Statement& s) { s.SetBlob("V", bytes); }, read);
    EXPECT_EQ(read.GetBlob("BIN"), bytes);
  }
}

TEST_P(StatementTest, DatesAndTimestampsRoundTrip) {
  // The dates include a leap day and dates in three different centuries.
  const std::vector<year_month_day> dates = {2024y / February / 29, 1899y / December / 30,
                                             1858y / November / 16, 2099y / December / 31};
  Statement readDate(transaction_, "SELECT D FROM T WHERE ID = :ID");
  for (year_month_day date : dates) {
    SCOPED_TRACE(static_cast<int>(date.year()));
    RoundTrip("D", [&](Statement& s) { s.Set("V", date); }, readDate);
    EXPECT_EQ(readDate.GetDate("D"), date);
  }

  const std::vector<Timestamp> stamps = {
      local_days(2024y / March / 31) + 23h + 59min + 59s + 999'900us,  // the finest step
      local_days(1899y / December / 30),
  };
  Statement readStamp(transaction_, "SELECT TS FROM T WHERE ID = :ID");
  for (Timestamp stamp : stamps) {
    RoundTrip("TS", [&](Statement& s) { s.Set("V", stamp); }, readStamp);
    EXPECT_EQ(readStamp.GetTimestamp("TS"), stamp);
  }
}

TEST_P(StatementTest, NullReadsAsEmptyAndIsDistinctFromEmptyText) {
  Statement insert(transaction_, "INSERT INTO T (ID, NAME, AMOUNT, D, BIN) VALUES (:ID, :NAME, :A, :D, :B)");
  insert.Set("ID", 1);
  // SetNull is used on every parameter except ID, including the blob.
  insert.SetNull("NAME");
  insert.SetNull("A");
  insert.SetNull("D");
  insert.SetNull("B");
  insert.Execute();
  // Only ID and NAME are set again. A, D and B keep their NULLs from the first execution, which
  // shows that parameters hold their values between executions.
  insert.Set("ID", 2);
  insert.Set("NAME", "");
  insert.Execute();

  Statement read(transaction_, "SELECT ID, NAME, AMOUNT, D, BIN FROM T ORDER BY ID");
  read.Execute();
  ASSERT_TRUE(read.Fetch());
  EXPECT_TRUE(read.IsNull("NAME"));
  // GetString, GetMoney, GetDate and GetBlob all answer an empty value for NULL, so IsNull is the
  // only way to tell NULL apart from "".
  EXPECT_EQ(read.GetString("NAME"), "");
  EXPECT_EQ(read.GetMoney("AMOUNT"), Money());
  EXPECT_EQ(read.GetDate("D"), std::nullopt);
  EXPECT_EQ(read.GetBlob("BIN"), "");
  ASSERT_TRUE(read.Fetch());
  EXPECT_FALSE(read.IsNull("NAME"));
  EXPECT_FALSE(read.Fetch());
}

TEST_P(StatementTest, RepeatedNamedParameterIsBoundOnce) {
  Statement insert(transaction_, "INSERT INTO T (ID, NAME) VALUES (:ID, :NAME)");
  for (int id = 1; id <= 6; ++id) {
    insert.Set("ID", id);
    insert.Set("NAME", "科目" + std::to_string(id));
    insert.Execute();
  }
  // :K three times (in two spellings) and a colon inside a literal that is no parameter.
  Statement select(transaction_,
                   "SELECT ID FROM T WHERE (ID BETWEEN :K AND :K + 1 OR ID = :k * 2) "
                   "AND NAME <> 'x:K' ORDER BY ID");
  // With K = 2, BETWEEN gives IDs 2 and 3 and ID = K * 2 gives 4. The literal 'x:K' is compared as
  // text, so every row passes that condition.
  select.Set("K", 2);
  select.Execute();
  std::vector<int> ids;
  while (select.Fetch()) ids.push_back(select.GetInt("ID"));
  EXPECT_EQ(ids, (std::vector<int>{2, 3, 4}));

  // With K = 5, BETWEEN gives 5 and 6, while K * 2 = 10 matches no row.
  select.Set("K", 5);  // the same prepared statement again with a new value
  select.Execute();
  ids.clear();
  while (select.Fetch()) ids.push_back(select.GetInt("ID"));
  EXPECT_EQ(ids, (std::vector<int>{5, 6}));

  // NAME is a column of the table but not a parameter of this statement.
  EXPECT_THROW(select.Set("NAME", 1), std::invalid_argument);
}

TEST_P(StatementTest, ProceduresSelectableAndExecuted) {
  Statement items(transaction_, "SELECT * FROM SP_ITEMS(:N, :LABEL)");
  items.Set("N", 3);
  items.Set("LABEL", "項目");
  items.Execute();
  std::vector<std::string> texts;
  while (items.Fetch()) texts.push_back(std::to_string(items.GetInt("ITEM_NO")) + items.GetString("TXT"));
  EXPECT_EQ(texts, (std::vector<std::string>{"1項目1", "2項目2", "3項目3"}));
  // With SELECT *, the column names are the procedure's outputs, in their declared order.
  EXPECT_EQ(items.ColumnNames(), (std::vector<std::string>{"ITEM_NO", "TXT"}));

  Statement twice(transaction_, "EXECUTE PROCEDURE SP_TWICE(:X)");
  // -6,172,839,450.6173 yen doubled is -12,345,678,901.2346 yen, exact to the last of the four
  // decimals.
  twice.Set("X", Money::FromRaw(-61'728'394'506'173));
  twice.Execute();
  ASSERT_TRUE(twice.Fetch());
  EXPECT_EQ(twice.GetMoney("Y").Raw(), -123'456'789'012'346);
  // EXECUTE PROCEDURE yields exactly one row.
  EXPECT_FALSE(twice.Fetch());
}

TEST_P(StatementTest, AffectedRowsAndSqlErrors) {
  Statement insert(transaction_, "INSERT INTO T (ID) VALUES (:ID)");
  for (int id : {1, 2, 3}) {
    insert.Set("ID", id);
    insert.Execute();
  }
  Statement update(transaction_, "UPDATE T SET NAME = 'x' WHERE ID >= :ID");
  update.Set("ID", 2);
  update.Execute();
  // Of the IDs 1, 2 and 3, two satisfy ID >= 2.
  EXPECT_EQ(update.AffectedRows(), 2u);

  insert.Set("ID", 1);
  try {
    insert.Execute();
    FAIL() << "duplicate key accepted";
  } catch (const FbError& e) {
    EXPECT_EQ(e.StatusCode(), 335544665);  // unique_key_violation
    EXPECT_EQ(e.SqlCode(), -803);
    EXPECT_EQ(e.SqlState(), "23000");
  }
  Statement bad(transaction_, "SELECT NO_SUCH_COLUMN FROM T");
  // Constructing the Statement with an unknown column does not throw; the error only surfaces at
  // Execute.
  EXPECT_THROW(bad.Execute(), FbError);
}

// The statements this connection has prepared whose text starts so, as the engine lists them
// (in a transaction of its own: the monitoring tables stay as a transaction first read them).
int PreparedOnThisConnection(Attachment& attachment, const std::string& start) {
  Transaction look(attachment);
  look.Start();
  Statement count(look,
                  "SELECT COUNT(*) AS N FROM MON$STATEMENTS WHERE MON$ATTACHMENT_ID = "
                  "CURRENT_CONNECTION AND MON$SQL_TEXT STARTING WITH :START");
  count.Set("START", start);
  count.Execute();
  // COUNT(*) always returns one row, so the result of Fetch is not checked.
  count.Fetch();
  const int n = count.GetInt("N");
  // The cursor is closed before its transaction commits.
  count.Close();
  look.Commit();
  return n;
}

TEST_P(StatementTest, InsideAReuseATextIsPreparedOnceAndAfterItNothingStaleIsLeft) {
  Statement insert(transaction_, "INSERT INTO T (ID, NAME) VALUES (:ID, :NAME)");
  for (int id : {1, 2}) {
    insert.Set("ID", id);
    insert.Set("NAME", "名" + std::to_string(id));
    insert.Execute();
  }
  const std::string sql = "SELECT NAME FROM T WHERE ID >= :ID ORDER BY ID";
  const auto names = [](Statement& st) {
    std::vector<std::string> texts;
    while (st.Fetch()) texts.push_back(st.GetString("NAME"));
    return texts;
  };
  const auto runTwice = [&] {
    for (int id : {1, 2}) {
      Statement read(transaction_, sql);
      read.Set("ID", id);
      read.Execute();
      // ID >= 1 finds both rows and ID >= 2 finds one: 3 - id.
      EXPECT_EQ(names(read).size(), static_cast<std::size_t>(3 - id));
    }
  };
  runTwice();
  // Without a StatementReuse, each Statement's preparation is gone once the Statement is
  // destroyed.
  EXPECT_EQ(PreparedOnThisConnection(attachment_, "SELECT NAME FROM T"), 0);
  {
    StatementReuse reuse(attachment_);
    runTwice();
    // Inside the reuse, the four Statements of the same text share one preparation.
    EXPECT_EQ(PreparedOnThisConnection(attachment_, "SELECT NAME FROM T"), 1);
    // Two of the same text at once each have their own cursor.
    Statement first(transaction_, sql), second(transaction_, sql);
    first.Set("ID", 1);
    second.Set("ID", 2);
    first.Execute();
    second.Execute();
    ASSERT_TRUE(first.Fetch());
    // `second` starts at ID 2 and yields only "名2". `first` has already fetched "名1", so only "名2"
    // is left for it, even though both run at the same time.
    EXPECT_EQ(names(second), (std::vector<std::string>{"名2"}));
    EXPECT_EQ(names(first), (std::vector<std::string>{"名2"}));
  }
  // When the reuse ends, nothing of its preparations remains on the connection.
  EXPECT_EQ(PreparedOnThisConnection(attachment_, "SELECT NAME FROM T"), 0);
  // transaction_ is committed here and started again after the other connection's change, so the
  // later statement runs in a transaction that begins after NAME was dropped.
  transaction_.Commit();

  // A kept statement would go on reading a column another connection has dropped since.
  Attachment other;
  other.Connect(Db("values.fdb"), Params());
  Transaction alter(other);
  alter.Start();
  other.ExecuteImmediate(alter, "ALTER TABLE T DROP NAME");
  alter.Commit();
  transaction_.Start();
  Statement stale(transaction_, sql);
  stale.Set("ID", 1);
  // The text is prepared again against the altered table, so it fails instead of reading the
  // dropped column.
  EXPECT_THROW(stale.Execute(), FbError);
}

SUIREI_FB_MODES(StatementTest);

}  // namespace
}  // namespace suirei::db::fb::testing
