// The check of intermediate files: every reference file (what the program writes for the
// samples) passes; files broken as they break in an office (an element lost, a letter in an
// amount, another encoding, a file cut short) are refused with the line and element named.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "export/intermediate_file_check.h"
#include "support/testkit.h"
#include "text/cp932.h"

namespace suirei::exporting {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Every single-fault case edits this one file, so each broken file differs from a valid one by
// just the change named.
const fs::path kReference = fs::path(SUIREI_REFERENCE_DIR) / "a_whole_year_tax_included.xml";

std::string Reference() { return testkit::ReadFileBytes(kReference); }

// Throwing when from is absent makes a stale case fail loudly instead of testing an unchanged,
// valid file.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  if (at == std::string::npos) throw std::invalid_argument("no " + from);
  return text.replace(at, from.size(), to);
}

// At least 8 reference files must be found, so an empty or misplaced folder cannot pass with no
// checks made.
TEST(IntermediateFileCheckTest, EveryReferenceFileIsValid) {
  int files = 0;
  for (const auto& entry : fs::directory_iterator(SUIREI_REFERENCE_DIR)) {
    if (entry.path().extension() != ".xml") continue;
    ++files;
    const FileCheck check = CheckIntermediateFile(entry.path());
    EXPECT_EQ(check.outcome, FileCheckOutcome::Valid) << entry.path();
    EXPECT_TRUE(check.faults.empty()) << check.faults.front().text;
  }
  EXPECT_GE(files, 8);
}

// The importer reads Shift_JIS as Windows does: a company named with its extensions is valid.
TEST(IntermediateFileCheckTest, ACompanyNameWithWindowsExtensionsIsValid) {
  const std::string bytes = Replaced(Reference(), text::Utf8ToCp932("翠嶺工業株式会社"),
                                     text::Utf8ToCp932("㈱翠嶺工業①"));
  const FileCheck check = CheckIntermediateBytes(bytes, "extensions.xml");
  EXPECT_EQ(check.outcome, FileCheckOutcome::Valid)
      << (check.faults.empty() ? "" : check.faults.front().text);
}

TEST(IntermediateFileCheckTest, ABrokenFileIsRefusedWithItsLineAndElement) {
  const std::string reference = Reference();
  const std::string companyUtf8 = "翠嶺工業株式会社";
  struct Case {
    const char* what;
    std::string bytes;
    int line;
    const char* element;
    const char* says;
  };
  // Only the first fault is checked. A lost element is reported at the element that follows, which
  // expected it. A zero must be written empty, so 126641100 replaced by 0 is refused. UTF-8 bytes
  // under a Shift_JIS declaration name no element.
  const Case cases[] = {
      {"an element lost",
       Replaced(reference, "<KENGYOUURIAGE_SYUUNYUUDAKA>3216000</KENGYOUURIAGE_SYUUNYUUDAKA>", ""),
       20, "URIAGE_SYUUNYUUGENKA", "ここに来るのは KENGYOUURIAGE_SYUUNYUUDAKA"},
      {"a letter in an amount",
       Replaced(reference, "<URIAGE_SYUUNYUUDAKA>126641100<",
                "<URIAGE_SYUUNYUUDAKA>12664l100<"),
       18, "URIAGE_SYUUNYUUDAKA", "値「12664l100」は金額"},
      {"zero written as 0",
       Replaced(reference, "<URIAGE_SYUUNYUUDAKA>126641100<", "<URIAGE_SYUUNYUUDAKA>0<"), 18,
       "URIAGE_SYUUNYUUDAKA", "ゼロは空"},
      {"a month after the twelfth",
       Replaced(reference, "<TUKIBETU_01>4<", "<TUKIBETU_01>13<"), 55, "TUKIBETU_01", "月"},
      {"UTF-8 bytes under the Shift_JIS declaration",
       Replaced(reference, text::Utf8ToCp932(companyUtf8), companyUtf8), 12, "",
       "文字コードが宣言（Shift_JIS）と合いません"},
      {"another declared encoding",
       Replaced(Replaced(reference, "encoding=\"Shift_JIS\"", "encoding=\"UTF-8\""),
                text::Utf8ToCp932(companyUtf8), companyUtf8),
       1, "", "文字コードが Shift_JIS ではありません（UTF-8）"},
      {"an attribute", Replaced(reference, "<VERSION>", "<VERSION kind=\"x\">"), 5, "VERSION",
       "属性は置けません（kind）"},
      {"an entity of the file system",
       Replaced(Replaced(reference, "<REPORT>",
                         "<!DOCTYPE REPORT [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><REPORT>"),
                "<PROGRAMVER>8.1.2<", "<PROGRAMVER>&x;<"),
       9, "PROGRAMVER", "実体参照"},
      {"cut short", reference.substr(0, reference.size() / 2), 0, "", "途中で終わっています"},
      {"empty", "", 0, "", "空です"},
  };
  // ASSERT_ ends the test at the first case that is not refused, before front() would be read from
  // an empty list.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FileCheck check = CheckIntermediateBytes(c.bytes, "broken.xml");
    ASSERT_EQ(check.outcome, FileCheckOutcome::Invalid);
    ASSERT_FALSE(check.faults.empty());
    const FileFault& fault = check.faults.front();
    EXPECT_THAT(fault.text, HasSubstr(c.says));
    EXPECT_EQ(fault.element, c.element);
    // A line of 0 means no fixed line is expected; a file cut short must still name some line, and
    // only the empty file need not.
    if (c.line > 0) {
      EXPECT_EQ(fault.line, c.line);
    } else if (std::string(c.what) != "empty") {
      EXPECT_GT(fault.line, 0) << "a line is named";
    }
  }
}

TEST(IntermediateFileCheckTest, AFileThatCannotBeReadIsToldSo) {
  const testkit::ScratchDir scratch;
  // A missing file and a directory both count as unreadable, each with exactly one fault.
  for (const fs::path& file : {scratch / "missing.xml", scratch.path()}) {
    SCOPED_TRACE(file.string());
    const FileCheck check = CheckIntermediateFile(file);
    EXPECT_EQ(check.outcome, FileCheckOutcome::Unreadable);
    ASSERT_EQ(check.faults.size(), 1u);
  }
}

}  // namespace
}  // namespace suirei::exporting
