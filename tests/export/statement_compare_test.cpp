// Two intermediate files compared: a file with itself is equal; two tax bases and two periods
// list exactly the leaves that differ, checked against both files parsed here on their own;
// another fiscal year labels the columns by year, another company is told.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "export/statement_compare.h"
#include "support/testkit.h"
#include "text/cp932.h"

namespace suirei::exporting {
namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::HasSubstr;

fs::path Reference(const std::string& name) { return fs::path(SUIREI_REFERENCE_DIR) / name; }

// Every leaf of a file as text, read without the program's reader: the file's bytes as CP932,
// each <NAME>text</NAME> or empty <NAME/>.
std::map<std::string, std::string> Leaves(const fs::path& file) {
  const std::string utf8 = text::Cp932ToUtf8(testkit::ReadFileBytes(file));
  static const std::regex leaf(R"(<([A-Z0-9_]+)(?:/>|>([^<]*)</\1>))");
  std::map<std::string, std::string> leaves;
  for (auto it = std::sregex_iterator(utf8.begin(), utf8.end(), leaf); it != std::sregex_iterator();
       ++it)
    leaves[(*it)[1]] = (*it)[2];
  return leaves;
}

TComparison Compare(const fs::path& older, const fs::path& newer) {
  return CompareStatements(ReadStatementFile(older), ReadStatementFile(newer));
}

TEST(StatementCompareTest, AFileComparedWithItselfIsEqual) {
  const fs::path file = Reference("a_whole_year_tax_included.xml");
  const TComparison c = Compare(file, file);
  EXPECT_TRUE(c.Equal());
  EXPECT_EQ(c.leavesCompared, 9u + 35u + 120u);
  EXPECT_EQ(c.years, TComparedYears::Same);
  EXPECT_EQ(c.OldHeading(), "前");
}

TEST(StatementCompareTest, EveryChangedLeafIsListedExactlyTheLargestFirst) {
  const std::pair<const char*, const char*> pairs[] = {
      {"a_whole_year_tax_included.xml", "a_whole_year_tax_excluded.xml"},
      {"a_to_month_4.xml", "a_whole_year_tax_excluded.xml"},
      {"d_whole_year.xml", "d_whole_year_tax_included.xml"}};
  for (const auto& [older, newer] : pairs) {
    SCOPED_TRACE(std::string(older) + " / " + newer);
    const auto was = Leaves(Reference(older)), is = Leaves(Reference(newer));
    std::set<std::string> expected;
    for (const auto& [element, text] : is)
      if (was.at(element) != text) expected.insert(element);
    const TComparison c = Compare(Reference(older), Reference(newer));
    std::set<std::string> listed;
    for (const TLeafChange& change : c.changes) {
      listed.insert(change.element);
      EXPECT_EQ(change.oldText, was.at(change.element)) << change.element;
      EXPECT_EQ(change.newText, is.at(change.element)) << change.element;
      if (change.amount) {
        const auto yen = [](const std::string& t) { return t.empty() ? 0LL : std::stoll(t); };
        EXPECT_EQ(change.Difference(), yen(is.at(change.element)) - yen(was.at(change.element)));
      }
    }
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(listed.size(), c.changes.size()) << "each leaf once";
    // Texts first, then amounts from the largest difference down.
    bool amounts = false;
    for (size_t i = 0; i < c.changes.size(); ++i) {
      amounts = amounts || c.changes[i].amount;
      EXPECT_EQ(c.changes[i].amount, amounts) << c.changes[i].element;
      if (i > 0 && c.changes[i - 1].amount) {
        EXPECT_GE(c.changes[i - 1].Size(), c.changes[i].Size());
      }
    }
  }
}

// A copy of a file with its fiscal year, company or an amount changed, in the file's own bytes.
fs::path Variant(const testkit::ScratchDir& scratch, const std::string& name,
                 const std::vector<std::pair<std::string, std::string>>& replacements) {
  std::string bytes = testkit::ReadFileBytes(Reference("a_whole_year_tax_included.xml"));
  for (const auto& [from, to] : replacements) {
    const std::string cp932From = text::Utf8ToCp932(from), cp932To = text::Utf8ToCp932(to);
    bytes.replace(bytes.find(cp932From), cp932From.size(), cp932To);
  }
  const fs::path file = scratch / name;
  std::ofstream(file, std::ios::binary) << bytes;
  return file;
}

TEST(StatementCompareTest, AnotherYearOrCompanyIsToldAndLabelsTheColumns) {
  const testkit::ScratchDir scratch;
  const fs::path thisYear = Reference("a_whole_year_tax_included.xml");
  const fs::path nextYear = Variant(scratch, "next.xml",
                                    {{"20240401", "20250401"}, {"20250331", "20260331"},
                                     {"126641100", "130000000"}});
  const fs::path other = Variant(scratch, "other.xml",
                                 {{"翠嶺工業株式会社", "別会社"}, {"20240401", "20220401"},
                                  {"20250331", "20230331"}});
  const TComparison year = Compare(thisYear, nextYear);
  EXPECT_EQ(year.years, TComparedYears::NextYear);
  EXPECT_EQ(year.OldHeading(), "2024年度");
  EXPECT_EQ(year.NewHeading(), "2025年度");
  EXPECT_THAT(year.Notes(), Contains("前年（2024年度）と今年（2025年度）の比較です。"));
  ASSERT_EQ(year.changes.size(), 3u);
  EXPECT_EQ(year.changes.back().label, "売上（収入）高");
  EXPECT_EQ(year.changes.back().Difference(), 130000000 - 126641100);

  const TComparison company = Compare(thisYear, other);
  EXPECT_FALSE(company.SameCompany());
  EXPECT_EQ(company.years, TComparedYears::Other);
  EXPECT_THAT(company.Notes(), Contains(HasSubstr("会社が違います: 「翠嶺工業株式会社」と「別会社」")));
  EXPECT_THAT(company.Notes(), Contains(HasSubstr("会計年度が続いていません")));
}

// An amount too long for a number is compared as text, never as a wrong figure.
TEST(StatementCompareTest, AnAmountBeyondAnyBooksIsComparedAsText) {
  const testkit::ScratchDir scratch;
  const fs::path huge =
      Variant(scratch, "huge.xml", {{"126641100", "123456789012345678901234567890"}});
  const TComparison c = Compare(Reference("a_whole_year_tax_included.xml"), huge);
  ASSERT_EQ(c.changes.size(), 1u);
  EXPECT_FALSE(c.changes[0].amount);
  EXPECT_EQ(c.changes[0].newText, "123456789012345678901234567890");
}

}  // namespace
}  // namespace suirei::exporting
