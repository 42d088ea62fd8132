// Named parameters to positional markers: what counts as a parameter and what does not.

#include "db/fb/named_parameters.h"

#include <gtest/gtest.h>

namespace suirei::db::fb {
namespace {

// Each :NAME becomes "?" and its name is listed uppercased, with repeats kept in order. A colon
// inside single or double quotes or in comments is left as it is. A colon followed by a space is
// not a parameter.
TEST(NamedParametersTest, MarkersAndNames) {
  struct Case {
    const char* sql;
    const char* text;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"SELECT * FROM SYSDEF WHERE OPCODE=:OPCODE", "SELECT * FROM SYSDEF WHERE OPCODE=?",
       {"OPCODE"}},
      {"WHERE (RDB$RELATION_NAME=:TABLE_NAME) AND (RDB$FIELD_NAME=:Field_Name )",
       "WHERE (RDB$RELATION_NAME=?) AND (RDB$FIELD_NAME=? )", {"TABLE_NAME", "FIELD_NAME"}},
      {"VALUES(:A,:b,:A)", "VALUES(?,?,?)", {"A", "B", "A"}},
      {"X = :P1_$x", "X = ?", {"P1_$X"}},
      {"WHERE S = 'a:b' AND T = 'it''s :NOT' AND U = :U", "WHERE S = 'a:b' AND T = 'it''s :NOT' AND U = ?",
       {"U"}},
      {"SELECT \"COL:X\" FROM T", "SELECT \"COL:X\" FROM T", {}},
      {"-- :C\nSELECT :D /* :E */ FROM T", "-- :C\nSELECT ? /* :E */ FROM T", {"D"}},
      {"WHERE NAME = '科目:' || :NAME", "WHERE NAME = '科目:' || ?", {"NAME"}},
      {"A = : B", "A = : B", {}},
      {"unterminated ':X", "unterminated ':X", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    const PositionalSql result = ToPositional(c.sql);
    EXPECT_EQ(result.text, c.text);
    EXPECT_EQ(result.names, c.names);
  }
}

}  // namespace
}  // namespace suirei::db::fb
