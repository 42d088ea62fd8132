// The company record of each sample data set, the refusals of data types and code systems, and
// the data version.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dm_fixture.h"

namespace suirei::db::testing {
namespace {

using ::testing::IsEmpty;
using std::chrono::day;
using std::chrono::month;
using std::chrono::year;

Date Ymd(int y, unsigned m, unsigned d) { return Date{year{y}, month{m}, day{d}}; }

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

void PrintTo(const SampleCase& c, std::ostream* out) { *out << c.sample; }

class AccInfoSampleTest : public DmTest, public ::testing::WithParamInterface<SampleCase> {};

TEST_P(AccInfoSampleTest, CompanyRecordOfTheSample) {
  const SampleCase& c = GetParam();
  Open(c.sample, c.rec);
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
  EXPECT_EQ(a.GENKIN.KCODE, c.iryou ? "1111" : "111");
  EXPECT_EQ(a.GENKIN.USERCODE, a.GENKIN.KCODE);
  EXPECT_EQ(a.KURIKOSI_RIEKI.KCODE, c.kurikosiRieki);
  const std::string typeAccount = a.DATATYPE == 1   ? a.UKETORI_TEGATA.KCODE
                                  : a.DATATYPE == 2 ? a.JIGYOUNUSI_KASI.KCODE
                                                    : a.KYUURYOU.KCODE;
  EXPECT_EQ(typeAccount, c.typeAccount);
  // Slots of the other data types stay empty.
  if (a.DATATYPE != 2) {
    EXPECT_EQ(a.MOTOIREKIN.KCODE, "");
  }
  if (a.DATATYPE != 1) {
    EXPECT_EQ(a.WARIBIKI_TEGATA.KCODE, "");
  }
  EXPECT_EQ(std::to_string(a.VER_MAJOR) + "." + std::to_string(a.VER_MINOR1) + "." +
                std::to_string(a.VER_MINOR2),
            c.version);
  EXPECT_EQ(dm_->fnGetDataBaseVer(), c.version);
  EXPECT_EQ(a.KobetuGenkaName, "個別原価") << "the default of a missing setting";
  EXPECT_EQ(QueryText(UserDb(c.rec),
                      "SELECT ATEXT FROM ACCREG WHERE AGROUP='基本設定' AND ACODE='個別原価別名'"),
            "個別原価")
      << "a missing setting is stored with its default";
}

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
  ASSERT_EQ(user_.messages.size(), 2u);
  EXPECT_EQ(user_.messages[1].text.rfind(
                "データベースのバージョンの取得に失敗しました。\r\r[詳細情報]\rIBXエラーコード:", 0),
            0u)
      << user_.messages[1].text;
}

TEST(DataTypeNameTest, NamesAndRefusals) {
  EXPECT_EQ(GetDataTypeName(1), "法人");
  EXPECT_EQ(GetDataTypeName(3), "医療法人");
  EXPECT_EQ(GetCodeTypeName(2, 2, false), "不動産");
  EXPECT_EQ(GetCodeTypeName(2, 4, true), "個人／農業");
  EXPECT_EQ(GetCodeTypeName(1, 1, true), "法人");
  EXPECT_EQ(GetCodeTypeName(3, 1, false), "");

  struct Refusal {
    int type, code;
    std::string text;
  } refusals[] = {
      {0, 1, "このプログラムでは、該当のデータタイプを処理することが出来ません。(DataType=0)"},
      {2, 5, "このプログラムでは、該当のコードタイプを処理することが出来ません。(CodeType=5)"},
      {3, 2, "このプログラムでは、該当のコードタイプを処理することが出来ません。(CodeType=2)"},
      {1, 3, "このプログラムでは、該当のデータタイプを処理することが出来ません。(CodeType=3)"},
  };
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
  Open();
  ASSERT_TRUE(dm_->fnAccDatConnected("", "", false));
  const std::int64_t before = dm_->GetUpDelSiwakeCount("");
  ASSERT_TRUE(dm_->fnAccDatDisconnect(DataFolder(), false, false));
  ExecSql(UserDb(),
          "UPDATE SIWAKE SET DELFLG=1 WHERE TAISHAKU=1 AND DELFLG NOT IN (1,2) ROWS 3");
  ASSERT_TRUE(dm_->fnAccDatConnected("", "", false));
  EXPECT_EQ(dm_->GetUpDelSiwakeCount(""), before + 3);
  EXPECT_EQ(dm_->GetSiwakeCount(""), dm_->GetYukouSiwakeCount("") + before + 3);
}

}  // namespace
}  // namespace suirei::db::testing

