// The company record of each sample data set, the refusals of data types and code systems, and
// the data version.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "db/fb/statement.h"
#include "db/fb/transaction.h"
#include "dm_fixture.h"
#include "text/ini_file.h"

namespace suirei::db::testing {
namespace {

using ::testing::IsEmpty;
using std::chrono::day;
using std::chrono::month;
using std::chrono::year;

// Builds a chrono-based Date from plain numbers, so cases read as Ymd(2024, 4, 1).
Date Ymd(int y, unsigned m, unsigned d) { return Date{year{y}, month{m}, day{d}}; }

// One sample data set and what fnGetAccInfo must read from it. An empty typeAccount or
// kurikosiRieki means that slot is expected empty in that sample.
struct SampleCase {
  std::string sample;
  int rec;
  std::string shougou;
  std::string typeName, codeName;
  bool iryou;
  Date kishu, zenKishu, zenKimatu;
  std::string kurikosiRieki;  // slot of 繰越利益剰余金 (前期繰越利益 for the medical layout)
  std::string typeAccount;    // an account of the data type: 受取手形, 事業主貸 or 給料
  std::string version;
};

// Names a case by its sample alone in gtest output, so failure messages do not print every field.
void PrintTo(const SampleCase& c, std::ostream* out) { *out << c.sample; }

// Parameterized over SampleCase on top of DmTest, which supplies Open, dm_, user_ and the database
// helpers.
class AccInfoSampleTest : public DmTest, public ::testing::WithParamInterface<SampleCase> {};

// Connects to the sample's user database, reads the company record and checks it field by field.
// The transaction check shows that fnGetAccInfo closes the DAT transaction it opened.
TEST_P(AccInfoSampleTest, CompanyRecordOfTheSample) {
  const SampleCase& c = GetParam();
  Open(c.sample, c.rec);
  // fnGetAccInfo reads through the user-database connection, so that connection is made first; a
  // later test shows the result without one.
  ASSERT_TRUE(dm_->fnAccDatConnected("", "", false));
  ASSERT_TRUE(dm_->fnGetAccInfo());
  EXPECT_THAT(user_.messages, IsEmpty());
  EXPECT_FALSE(dm_->IBTransactionDAT.IsActive()) << "it ends what it started";

  const TAccInfo& a = dm_->AccInfo;
  EXPECT_EQ(a.SHOUGOU, c.shougou);
  EXPECT_EQ(a.DATATYPE_NAME, c.typeName);
  EXPECT_EQ(a.CODETYPE_NAME, c.codeName);
  EXPECT_EQ(a.IryouLayout, c.iryou);
  EXPECT_EQ(dm_->IsIryouLayout(), c.iryou);
  EXPECT_EQ(a.KISHU, c.kishu);
  EXPECT_EQ(a.ZenKISHU, c.zenKishu);
  EXPECT_EQ(a.ZenKIMATU, c.zenKimatu);
  // The length of the cash code follows the layout: four digits for the medical layout and three
  // otherwise. The user code equals the system code in every sample.
  EXPECT_EQ(a.GENKIN.KCODE, c.iryou ? "1111" : "111");
  EXPECT_EQ(a.GENKIN.USERCODE, a.GENKIN.KCODE);
  EXPECT_EQ(a.KURIKOSI_RIEKI.KCODE, c.kurikosiRieki);
  // Picks the account that only the sample's data type fills. Type 1 reads 受取手形, type 2 reads
  // 事業主貸, and any other type reads the 給料 slot, so one field covers all four samples.
  const std::string typeAccount = a.DATATYPE == 1   ? a.UKETORI_TEGATA.KCODE
                                  : a.DATATYPE == 2 ? a.JIGYOUNUSI_KASI.KCODE
                                                    : a.KYUURYOU.KCODE;
  EXPECT_EQ(typeAccount, c.typeAccount);
  // Slots of the other data types stay empty.
  if (a.DATATYPE != 2) {
    // MOTOIREKIN must be empty outside type 2 and WARIBIKI_TEGATA outside type 1, so a
    // type-specific slot is filled only for its own data type.
    EXPECT_EQ(a.MOTOIREKIN.KCODE, "");
  }
  if (a.DATATYPE != 1) {
    EXPECT_EQ(a.WARIBIKI_TEGATA.KCODE, "");
  }
  // The version numbers in AccInfo and the text from fnGetDataBaseVer must agree. For example, 8,
  // 0 and 3 join to "8.0.3" for the individual sample.
  EXPECT_EQ(std::to_string(a.VER_MAJOR) + "." + std::to_string(a.VER_MINOR1) + "." +
                std::to_string(a.VER_MINOR2),
            c.version);
  EXPECT_EQ(dm_->fnGetDataBaseVer(), c.version);
  EXPECT_EQ(a.KobetuGenkaName, "個別原価") << "the default of a missing setting";
  // The default is also written back to ACCREG, so the setting exists from then on instead of
  // falling back again.
  EXPECT_EQ(QueryText(UserDb(c.rec),
                      "SELECT ATEXT FROM ACCREG WHERE AGROUP='基本設定' AND ACODE='個別原価別名'"),
            "個別原価")
      << "a missing setting is stored with its default";
}

// Each sample is opened by its name and record number. d_short_year uses record 12 and a year that
// starts on 21 April and ends on the 20th. The last lambda makes each instance's test name its
// sample name.
INSTANTIATE_TEST_SUITE_P(
    Samples, AccInfoSampleTest,
    ::testing::Values(
        SampleCase{"a_corporation", 1, "翠嶺工業株式会社", "法人", "", false, Ymd(2024, 4, 1),
                   Ymd(2023, 4, 1), Ymd(2024, 3, 31), "333", "121", "8.0.0"},
        SampleCase{"b_individual", 1, "翠嶺デザイン事務所", "個人", "一般", false,
                   Ymd(2024, 1, 1), Ymd(2023, 1, 1), Ymd(2023, 12, 31), "", "177", "8.0.3"},
        SampleCase{"c_medical", 1, "医療法人社団翠嶺会", "医療法人", "", true, Ymd(2024, 4, 1),
                   Ymd(2023, 4, 1), Ymd(2024, 3, 31), "9301", "5211", "8.0.0"},
        SampleCase{"d_short_year", 12, "A&B<試作>\"工房\"株式会社", "法人", "", false,
                   Ymd(2024, 4, 21), Ymd(2023, 4, 21), Ymd(2024, 4, 20), "333", "", "8.0.0"}),
    [](const auto& info) { return info.param.sample; });

class AccInfoTest : public DmTest {};

// Type 4 is not a known type. The refusal reaches the user as one error message that names the
// value, and the DAT transaction is still closed afterwards.
TEST_F(AccInfoTest, UnknownDataTypeIsRefusedWithTheReason) {
  Open();
  ExecSql(UserDb(), "UPDATE ACCDEF1 SET DATATYPE=4");
  ASSERT_TRUE(dm_->fnAccDatConnected("", "", false));
  EXPECT_FALSE(dm_->fnGetAccInfo());
  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_EQ(user_.messages[0].kind, MessageKind::Error);
  EXPECT_EQ(user_.messages[0].text,
            "基本情報の取得に失敗しました。\r\r\r[詳細情報]\r"
            "このプログラムでは、該当のデータタイプを処理することが出来ません。(DataType=4)");
  EXPECT_FALSE(dm_->IBTransactionDAT.IsActive());
}

// Code type 2 on a corporation is reported in the data-type wording, though the message shows
// CodeType. GetCodeTypeName throws the same wording below for type 1 with code 3.
TEST_F(AccInfoTest, CorporationWithAnotherCodeSystemIsRefusedInDataTypeWords) {
  Open();
  ExecSql(UserDb(), "UPDATE ACCDEF1 SET CODETYPE=2");
  ASSERT_TRUE(dm_->fnAccDatConnected("", "", false));
  EXPECT_FALSE(dm_->fnGetAccInfo());
  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_EQ(user_.messages[0].text,
            "基本情報の取得に失敗しました。\r\r\r[詳細情報]\r"
            "このプログラムでは、該当のデータタイプを処理することが出来ません。(CodeType=2)");
}

// With no ACCDEF1 row, fnGetAccInfo fails and names that table instead of reading defaults.
TEST_F(AccInfoTest, MissingCompanyRowIsRefused) {
  Open();
  ExecSql(UserDb(), "DELETE FROM ACCDEF1");
  ASSERT_TRUE(dm_->fnAccDatConnected("", "", false));
  EXPECT_FALSE(dm_->fnGetAccInfo());
  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_EQ(user_.messages[0].text,
            "基本情報の取得に失敗しました。\r\r\r[詳細情報]\r"
            "基本設定(ACCDEF1)のレコードが見つかりませんでした。");
}

// Dropping the columns imitates an older database. The values are set before the drop, so a result
// of 1, "" or 0 can only come from the fallback. KURIKOSI2 was set to 0, so reading 1 proves the
// fallback took over.
TEST_F(AccInfoTest, ColumnsOfOlderDatabasesFallBack) {
  Open("d_short_year", 12);  // TAXDEFUH 1, KURIKOSI1 1
  ExecSql(UserDb(12), "UPDATE ACCDEF1 SET KURIKOSI2=0, WEB_HOLDER='W1', SDAI_HASUU3=2");
  ExecSql(UserDb(12), "ALTER TABLE ACCDEF1 DROP KURIKOSI2, DROP WEB_HOLDER, DROP SDAI_HASUU3");
  ASSERT_TRUE(dm_->fnAccDatConnected("", "", false));
  ASSERT_TRUE(dm_->fnGetAccInfo());
  EXPECT_EQ(dm_->AccInfo.KURIKOSI1, 1);
  EXPECT_EQ(dm_->AccInfo.KURIKOSI2, 1) << "the tax-included default stands in";
  EXPECT_EQ(dm_->AccInfo.WEB_HOLDER, "");
  EXPECT_EQ(dm_->AccInfo.SDAI_HASUU3, 0);
  EXPECT_THAT(user_.messages, IsEmpty());
}

// An empty ACCVERSION yields "0.0.0" and VER_MAJOR 0 with no error, and fnGetDataBaseVer also
// closes its own transaction.
TEST_F(AccInfoTest, DataVersionWithoutARowIsZero) {
  Open();
  ExecSql(UserDb(), "DELETE FROM ACCVERSION");
  ASSERT_TRUE(dm_->fnAccDatConnected("", "", false));
  EXPECT_EQ(dm_->fnGetDataBaseVer(), "0.0.0");
  EXPECT_FALSE(dm_->IBTransactionDAT.IsActive());
  ASSERT_TRUE(dm_->fnGetAccInfo());
  EXPECT_EQ(dm_->AccInfo.VER_MAJOR, 0);
  EXPECT_THAT(user_.messages, IsEmpty());
}

// Before any connection, each of the three calls fails and reports once, which makes three
// messages. After the tables are dropped, the calls return false instead of throwing and leave no
// transaction open.
TEST_F(AccInfoTest, WithoutAUsableDatabaseNothingThrowsAndNothingStaysOpen) {
  Open();
  // Not connected at all.
  EXPECT_FALSE(dm_->fnGetAccInfo());
  EXPECT_EQ(dm_->fnGetDataBaseVer(), "0.0.0");
  EXPECT_FALSE(dm_->fnExistence_Field("ACCDEF1", "KURIKOSI1"));
  EXPECT_EQ(user_.messages.size(), 3u);

  // Connected to a database that lacks the tables.
  user_.messages.clear();
  ExecSql(UserDb(), "DROP TABLE ACCVERSION");
  ExecSql(UserDb(), "DROP TABLE ACCREG");
  ASSERT_TRUE(dm_->fnAccDatConnected("", "", false));
  EXPECT_FALSE(dm_->fnGetAccInfo());
  EXPECT_FALSE(dm_->IBTransactionDAT.IsActive());
  EXPECT_EQ(dm_->fnGetDataBaseVer(), "0.0.0");
  EXPECT_FALSE(dm_->IBTransactionDAT.IsActive());
  // The rfind(..., 0) check compares only the start of the second message; whatever follows the
  // error-code label is not compared.
  ASSERT_EQ(user_.messages.size(), 2u);
  EXPECT_EQ(user_.messages[1].text.rfind(
                "データベースのバージョンの取得に失敗しました。\r\r[詳細情報]\rIBXエラーコード:", 0),
            0u)
      << user_.messages[1].text;
}

// These name lookups need no database. Type 3 with code 1 gives an empty code name, and type 1
// with code 1 and true gives 法人.
TEST(DataTypeNameTest, NamesAndRefusals) {
  EXPECT_EQ(GetDataTypeName(1), "法人");
  EXPECT_EQ(GetDataTypeName(3), "医療法人");
  EXPECT_EQ(GetCodeTypeName(2, 2, false), "不動産");
  EXPECT_EQ(GetCodeTypeName(2, 4, true), "個人／農業");
  EXPECT_EQ(GetCodeTypeName(1, 1, true), "法人");
  EXPECT_EQ(GetCodeTypeName(3, 1, false), "");

  // Each refusal is a runtime_error whose text shows the rejected value. Type 1 with code 3 uses
  // the data-type wording but shows CodeType=3.
  struct Refusal {
    int type, code;
    std::string text;
  } refusals[] = {
      {0, 1, "このプログラムでは、該当のデータタイプを処理することが出来ません。(DataType=0)"},
      {2, 5, "このプログラムでは、該当のコードタイプを処理することが出来ません。(CodeType=5)"},
      {3, 2, "このプログラムでは、該当のコードタイプを処理することが出来ません。(CodeType=2)"},
      {1, 3, "このプログラムでは、該当のデータタイプを処理することが出来ません。(CodeType=3)"},
  };
  // The call returning normally counts as a failure, so an accepted pair is caught as well as a
  // wrong message.
  for (const Refusal& r : refusals) {
    try {
      GetCodeTypeName(r.type, r.code, true);
      ADD_FAILURE() << r.type << "/" << r.code << " accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(e.what(), r.text);
    }
  }
}

// The corrected and deleted entries are counted once per connection (the information file is
// refreshed at the opening and again at the release), and afresh when the data set is opened
// again: entries changed in between by the accounting product are counted.
TEST_F(AccInfoTest, TheCorrectedEntriesAreCountedAgainForEachOpening) {
  // The count is taken on this connection, and three more rows are marked deleted after the
  // release. The new connection must report before + 3, so the count is not carried over from the
  // earlier connection.
  Open();
  ASSERT_TRUE(dm_->fnAccDatConnected("", "", false));
  const std::int64_t before = dm_->GetUpDelSiwakeCount("");
  ASSERT_TRUE(dm_->fnAccDatDisconnect(DataFolder(), false, false));
  // DELFLG NOT IN (1,2) skips rows already corrected or deleted, so each of the at most three rows
  // that ROWS 3 touches adds one to the count.
  ExecSql(UserDb(),
          "UPDATE SIWAKE SET DELFLG=1 WHERE TAISHAKU=1 AND DELFLG NOT IN (1,2) ROWS 3");
  ASSERT_TRUE(dm_->fnAccDatConnected("", "", false));
  EXPECT_EQ(dm_->GetUpDelSiwakeCount(""), before + 3);
  // The total is the valid count plus the changed count, so both must move together.
  EXPECT_EQ(dm_->GetSiwakeCount(""), dm_->GetYukouSiwakeCount("") + before + 3);
}

// Per facility: valid, corrected and deleted entries (the blank facility is the company itself).
constexpr const char* kChangedEntries = R"({
  "data_sets": [{
    "rec": 1,
    "company": {"DATATYPE": 1, "CODETYPE": 1, "SHOUGOU": "訂正商事", "NENDO": 5,
                "KISHU": "2024-04-01", "KIMATU": "2025-03-31", "SIME": 99, "KAISINO": 1},
    "accounts": {"columns": ["KCODE", "KNAME", "GROUPM2", "DAC"],
                 "rows": [["111", "現金", "1110", 1], ["411", "売上高", "4110", 3]]},
    "system_accounts": {"現金": "111"},
    "facilities": {"columns": ["SCODE", "SNAME"], "rows": [["S1", "支店"]]},
    "entries": {"columns": ["date", "debit", "credit", "amount", "facility", "corrected",
                            "deleted"],
                "rows": [["2024-04-01", "111", "411", 1000, "", false, false],
                         ["2024-04-02", "111", "411", 2000, "", true, false],
                         ["2024-04-03", "111", "411", 2100, "", false, false],
                         ["2024-04-04", "111", "411", 3000, "", false, true],
                         ["2024-05-01", "111", "411", 4000, "S1", true, false],
                         ["2024-05-02", "111", "411", 4400, "S1", false, false],
                         ["2024-05-03", "111", "411", 5000, "S1", false, true],
                         ["2024-05-04", "111", "411", 6000, "S1", false, true]]}
  }]
})";

// Journal rows the module's own connection has read one after another, without an index.
std::int64_t SequentialJournalReads(TDM& dm) {
  // Reads the monitoring tables in a transaction of its own on the module's DAT connection.
  // CURRENT_CONNECTION limits the sum to the SIWAKE reads made by that connection.
  fb::Transaction tr(dm.IBDatabaseDAT);
  tr.Start();
  fb::Statement st(tr,
                   "SELECT COALESCE(SUM(R.MON$RECORD_SEQ_READS), 0) AS N FROM MON$ATTACHMENTS A "
                   "JOIN MON$TABLE_STATS T ON T.MON$STAT_ID = A.MON$STAT_ID "
                   "JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = T.MON$RECORD_STAT_ID "
                   "WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION "
                   "AND T.MON$TABLE_NAME = 'SIWAKE'");
  st.Execute();
  // Returns -1 when no row comes back, so a missing statistic cannot pass as zero reads.
  const std::int64_t reads = st.Fetch() ? st.GetInt64("N") : -1;
  st.Close();
  tr.Commit();
  return reads;
}

// The count of corrected and deleted entries is what a look at every journal row gives, but it
// reads those entries alone: a data set of a million entries is opened and released without
// reading its whole journal.
TEST_F(AccInfoTest, CorrectedAndDeletedEntriesAreCountedWithoutReadingTheWholeJournal) {
  // The blank facility covers all eight entries: five changed and three valid. " " is the
  // company's own four entries, two of them changed. S1 has four entries, three of them changed.
  OpenDescription("changed-entries", kChangedEntries);
  ASSERT_TRUE(dm_->fnAccDatConnected("", "", false));
  const struct {
    std::string facility;
    std::int64_t changed, valid;
  } cases[] = {{"", 5, 3}, {" ", 2, 2}, {"S1", 3, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE("facility \"" + c.facility + "\"");
    EXPECT_EQ(dm_->GetUpDelSiwakeCount(c.facility), c.changed);
    EXPECT_EQ(dm_->GetSiwakeCount(c.facility), c.valid + c.changed);
    // In the cross-check query, DELFLG+0 keeps the engine from using an index on DELFLG, which
    // gives the plain scan that the count is compared to.
    const std::string where = c.facility.empty() ? "" : " AND SCODE='" + c.facility + "'";
    EXPECT_EQ(QueryText(UserDb(), "SELECT COUNT(*) FROM SIWAKE WHERE DELFLG+0 IN (1,2) AND "
                                  "TAISHAKU=1" + where),
              std::to_string(c.changed))
        << "a plain scan counts the same";
  }
  // Zero sequential SIWAKE reads on the module's connection means each count above was answered
  // without reading the journal row by row.
  EXPECT_EQ(SequentialJournalReads(*dm_), 0);
  EXPECT_THAT(user_.messages, IsEmpty());
}

// What the other programs of the product read of the count: the information file, written at the
// opening and at the release, carries valid entries and valid plus corrected and deleted ones.
TEST_F(AccInfoTest, TheInformationFileCarriesTheChangedEntriesAtOpeningAndRelease) {
  // Zeroes the counts first, so the values read later can only come from the module's own writes.
  OpenDescription("changed-entries", kChangedEntries);
  {
    text::IniFile info(InfoFile());
    info.WriteInteger("DATAINFO", "SIWAKE", 0);
    info.WriteInteger("DATAINFO", "TOTALSIWAKE", 0);
    info.UpdateFile();
  }
  // Connecting with the last argument true marks the set in use (STATUS 2) and writes 3 valid
  // entries and 8 in total.
  ASSERT_TRUE(dm_->fnAccDatConnected("", "", true));
  EXPECT_EQ(IniValue(InfoFile(), "DATASTS", "STATUS"), "2");
  EXPECT_EQ(IniValue(InfoFile(), "DATAINFO", "SIWAKE"), "3");
  EXPECT_EQ(IniValue(InfoFile(), "DATAINFO", "TOTALSIWAKE"), "8");
  {
    text::IniFile info(InfoFile());
    // TOTALSIWAKE is zeroed again while connected, so reading 8 after the release proves that the
    // release rewrites it.
    info.WriteInteger("DATAINFO", "TOTALSIWAKE", 0);
    info.UpdateFile();
  }
  ASSERT_TRUE(dm_->fnAccDatDisconnect(DataFolder(), true, false));
  // The release sets STATUS back to 1.
  EXPECT_EQ(IniValue(InfoFile(), "DATASTS", "STATUS"), "1");
  EXPECT_EQ(IniValue(InfoFile(), "DATAINFO", "TOTALSIWAKE"), "8");
  EXPECT_THAT(user_.messages, IsEmpty());
}

}  // namespace
}  // namespace suirei::db::testing

