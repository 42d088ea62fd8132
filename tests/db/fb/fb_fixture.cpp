/*
 * Implements the fixture helpers. CreateDb creates the database at this mode's connection string
 * and commits its DDL one statement at a time. ModeName and PrintTo give the two modes the same
 * names in test names and in printed parameters.
 */
#include "fb_fixture.h"

#include <ostream>

#include "db/fb/transaction_scope.h"

namespace suirei::db::fb::testing {

void FbTest::CreateDb(Attachment& attachment, const std::string& file, const std::string& ddl) {
  CreateOptions options;
  options.forcedWrites = false;  // scratch databases: no fsync per commit
  attachment.Create(Db(file), Params(), options);
  Transaction transaction(attachment);
  size_t at = 0;
  // "A\n^\nB" runs A and then B. A trailing separator leaves an empty piece, which is skipped.
  while (at < ddl.size()) {
    size_t end = ddl.find("\n^\n", at);
    if (end == std::string::npos) end = ddl.size();
    const std::string statement = ddl.substr(at, end - at);
    if (statement.find_first_not_of(" \n") != std::string::npos) {
      // DDL is committed statement by statement, so later statements see earlier objects.
      TransactionScope scope(transaction);
      attachment.ExecuteImmediate(transaction, statement);
      scope.Commit();
    }
    // Steps past the three characters of "\n^\n". At the last piece, end is ddl.size(), so at goes
    // past the end and the loop stops.
    at = end + 3;
  }
}

std::string ModeName(const ::testing::TestParamInfo<Mode>& info) {
  return info.param == Mode::kEmbedded ? "Embedded" : "Loopback";
}

void PrintTo(Mode mode, std::ostream* out) {
  *out << (mode == Mode::kEmbedded ? "Embedded" : "Loopback");
}

}  // namespace suirei::db::fb::testing
