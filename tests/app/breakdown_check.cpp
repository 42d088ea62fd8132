#include "breakdown_check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "support/csv_records.h"
#include "support/testkit.h"

namespace suirei::testing {
namespace {

namespace fs = std::filesystem;

// The figures of the file's two blocks, decoded by a real XML parser: element name to text.
std::map<std::string, std::string> FileFigures(const fs::path& file) {
  const auto utf8 =
      testkit::RunCommand("xmllint --encode UTF-8 " + testkit::ShellQuoted(file.string()));
  EXPECT_EQ(utf8.exitCode, 0) << utf8.output;
  const std::string& xml = utf8.output;
  const std::size_t from = xml.find("<SYUYOUKAMOKU>");
  const std::size_t to = xml.find("</TUKIBETUURIAGEDAKA>");
  EXPECT_NE(from, std::string::npos);
  std::map<std::string, std::string> figures;
  if (from == std::string::npos || to == std::string::npos) return figures;
  const std::string body = xml.substr(from, to - from);
  static const std::regex element(R"(<([A-Z0-9_]+)>([^<]*)</\1>|<([A-Z0-9_]+)/>)");
  for (std::sregex_iterator it(body.begin(), body.end(), element), end; it != end; ++it) {
    const std::smatch& m = *it;
    figures[m[1].matched ? m[1].str() : m[3].str()] = m[1].matched ? m[2].str() : "";
  }
  return figures;
}

// The records of a UTF-8 CSV with a byte order mark.
std::vector<std::vector<std::string>> CsvRecords(const std::string& text) {
  EXPECT_EQ(text.rfind("\xEF\xBB\xBF", 0), 0u) << "byte order mark";
  return testkit::CsvRecords(text.substr(3));
}

// "-1234.5" in 1/10,000 yen.
std::int64_t Raw(const std::string& amount) {
  const bool negative = amount.rfind('-', 0) == 0;
  const std::string digits = negative ? amount.substr(1) : amount;
  const std::size_t dot = digits.find('.');
  std::string fraction = dot == std::string::npos ? "" : digits.substr(dot + 1);
  fraction.resize(4, '0');
  const std::int64_t raw = std::stoll(digits.substr(0, dot)) * 10000 + std::stoll(fraction);
  return negative ? -raw : raw;
}

// The figure's text in the file for a sum of rows: whole yen toward zero, empty for zero.
std::string FileText(std::int64_t raw) {
  const std::int64_t yen = raw / 10000;
  return yen == 0 ? "" : std::to_string(yen);
}

// Elements of the monthly block that carry no sum: the month labels and the second spare.
bool CarriesNoSum(const std::string& element) {
  return element.rfind("TUKIBETU_", 0) == 0 || element.rfind("YOBI2_", 0) == 0;
}

}  // namespace

void ExpectBreakdownAddsUpToFile(const fs::path& intermediateFile) {
  const std::map<std::string, std::string> file = FileFigures(intermediateFile);
  const fs::path csv =
      intermediateFile.parent_path() / (intermediateFile.stem().string() + "_内訳.csv");
  const auto records = CsvRecords(testkit::ReadFileBytes(csv));
  ASSERT_FALSE(records.empty());
  ASSERT_EQ(records[0].size(), 12u);
  enum {
    kBlock,
    kKind,
    kCaption,
    kElement,
    kMonth,
    kKcode,
    kKname,
    kHcode,
    kHname,
    kAmount,
    kRule,
    kWritten
  };
  std::map<std::string, std::int64_t> sums;
  std::map<std::string, std::string> written;
  for (std::size_t i = 1; i < records.size(); ++i) {
    const auto& r = records[i];
    ASSERT_EQ(r.size(), 12u) << "CSV line " << i + 1;
    // Totals too are shown as the accounts they are made of, not as a line a clerk cannot open;
    // only a total the layout does not have (read from the empty spare row) names none.
    if (r[kKind] == "科目") {
      if (Raw(r[kAmount]) != 0) {
        EXPECT_NE(r[kKcode], "") << r[kElement] << ": " << r[kKname] << " names no account";
      }
      sums[r[kElement]] += Raw(r[kAmount]);
    }
    if (r[kKind] == "合計") {
      EXPECT_EQ(Raw(r[kAmount]), sums[r[kElement]]) << r[kElement] << ": the total row";
      written[r[kElement]] = r[kWritten];
    }
  }
  std::size_t figures = 0;
  for (const auto& [element, text] : file) {
    if (CarriesNoSum(element)) continue;
    const auto total = written.find(element);
    if (total == written.end()) {
      // Months after the period are written empty and have no breakdown.
      EXPECT_EQ(text, "") << element << " is in the file but not in the breakdown";
      continue;
    }
    ++figures;
    EXPECT_EQ(FileText(sums[element]), text) << element << ": rows against the file";
    EXPECT_EQ(total->second == "0" ? "" : total->second, text) << element << ": total row";
  }
  EXPECT_EQ(figures, written.size()) << "figures of the breakdown that the file lacks";
}

}  // namespace suirei::testing
