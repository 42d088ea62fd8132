#include "db/errors/fb_error_text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "text/cp932.h"

namespace suirei::db {
namespace {

// Every code with an explanation: the classic status codes of the engine less sixteen gaps, plus
// one privilege code and two backup codes.
std::set<long> ExplainedCodes() {
  const std::set<long> gaps = {335544379, 335544385, 335544387, 335544398, 335544399,
                               335544400, 335544401, 335544402, 335544417, 335544422,
                               335544423, 335544440, 335544448, 335544449, 335544468,
                               335544505};
  std::set<long> codes;
  for (long code = 335544321; code <= 335544701; ++code)
    if (!gaps.contains(code)) codes.insert(code);
  codes.insert({335544788, 336330766, 336330817});
  return codes;
}

// The SQL code under which a code's text applies.
int FittingSqlCode(long code) {
  if (code == 335544788) return -901;
  if (code == 336330817) return -902;
  return 0;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

TEST(FbErrorText, ExplainsExactlyTheCodesOfTheTable) {
  const std::set<long> codes = ExplainedCodes();
  ASSERT_EQ(codes.size(), 368u);
  EXPECT_EQ(FbErrorTableSize(), 368u);
  for (long code : codes)
    EXPECT_NE(FbErrorDescription(code, FittingSqlCode(code)), " ") << code;
  // With the size above this already excludes other codes; scanning the neighbourhood shows
  // which one slipped in.
  for (long base : {335544300L, 336330700L}) {
    for (long code = base; code < base + 600; ++code) {
      if (!codes.contains(code)) {
        EXPECT_EQ(FbErrorDescription(code, FittingSqlCode(code)), " ") << code;
      }
    }
  }
}

TEST(FbErrorText, EveryTextIsParenthesisedAndFitsTheLogFile) {
  for (long code : ExplainedCodes()) {
    SCOPED_TRACE(code);
    const std::string text = FbErrorDescription(code, FittingSqlCode(code));
    EXPECT_TRUE(StartsWith(text, "（"));
    EXPECT_EQ(EndsWith(text, "）"), code != 335544335);
    EXPECT_GT(text.size(), std::string("（）").size());
    // A server message parameter left in the text would read as garbage in the log.
    EXPECT_EQ(text.find('@'), std::string::npos);
    EXPECT_EQ(text.find("Missing arg"), std::string::npos);
    EXPECT_NO_THROW(text::Utf8ToCp932(text));
  }
}

struct Case {
  long code;
  int sqlCode;
  const char* text;
};

TEST(FbErrorText, TellingRowsAndTheirConditions) {
  const Case cases[] = {
      {335544321, -802, "（算術式の例外，数値のオーバーフロー，文字列の切り捨てのいずれかが発生しました）"},
      {335544333, -902, "（isc 内部のソフトウェア一貫性チェック）"},
      {335544335, 0, "（データベースファイルが破損している可能性があります"},
      {335544336, -913, "（デッドロック：変更できません。）"},
      {335544344, -902, "（ファイルの入出力エラーが発生しました）"},
      {335544344, 0, "（ファイルの入出力エラーが発生しました）"},
      {335544345, -901, "（NO WAIT トランザクションのロックが衝突しています）"},
      {335544788, -901,
       "（操作を実行することができません。データベースのSYSDBAか所有者のどちらかでなければなりません。）"},
      {335544788, -902, " "},
      {335544788, 0, " "},
      {336330766, 0, "（データベースの上書きはできません。）"},
      {336330817, -902, "（ディレクトリ名・データーベスに全角文字は使用できません。）"},
      {336330817, -901, " "},
      {336330817, 0, " "},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FbErrorDescription(c.code, c.sqlCode), c.text) << c.code << " " << c.sqlCode;
}

TEST(FbErrorText, CodesOutsideTheTableGiveOneBlank) {
  // Both ends of the range, a gap inside it, and the network failure the handler acts on.
  for (long code : {0L, -1L, 335544320L, 335544702L, 335544379L, 335544505L, 335544721L})
    EXPECT_EQ(FbErrorDescription(code, -902), " ") << code;
}

}  // namespace
}  // namespace suirei::db
