// The splitting rule of the SQL files, which the builder and tests/zaimudb/sql/check.sh share.

#include "zaimudb/sql_script.h"

#include <gtest/gtest.h>

#include "zaimudb/embedded_files.h"

namespace suirei::zaimudb {
namespace {

TEST(SqlScriptTest, SplitsAtTheTerminatorAtTheEndOfALine) {
  struct Case {
    const char* script;
    std::vector<std::string> statements;
  };
  const Case cases[] = {
      {"CREATE TABLE A (X INTEGER);\n\n-- a comment;\nINSERT INTO A VALUES (1);\n",
       {"CREATE TABLE A (X INTEGER)", "INSERT INTO A VALUES (1)"}},
      // A statement runs over lines; a ";" inside a line does not end it.
      {"SELECT 1\n  FROM RDB$DATABASE WHERE ';' = ';'\n;\n",
       {"SELECT 1\n  FROM RDB$DATABASE WHERE ';' = ';'\n"}},
      // PSQL bodies between SET TERM: their ";" lines stay inside; comment lines never end one.
      {"SET TERM ^ ;\nCREATE PROCEDURE P AS\nBEGIN\n  -- the end^\n  EXIT;\nEND^\nSET TERM ; "
       "^\nCOMMIT;\n",
       {"CREATE PROCEDURE P AS\nBEGIN\n  -- the end^\n  EXIT;\nEND", "COMMIT"}},
      {"select 2;  \r\nset term !! ;\nselect 3!!\n", {"select 2", "select 3"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitStatements(c.script), c.statements) << c.script;
}

TEST(SqlScriptTest, RefusesMalformedScripts) {
  EXPECT_THROW(SplitStatements("SET TERM ^ ^\nSELECT 1^\n"),
               std::runtime_error);  // old terminator wrong
  EXPECT_THROW(SplitStatements("SELECT 1;\nSELECT 2\n"), std::runtime_error);  // no terminator
}

TEST(SqlScriptTest, EveryEmbeddedFileSplitsIntoWholeStatements) {
  for (const char* file : {"sql/system.sql", "sql/system_udr.sql", "sql/user.sql",
                           "sql/user_core.sql", "sql/user_general.sql", "sql/user_medical.sql"}) {
    const auto statements = SplitStatements(EmbeddedFile(file));
    std::string text(EmbeddedFile(file));
    std::size_t procedures = 0;
    for (std::size_t at = text.find("\nCREATE PROCEDURE "); at != std::string::npos;
         at = text.find("\nCREATE PROCEDURE ", at + 1))
      ++procedures;
    std::size_t started = 0;
    for (const std::string& s : statements)
      if (s.rfind("CREATE PROCEDURE ", 0) == 0) ++started;
    EXPECT_EQ(started, procedures) << file;  // no procedure was cut into pieces or merged
  }
  EXPECT_THROW(EmbeddedFile("sql/missing.sql"), std::out_of_range);
}

}  // namespace
}  // namespace suirei::zaimudb
