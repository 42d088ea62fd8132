/*
 * Checks CsvRecord's quoting and formula guarding field by field, then on a three-field record
 * joined by commas.
 */
#include "text/csv.h"

#include <gtest/gtest.h>

namespace suirei::text {
namespace {

// A leading =, +, -, @, tab or CR gets an apostrophe unless the field reads as a number, and
// quoting is applied after the apostrophe.
TEST(CsvRecordTest, FieldsAreQuotedWhereNeededAndNeverReadAsFormulas) {
  struct Case {
    const char* field;
    const char* written;
  } cases[] = {
      {"翠嶺工業株式会社", "翠嶺工業株式会社"},
      {"", ""},
      {"A,B", "\"A,B\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\r\nlines", "\"two\r\nlines\""},
      {"-1234.5", "-1234.5"},
      {"+12", "+12"},
      {"=HYPERLINK(\"http://x\",\"売上\")", "\"'=HYPERLINK(\"\"http://x\"\",\"\"売上\"\")\""},
      {"+81-3-1234", "'+81-3-1234"},
      {"-", "'-"},
      {"@SUM(A1:A9)", "'@SUM(A1:A9)"},
      {"\t=1+1", "'\t=1+1"},
      {"\r=1+1", "\"'\r=1+1\""},
      {"売上=1", "売上=1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    // Each record, whether it has one field or many, ends in CR LF.
    EXPECT_EQ(CsvRecord({c.field}), std::string(c.written) + "\r\n");
  }
  EXPECT_EQ(CsvRecord({"a", "-5", "=x"}), "a,-5,'=x\r\n");
}

}  // namespace
}  // namespace suirei::text
