// The two transaction parameter sets seen from a second attachment, and the rule that an
// operation ends only the transaction it started.

#include <gtest/gtest.h>

#include "db/fb/fb_error.h"
#include "db/fb/statement.h"
#include "db/fb/transaction.h"
#include "db/fb/transaction_scope.h"
#include "fb_fixture.h"

namespace suirei::db::fb::testing {
namespace {

class TransactionTest : public FbTest {
 protected:
  void SetUp() override {
    CreateDb(mine_, "tx.fdb", "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, V INTEGER)");
    other_.Connect(Db("tx.fdb"), Params());
  }

  static int Count(Transaction& transaction) {
    Statement count(transaction, "SELECT COUNT(*) AS N FROM T");
    count.Execute();
    count.Fetch();
    return count.GetInt("N");
  }

  // Inserts a row through the other attachment and commits it.
  void CommitRowElsewhere(int id) {
    Transaction transaction(other_);
    transaction.Start();
    Statement insert(transaction, "INSERT INTO T (ID, V) VALUES (:ID, 0)");
    insert.Set("ID", id);
    insert.Execute();
    transaction.Commit();
  }

  Attachment mine_;
  Attachment other_;
};

TEST_P(TransactionTest, SnapshotKeepsItsViewWhileReadCommittedSeesNewCommits) {
  Transaction snapshot(mine_, TransactionOptions::Snapshot());
  Transaction readCommitted(mine_, TransactionOptions::ReadCommitted());
  snapshot.Start();
  readCommitted.Start();
  EXPECT_EQ(Count(snapshot), 0);
  EXPECT_EQ(Count(readCommitted), 0);

  CommitRowElsewhere(1);

  EXPECT_EQ(Count(snapshot), 0);
  EXPECT_EQ(Count(readCommitted), 1);
  // Committed and restarted, as each computation does, the snapshot sees the row.
  snapshot.Commit();
  snapshot.Start();
  EXPECT_EQ(Count(snapshot), 1);
}

TEST_P(TransactionTest, NowaitFailsAtOnceOnALockedRow) {
  CommitRowElsewhere(1);
  Transaction holder(other_);
  holder.Start();
  other_.ExecuteImmediate(holder, "UPDATE T SET V = 1 WHERE ID = 1");

  Transaction mine(mine_);
  mine.Start();
  Statement update(mine, "UPDATE T SET V = 2 WHERE ID = :ID");
  update.Set("ID", 1);
  try {
    update.Execute();
    FAIL() << "a locked row was updated";
  } catch (const FbError& e) {
    // Firebird 3 reports a row another transaction holds as "deadlock", followed by
    // "update conflicts with concurrent update".
    EXPECT_EQ(e.StatusCode(), kIscDeadlock) << e.what();
    EXPECT_TRUE(e.Has(kIscUpdateConflict)) << e.what();
  }
}

// The rule as a table: whether the caller already had the transaction active, and how the
// operation ends. Expected: is the row committed afterwards, is the transaction still active.
struct ScopeCase {
  const char* name;
  bool callerActive;
  bool throws;
  bool rowCommitted;
  bool stillActive;
};

TEST_P(TransactionTest, ScopeEndsOnlyWhatItStarted) {
  const ScopeCase cases[] = {
      {"started here, committed", false, false, true, false},
      {"started here, error", false, true, false, false},
      {"caller's, committed by caller later", true, false, false, true},
      {"caller's, error", true, true, false, true},
  };
  int id = 0;
  for (const ScopeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Transaction transaction(mine_);
    if (c.callerActive) transaction.Start();
    try {
      TransactionScope scope(transaction);
      EXPECT_EQ(scope.OwnsTransaction(), !c.callerActive);
      Statement insert(transaction, "INSERT INTO T (ID, V) VALUES (:ID, 0)");
      insert.Set("ID", ++id);
      insert.Execute();
      if (c.throws) throw std::runtime_error("operation failed");
      scope.Commit();
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(transaction.IsActive(), c.stillActive);
    Transaction look(other_);
    look.Start();
    Statement row(look, "SELECT COUNT(*) AS N FROM T WHERE ID = :ID");
    row.Set("ID", id);
    row.Execute();
    row.Fetch();
    EXPECT_EQ(row.GetInt("N"), c.rowCommitted ? 1 : 0);
  }
}

SUIREI_FB_MODES(TransactionTest);

}  // namespace
}  // namespace suirei::db::fb::testing
