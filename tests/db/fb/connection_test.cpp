// Connections: create, reconnect and drop; where a connection string leads; the failure codes
// the error handlers tell apart; recovery after the server went away.

#include <gtest/gtest.h>

#include <filesystem>

#include "db/fb/attachment.h"
#include "db/fb/fb_error.h"
#include "db/fb/statement.h"
#include "db/fb/transaction.h"
#include "db/fb/transaction_scope.h"
#include "fb_fixture.h"

namespace suirei::db::fb::testing {
namespace {

class ConnectionTest : public FbTest {};

// What the engine says about the connection it is serving.
std::string NetworkProtocol(Attachment& attachment) {
  Transaction transaction(attachment);
  TransactionScope scope(transaction);
  Statement st(transaction,
               "SELECT RDB$GET_CONTEXT('SYSTEM', 'NETWORK_PROTOCOL') AS P FROM RDB$DATABASE");
  st.Execute();
  st.Fetch();
  return st.IsNull("P") ? "(embedded)" : st.GetString("P");
}

TEST_P(ConnectionTest, CreateReconnectDrop) {
  Attachment attachment;
  EXPECT_FALSE(attachment.IsConnected());
  CreateDb(attachment, "life.fdb", "CREATE TABLE T (ID INTEGER)");
  EXPECT_TRUE(attachment.IsConnected());
  EXPECT_EQ(attachment.Database(), Db("life.fdb"));
  // A local path is served in-process even though a server may be running; a host part
  // always goes over TCP.
  EXPECT_EQ(NetworkProtocol(attachment), Loopback() ? "TCPv4" : "(embedded)");
  EXPECT_THROW(attachment.Connect(Db("life.fdb"), Params()), std::logic_error);

  attachment.Disconnect();
  EXPECT_FALSE(attachment.IsConnected());
  attachment.Disconnect();  // twice is harmless
  attachment.Connect(Db("life.fdb"), Params());
  EXPECT_TRUE(attachment.IsConnected());
  {
    Transaction transaction(attachment);
    TransactionScope scope(transaction);
    Statement charset(transaction,
                      "SELECT RDB$CHARACTER_SET_NAME AS CS FROM RDB$DATABASE");
    charset.Execute();
    ASSERT_TRUE(charset.Fetch());
    EXPECT_EQ(charset.GetString("CS").substr(0, 9), "SJIS_0208");  // CHAR(31), blank-padded
  }
  attachment.Drop();
  EXPECT_FALSE(attachment.IsConnected());
  EXPECT_FALSE(std::filesystem::exists(Path("life.fdb")));
}

TEST_P(ConnectionTest, MissingFileIsAnIoError) {
  Attachment attachment;
  try {
    attachment.Connect(Db("missing.fdb"), Params());
    FAIL() << "connected to a missing file";
  } catch (const FbError& e) {
    EXPECT_EQ(e.StatusCode(), kIscIoError) << e.what();
    EXPECT_EQ(e.SqlCode(), -902);
  }
  EXPECT_FALSE(attachment.IsConnected());
}

TEST_P(ConnectionTest, StatementsFollowTheirAttachmentAcrossReconnects) {
  Attachment attachment;
  CreateDb(attachment, "again.fdb", "CREATE TABLE T (ID INTEGER)");
  Transaction transaction(attachment);
  Statement insert(transaction, "INSERT INTO T (ID) VALUES (:ID)");
  for (int id : {1, 2}) {
    TransactionScope scope(transaction);
    insert.Set("ID", id);
    insert.Execute();
    scope.Commit();
    attachment.Disconnect();
    attachment.Connect(Db("again.fdb"), Params());
  }
  TransactionScope scope(transaction);
  Statement count(transaction, "SELECT COUNT(*) AS N FROM T");
  count.Execute();
  ASSERT_TRUE(count.Fetch());
  EXPECT_EQ(count.GetInt("N"), 2);
}

TEST_P(ConnectionTest, DisconnectRollsBackOpenTransactions) {
  Attachment attachment;
  CreateDb(attachment, "open.fdb", "CREATE TABLE T (ID INTEGER)");
  Transaction transaction(attachment);
  transaction.Start();
  attachment.ExecuteImmediate(transaction, "INSERT INTO T (ID) VALUES (1)");
  attachment.Disconnect();
  EXPECT_FALSE(transaction.IsActive());

  attachment.Connect(Db("open.fdb"), Params());
  TransactionScope scope(transaction);
  Statement count(transaction, "SELECT COUNT(*) AS N FROM T");
  count.Execute();
  ASSERT_TRUE(count.Fetch());
  EXPECT_EQ(count.GetInt("N"), 0);
}

SUIREI_FB_MODES(ConnectionTest);

TEST(IsLocalDatabaseTest, AHostPartMeansAServer) {
  struct Case {
    const char* name;
    bool local;
  };
  const Case cases[] = {{"/data/ldacc.fdb", true},         {"/data/odd:name.fdb", true},
                        {"ldacc.fdb", true},               {"127.0.0.1:/data/ldacc.fdb", false},
                        {"zaimu/3051:/data/ldacc.fdb", false}, {"inet://zaimu//data/ldacc.fdb", false}};
  for (const Case& c : cases) EXPECT_EQ(IsLocalDatabase(c.name), c.local) << c.name;
}

// The server's own failures: a server of its own, since this test stops it.
TEST(ServerConnectionTest, StoppedServerIsANetworkErrorAndForceCloseRecovers) {
  testkit::ScratchDir scratch;
  const std::string file = (scratch / "net.fdb").string();
  FbServer server;
  const ConnectParams params{"LEDORA", "qandix"};
  Attachment attachment;
  CreateOptions scratchFile;
  scratchFile.forcedWrites = false;
  attachment.Create(server.Host() + ":" + file, params, scratchFile);
  Transaction transaction(attachment);
  Statement one(transaction, "SELECT 1 AS ONE FROM RDB$DATABASE");
  transaction.Start();

  server.Stop();
  // The open connection: an FbError, and the attachment can be let go of without detaching.
  try {
    one.Execute();
    FAIL() << "query on a stopped server succeeded";
  } catch (const FbError& e) {
    // Not 335544721: a lost connection reads as "Error reading data from the connection".
    EXPECT_TRUE(e.StatusCode() == kIscNetReadError || e.StatusCode() == kIscNetWriteError)
        << e.StatusCode() << " " << e.what();
  }
  attachment.ForceClose();
  EXPECT_FALSE(attachment.IsConnected());
  EXPECT_FALSE(transaction.IsActive());

  // A new connection to the stopped server: "network request failed".
  try {
    attachment.Connect(server.Host() + ":" + file, params);
    FAIL() << "connected to a stopped server";
  } catch (const FbError& e) {
    EXPECT_EQ(e.StatusCode(), kIscNetworkError) << e.what();
  }

  server.Start();
  attachment.Connect(server.Host() + ":" + file, params);
  TransactionScope scope(transaction);
  one.Execute();
  ASSERT_TRUE(one.Fetch());
  EXPECT_EQ(one.GetInt("ONE"), 1);
}

}  // namespace
}  // namespace suirei::db::fb::testing
