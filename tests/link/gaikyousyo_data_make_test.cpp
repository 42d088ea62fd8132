// The statement figures and the written body on data/link.json (April to March, month-end
// closing; amounts in yen; "slot" is the database's slot number).
//
// Balances at the end of fiscal month 12 (slot 15; the year closing, slot 16, is after it):
//   111 cash        1,000,000 - 270,000 (s3) + 10,000 (s4) + 200,000 (s5)   =   940,000
//   122/01          300,000.7 + 1,100,000 (s1) - 50,000 (s2)                 = 1,350,000.7
//                   (- 1,234.6 (s7) + 1,234.6 (s9): moved to 122/02 and back)
//   122/02          200,000 (+ 1,234.6 (s7) - 1,234.6 (s9))
//   129 allowance   20,000.7, class 2: a contra account, subtracted          =   -20,000.7
//   150 goods       80,000
//   total assets    940,000 + 1,550,000.7 - 20,000.7 + 80,000                = 2,550,000
//   211 400,000 + 241 withholding 30,000 (s3) + 15,000 (s6): liabilities     =   445,000
//   411 sales 1,100,000 + 10,000 + 200,000                                   = 1,310,000
//   412 returns 50,000, class 4: subtracted
//   611 wages 300,000 (s3) + 15,000 (s6)                                     =   315,000
//   net sales = gross profit 1,260,000; operating = before tax 1,260,000 - 315,000 = 945,000
//   net assets 311 1,000,000 + 333 (160,000 + 945,000)                       = 2,105,000
//
// Items: 010 (411, 412) 1,260,000; 020 (411 twice) 2,620,000; 080 (150) negated -80,000;
// 130 (611) 315,000; 140 no rows: empty; 230 (122/01) 1,350,000; 250 (129) -20,000;
// (the fractions of a yen are cut off toward zero, never rounded)
// 030 cost of sales: none, empty.
// Months (slot 4 adds to month 3, slot 16 to month 12; labels 4 ... 12, 1, 2, 3):
//   URIAGE1 (411, 412): 1,100,000 | -50,000 | 10,000 | 200,000 | ... | month 12: 1,000
//   JINKENHI (611): month 3 300,000, month 5 15,000
//   GENSENTYOUSYUUZEIGAKU (241, credit sums): month 3 30,000, month 5 15,000
//   YOBI1 (122/02): month 6 1,234.6 -> 1,234, month 7 -1,234.6 -> -1,234, else empty;
//   YOBI2 always empty.
#include "link/gaikyousyo_data_make.h"

#include <gtest/gtest.h>

#include "export/data_export_error.h"
#include "export/gaikyosyo_data_export.h"
#include "export/statement_data_element.h"
#include "export/xml_save_doc.h"
#include "link/assignment_store.h"
#include "link_db_test.h"

namespace suirei::link::testing {
namespace {

using testkit::XmlText;

class MakerTest : public LinkDbTest {
 protected:
  void SetUp() override {
    LinkDbTest::SetUp();
    LoadLinkSettingsText(Dm(), WorkingFile());
  }

  // One generation of the body for the period ending at `lastSlot`, saved and returned.
  std::filesystem::path Generate(int lastSlot, int closingPosition = 15) {
    exporting::TXmlSaveDoc doc("1.0", "Shift_JIS", "");
    doc.CreateRoot("REPORT", "");
    TGaikyousyoDataMake maker(Dm(), WorkingFile());
    maker.DataType = 1;
    maker.LastSlot = lastSlot;
    maker.ClosingPosition = closingPosition;
    maker.LoadBalances();
    EXPECT_EQ(maker.MakeData(), 1);
    exporting::AppendStatementData(doc, maker);
    const auto file = scratch_ / "out.xml";
    doc.SaveToFile(file);
    return file;
  }

  static std::string Main(const std::filesystem::path& file, const std::string& name) {
    return XmlText(file, "/REPORT/DATA/SYUYOUKAMOKU/" + name);
  }
  static std::string Month(const std::filesystem::path& file, const std::string& name) {
    return XmlText(file, "/REPORT/DATA/TUKIBETUURIAGEDAKA/" + name);
  }
};

TEST_F(MakerTest, WholeYearFigures) {
  const auto file = Generate(14);
  EXPECT_TRUE(user_.messages.empty());
  struct Case {
    const char* element;
    const char* text;
  } cases[] = {{"URIAGE_SYUUNYUUDAKA", "1260000"},  {"KENGYOUURIAGE_SYUUNYUUDAKA", "2620000"},
               {"URIAGE_SYUUNYUUGENKA", ""},        {"KIMATUTANAOROSIDAKA", "-80000"},
               {"URIAGE_SYUUNYUUSOURIEKI", "1260000"}, {"JYUUGYOUINKYUURYOU", "315000"},
               {"KOUSAIHI", ""},                    {"EIGYOUSONEKI", "945000"},
               {"ZEIBIKIMAETOUKISONEKI", "945000"}, {"SISANNOBU", "2550000"},
               {"URIKAKEKIN", "1350000"},           {"KASITUKEKIN", "-20000"},
               {"FUSAINOBU", "445000"},             {"SIHONNOBU", "2105000"}};
  for (const Case& c : cases) EXPECT_EQ(Main(file, c.element), c.text) << c.element;
  EXPECT_EQ(XmlText(file, "count(/REPORT/DATA/SYUYOUKAMOKU/*)"), "35");
  EXPECT_EQ(XmlText(file, "count(/REPORT/DATA/TUKIBETUURIAGEDAKA/*)"), "120");
  EXPECT_EQ(XmlText(file, "name(/REPORT/DATA/TUKIBETUURIAGEDAKA/*[11])"), "TUKIBETU_02");

  const char* labels[] = {"4", "5", "6", "7", "8", "9", "10", "11", "12", "1", "2", "3"};
  for (int m = 1; m <= 12; ++m) {
    char suffix[4];
    std::snprintf(suffix, sizeof suffix, "_%.2d", m);
    EXPECT_EQ(Month(file, std::string("TUKIBETU") + suffix), labels[m - 1]) << m;
    if (m != 6 && m != 7) {
      EXPECT_EQ(Month(file, std::string("YOBI1") + suffix), "") << m;
    }
    EXPECT_EQ(Month(file, std::string("YOBI2") + suffix), "") << m;
  }
  struct MonthCase {
    const char* element;
    const char* text;
  } months[] = {{"URIAGESYUUNYUUKINGAKU1_01", "1100000"}, {"URIAGESYUUNYUUKINGAKU1_02", "-50000"},
                {"URIAGESYUUNYUUKINGAKU1_03", "10000"},   {"URIAGESYUUNYUUKINGAKU1_04", "200000"},
                {"URIAGESYUUNYUUKINGAKU1_05", ""},        {"URIAGESYUUNYUUKINGAKU1_12", "1000"},
                {"JINKENHI_03", "300000"},                {"JINKENHI_05", "15000"},
                {"GENSENTYOUSYUUZEIGAKU_03", "30000"},    {"GENSENTYOUSYUUZEIGAKU_05", "15000"},
                {"GENSENTYOUSYUUZEIGAKU_04", ""},         {"URIAGESYUUNYUUKINGAKU2_01", ""},
                {"YOBI1_06", "1234"},                     {"YOBI1_07", "-1234"}};
  for (const MonthCase& c : months) EXPECT_EQ(Month(file, c.element), c.text) << c.element;
}

TEST_F(MakerTest, PeriodOfTheFirstThreeMonthsLeavesTheOtherMonthsEmpty) {
  // Month 3's own slot: balances before the first quarter closing.
  const auto file = Generate(2);
  EXPECT_EQ(Main(file, "URIAGE_SYUUNYUUDAKA"), "1050000");
  EXPECT_EQ(Month(file, "TUKIBETU_03"), "6");
  EXPECT_EQ(Month(file, "URIAGESYUUNYUUKINGAKU1_03"), "10000");
  EXPECT_EQ(Month(file, "TUKIBETU_04"), "");
  EXPECT_EQ(Month(file, "URIAGESYUUNYUUKINGAKU1_04"), "");
  EXPECT_EQ(Month(file, "JINKENHI_05"), "");
  EXPECT_EQ(Month(file, "URIAGESYUUNYUUKINGAKU1_12"), "");
  // Empty elements, not missing ones.
  EXPECT_EQ(XmlText(file, "count(/REPORT/DATA/TUKIBETUURIAGEDAKA/*[starts-with(name(), \"TUKIBETU_\")])"),
            "12");
}

TEST_F(MakerTest, LoadBalancesSettlesThePeriod) {
  struct Case {
    int lastSlot, closingPosition, monthCount, settledLastSlot;
  } cases[] = {{14, 15, 12, 14}, {15, 15, 12, 15}, {2, 15, 3, 2}, {10, 10, 8, 15}, {9, 10, 8, 9}};
  for (const Case& c : cases) {
    TGaikyousyoDataMake maker(Dm(), WorkingFile());
    maker.LastSlot = c.lastSlot;
    maker.ClosingPosition = c.closingPosition;
    maker.LoadBalances();
    EXPECT_EQ(maker.MonthCount, c.monthCount) << c.lastSlot << "/" << c.closingPosition;
    EXPECT_EQ(maker.LastSlot, c.settledLastSlot) << c.lastSlot << "/" << c.closingPosition;
    EXPECT_EQ(maker.TableSize, 500);
  }
}

TEST_F(MakerTest, YearClosingCountsWhenThePeriodIncludesIt) {
  const auto file = Generate(15);
  EXPECT_EQ(Main(file, "URIAGE_SYUUNYUUDAKA"), "1261000");
}

TEST_F(MakerTest, FirstGenerationMigratesTheWorkingFileLists) {
  WriteWorkingFile("[UG_主要科目]\r\nJYUUGYOUINKYUURYOU=611,611,\r\n");
  const auto file = Generate(14);
  EXPECT_EQ(Main(file, "JYUUGYOUINKYUURYOU"), "630000");
  EXPECT_EQ(Main(file, "URIAGE_SYUUNYUUDAKA"), "1260000");  // from the sales rule
  EXPECT_EQ(Main(file, "URIKAKEKIN"), "");
  EXPECT_NE(WorkingFileText().find("IKOUZUMI=1"), std::string::npos);
}

class ExportBodyTest : public MakerTest {
 protected:
  ExportBodyTest()
      : common_("SUIREI_COMMON_APPDATA", dir_ / "common"),
        registry_("SUIREI_REGISTRY", dir_ / "registry.ini") {}

  testkit::ScratchDir dir_;
  testkit::ScopedEnv common_;
  testkit::ScopedEnv registry_;
};

TEST_F(ExportBodyTest, BodyIsTheThirdChildOfTheReport) {
  exporting::TGaikyosyoDataExport exporter(0, "", exporting::ProductKeys{});
  exporter.CreateBlocks();
  ASSERT_NE(exporter.SyuyouKamoku(), nullptr);
  exporter.dataType = 1;
  exporter.lastSlot = 14;
  exporter.closingSlotCount = 15;
  exporter.SetLinkSource(&Dm(), WorkingFile());
  exporting::TXmlSaveDoc doc("1.0", "Shift_JIS", "");
  exporter.SetSystemNode(doc);
  exporter.SetBasicNode(doc);
  exporter.SetDataNode(doc);
  const auto file = scratch_ / "export.xml";
  doc.SaveToFile(file);
  EXPECT_EQ(XmlText(file, "name(/REPORT/*[3])"), "DATA");
  EXPECT_EQ(XmlText(file, "name(/REPORT/DATA/*[2])"), "TUKIBETUURIAGEDAKA");
  EXPECT_EQ(XmlText(file, "/REPORT/DATA/SYUYOUKAMOKU/URIKAKEKIN"), "1350000");
  exporter.FreeBlocks();
  EXPECT_EQ(exporter.SyuyouKamoku(), nullptr);
}

TEST_F(ExportBodyTest, WithoutADataSetTheBodyIsRefused) {
  exporting::TGaikyosyoDataExport exporter(0, "", exporting::ProductKeys{});
  exporting::TXmlSaveDoc doc("1.0", "Shift_JIS", "");
  doc.CreateRoot("REPORT", "");
  try {
    exporter.SetDataNode(doc);
    FAIL();
  } catch (const exporting::EDataExportError& error) {
    EXPECT_STREQ(error.what(), "科目の集計処理に失敗しました。");
    EXPECT_EQ(error.Code, 1);
  }
}

}  // namespace
}  // namespace suirei::link::testing
