/*
 * Exercises the two reporters of database errors against a test Firebird server. ErrFbAccess
 * appends a two-line entry to ErrFbAccess.log for each error: a time-stamped head naming the PC,
 * operator and database, then the failing step, status, SQL code, an explanation looked up from
 * the status and the engine message flattened to one line. It rewrites ErrFbAccess.txt with the
 * latest entry only and shows the caller's message with details. An internal-consistency error, or
 * a lost connection that cannot be reconnected when the reconnect flag is set, instead shows
 * restart instructions, sets FatalDbError and requests termination once, and later calls log and
 * show nothing. FbErrorReport writes FB_ERROR.TXT and FB_ERROR.LOG, falling back to the log folder
 * when its first place is refused; all logs are CP932 with CR LF.
 */
#include "db/errors/err_fb_access.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "core/termination.h"
#include "db/fb/fb_error.h"
#include "db/fb/statement.h"
#include "db/fb/transaction_scope.h"
#include "fb/fb_server.h"
#include "platform/host.h"
#include "reg_db_fixture.h"
#include "text/cp932.h"

namespace fs = std::filesystem;

namespace suirei::db {
namespace {

using testkit::ReadFileBytes;

// Restart instructions that close every message ending the run.
const std::string kRestart =
    "\r\r[OK]ボタンを押すとアプリケーションの終了処理に入ります。"
    "（[OK]後、何回かメッセージが表示される場合があります）\r"
    "アプリケーションが終了しましたら再起動して下さい。\r";
// Added after kRestart only when NetMode is 0, as the consistency test checks for both modes.
const std::string kStandaloneNote = "\r※注意 共有サーバーのデータ利用時は自動保管されません。\r";
// What a lost connection shows in client/server mode: the cause, then kRestart.
const std::string kNetworkLost =
    "何らかの原因でネットワークが物理的に切断されている か "
    "Firebirdサービス(RDBMS)との通信が切断されました。" +
    kRestart;

// The lines of a log file: CP932 with CR LF after every line, nothing else.
std::vector<std::string> LogLines(const fs::path& file) {
  const std::string bytes = ReadFileBytes(file);
  std::vector<std::string> lines;
  std::size_t at = 0;
  // Each pass takes one line up to the next CR LF. A final line without it fails, which catches a
  // log cut short or written with bare LF.
  while (at < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) {
      ADD_FAILURE() << file << ": last line without CR LF";
      break;
    }
    const std::string line = bytes.substr(at, end - at);
    // A CR or LF inside a line means an engine message's own breaks reached the log without being
    // flattened.
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "stray line break: " << line;
    // Lines are converted to UTF-8 so they compare with the UTF-8 literals of the tests.
    lines.push_back(text::Cp932ToUtf8(line));
    at = end + 2;
  }
  return lines;
}

void ExpectTimestamp(const std::string& text) {
  // Checks only the 19-character form YYYY/MM/DD hh:mm:ss, not the time it shows.
  EXPECT_TRUE(std::regex_match(text, std::regex(R"(\d{4}/\d\d/\d\d \d\d:\d\d:\d\d)"))) << text;
}

// Line 1 of an ErrFbAccess entry: everything after the time stamp.
std::string EntryHead(const TSysInfo& sys, const std::string& database) {
  // Built from the module's state: computer name, OpCode, and HostName joined to the database path
  // by a colon. Serial, AppVer and DataVer are expected empty in this setup.
  return "," + platform::ComputerName() + "," + std::to_string(sys.OpCode) +
         ",Serial=,AppVer=,DBName=" + sys.HostName + ":" + database + ",DataVer=";
}

// An FbError carrying one status with the given SQL code and message, for codes that no statement
// here provokes.
fb::FbError HandMade(long status, int sqlCode, const std::string& message = "handmade") {
  return fb::FbError({status}, sqlCode, "", message);
}

class ErrFbAccessTest : public testing::RegDbTest {};

TEST_F(ErrFbAccessTest, LogsAProvokedErrorLineForLine) {
  Connect();
  std::optional<fb::FbError> error;
  {
    fb::TransactionScope scope(dm_->IBTransactionDAT);
    fb::Statement missing(dm_->IBTransactionDAT, "SELECT * FROM NO_SUCH_TABLE");
    try {
      missing.Execute();
    } catch (const fb::FbError& e) {
      error = e;
    }
  }
  ASSERT_TRUE(error);
  ASSERT_EQ(error->StatusCode(), 335544569);
  // The engine message must span several lines to show that the log flattens it. oneLine is the
  // expected form, with each LF turned into a space.
  ASSERT_NE(std::string(error->what()).find('\n'), std::string::npos) << "want a multi-line message";
  std::string oneLine = error->what();
  std::replace(oneLine.begin(), oneLine.end(), '\n', ' ');

  ErrFbAccess(*dm_, *error, "TDM.fnGetAccInfo", "基本情報の取得に失敗しました。\r", false);

  const auto log = LogLines(LogDir() / "ErrFbAccess.log");
  // One error gives exactly two log lines: the time-stamped head and the error line.
  ASSERT_EQ(log.size(), 2u);
  ExpectTimestamp(log[0].substr(0, 19));
  EXPECT_EQ(log[0].substr(19), EntryHead(sys_, DataDir() + "/ldacc.fdb"));
  // After the SQL code comes the explanation in full-width parentheses, looked up from the status,
  // then a comma and the flattened engine message.
  EXPECT_EQ(log[1], "Error=TDM.fnGetAccInfo [335544569] (" + std::to_string(error->SqlCode()) +
                        ") （動的 SQL のエラーが発生しました）," + oneLine);
  EXPECT_NE(log[1].find("NO_SUCH_TABLE"), std::string::npos);
  // After a single entry, the text file equals the running log.
  EXPECT_EQ(LogLines(LogDir() / "ErrFbAccess.txt"), log);

  std::string shown = error->what();
  // On screen, LF in the engine message becomes CR, the break the shown text uses throughout.
  std::replace(shown.begin(), shown.end(), '\n', '\r');
  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_EQ(user_.messages[0].kind, MessageKind::Error);
  EXPECT_EQ(user_.messages[0].text,
            "基本情報の取得に失敗しました。\r\r\r[詳細情報]\rIBXエラーコード:335544569\r" + shown +
                "\r（動的 SQL のエラーが発生しました）");

  // The log grows; the text file holds the latest entry only.
  ErrFbAccess(*dm_, HandMade(335544345, -901), "TDM.fnPutSysDef", "", false);
  const auto both = LogLines(LogDir() / "ErrFbAccess.log");
  ASSERT_EQ(both.size(), 4u);
  EXPECT_EQ(both[3], "Error=TDM.fnPutSysDef [335544345] (-901) "
                     "（NO WAIT トランザクションのロックが衝突しています）,handmade");
  EXPECT_EQ(LogLines(LogDir() / "ErrFbAccess.txt"), std::vector<std::string>(both.begin() + 2, both.end()));
  // A call with an empty caller message is logged but shows nothing, so the count stays at 1.
  EXPECT_EQ(user_.messages.size(), 1u) << "an empty message shows nothing";
}

TEST_F(ErrFbAccessTest, ACodeWithoutAnExplanationLogsABlank) {
  CreateModule();
  const struct {
    long status;
    int sqlCode;
  } cases[] = {{335545000, -901}, {335544788, -902}, {336330817, -901}};
  // These statuses have no explanation, so the field stays empty and leaves two spaces before the
  // comma. at(1) is the error line of the single entry in the text file.
  for (const auto& c : cases) {
    ErrFbAccess(*dm_, HandMade(c.status, c.sqlCode), "TDM.Test", "", false);
    EXPECT_EQ(LogLines(LogDir() / "ErrFbAccess.txt").at(1),
              "Error=TDM.Test [" + std::to_string(c.status) + "] (" + std::to_string(c.sqlCode) +
                  ")  ,handmade");
  }
}

TEST_F(ErrFbAccessTest, InternalConsistencyEndsTheRunAndSilencesTheHandler) {
  for (int netMode : {0, 1}) {
    // Each pass rebuilds the module and clears FatalDbError, the messages and the termination
    // request, because the previous pass set all of them.
    CreateModule();
    sys_.NetMode = netMode;
    sys_.FatalDbError = false;
    user_.messages.clear();
    ResetTerminationRequest();
    int terminations = 0;
    OnTerminationRequest() = [&] { ++terminations; };

    // The fatal path drops the caller's message: what is shown is the explanation followed by
    // kRestart, plus kStandaloneNote when NetMode is 0.
    ErrFbAccess(*dm_, HandMade(fb::kIscInternalConsistency, -902), "TDM.fnGetAccInfo",
                "基本情報の取得に失敗しました。\r", true);
    ASSERT_EQ(user_.messages.size(), 1u);
    EXPECT_EQ(user_.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(user_.messages[0].text, "（isc 内部のソフトウェア一貫性チェック）" + kRestart +
                                          (netMode == 0 ? kStandaloneNote : ""));
    EXPECT_TRUE(sys_.FatalDbError);
    EXPECT_TRUE(TerminationRequested());
    EXPECT_EQ(terminations, 1);

    // Nothing more is logged or shown for the rest of the run.
    const auto logSize = fs::file_size(LogDir() / "ErrFbAccess.log");
    ErrFbAccess(*dm_, HandMade(335544344, -902), "TDM.fnAccDatConnected", "失敗", true);
    // Once FatalDbError is set, a later call neither grows the log nor adds a message.
    EXPECT_EQ(fs::file_size(LogDir() / "ErrFbAccess.log"), logSize);
    EXPECT_EQ(user_.messages.size(), 1u);
    OnTerminationRequest() = nullptr;
  }
}

TEST_F(ErrFbAccessTest, AMissingLogFolderIsAnError) {
  CreateModule();
  fs::remove_all(LogDir());
  // ErrFbAccess throws std::system_error when the log folder is gone; it does not create the
  // folder again.
  EXPECT_THROW(ErrFbAccess(*dm_, HandMade(335544344, -902), "TDM.Test", "失敗", false),
               std::system_error);
}

// Through a server of their own, which these tests stop.
class NetworkFailureTest : public testing::RegDbTest {
 protected:
  // A statement on the user database after the server went away: the connection is lost.
  fb::FbError LostConnectionError() {
    try {
      fb::TransactionScope scope(dm_->IBTransactionDAT);
      fb::Statement one(dm_->IBTransactionDAT, "SELECT COUNT(*) AS N FROM ACCREG");
      one.Execute();
    } catch (const fb::FbError& e) {
      // Any FbError from the first statement after the server stopped is taken as the lost
      // connection.
      return e;
    }
    ADD_FAILURE() << "the statement succeeded";
    // If the statement succeeds, the failure is recorded and a zero error lets the test go on.
    return HandMade(0, 0);
  }

  int CountOnBoth() {
    int total = 0;
    for (fb::Transaction* transaction : {&dm_->IBTransactionDEF, &dm_->IBTransactionDAT}) {
      fb::TransactionScope scope(*transaction);
      fb::Statement one(*transaction, "SELECT 1 AS N FROM RDB$DATABASE");
      one.Execute();
      // One row from RDB$DATABASE on each transaction, so a total of 2 means both databases answer
      // again.
      if (one.Fetch()) total += one.GetInt("N");
      one.Close();
      scope.Commit();
    }
    return total;
  }

  fb::testing::FbServer server_;
};

TEST_F(NetworkFailureTest, WithTheServerBackTheRunGoesOnSilently) {
  Connect(server_.Host());
  server_.Stop();
  server_.Start();
  const fb::FbError lost = LostConnectionError();
  // The status of the lost connection goes into the test report rather than being asserted.
  RecordProperty("LostConnectionStatus", std::to_string(lost.StatusCode()));

  // With the server back, the reconnect flag lets ErrFbAccess reconnect both databases without a
  // word: one entry is logged and the run goes on.
  ErrFbAccess(*dm_, lost, "TDM.GetYukouSiwakeCount", "仕訳件数の取得に失敗しました。", true);
  EXPECT_TRUE(user_.messages.empty()) << user_.messages.at(0).text;
  EXPECT_FALSE(sys_.FatalDbError);
  EXPECT_FALSE(TerminationRequested());
  EXPECT_EQ(LogLines(LogDir() / "ErrFbAccess.log").size(), 2u);
  ASSERT_TRUE(dm_->IBDatabaseDEF.IsConnected());
  ASSERT_TRUE(dm_->IBDatabaseDAT.IsConnected());
  EXPECT_EQ(CountOnBoth(), 2);
}

TEST_F(NetworkFailureTest, WithTheServerGoneOnlyTheReconnectFlagEndsTheRun) {
  Connect(server_.Host());
  server_.Stop();
  const fb::FbError lost = LostConnectionError();

  // Without the flag: logged, nothing else.
  ErrFbAccess(*dm_, lost, "TDM.GetYukouSiwakeCount", "仕訳件数の取得に失敗しました。", false);
  EXPECT_TRUE(user_.messages.empty());
  EXPECT_FALSE(TerminationRequested());
  EXPECT_EQ(LogLines(LogDir() / "ErrFbAccess.log").size(), 2u);

  // With it: the system database cannot be reconnected (its own failure is logged too), the
  // run ends, and the user database's step tells the user once more.
  ErrFbAccess(*dm_, lost, "TDM.GetYukouSiwakeCount", "仕訳件数の取得に失敗しました。", true);
  ASSERT_EQ(user_.messages.size(), 2u);
  for (const auto& message : user_.messages) {
    EXPECT_EQ(message.kind, MessageKind::Error);
    EXPECT_EQ(message.text, kNetworkLost);  // client/server: no note on shared data
  }
  EXPECT_TRUE(sys_.FatalDbError);
  EXPECT_TRUE(TerminationRequested());
  const auto log = LogLines(LogDir() / "ErrFbAccess.log");
  // Six lines are three entries: the flag-less call, the flagged call, and the system database's
  // failed reconnect. The reconnect failure is logged last, under the step TDM.fnAccDefConnected.
  ASSERT_EQ(log.size(), 6u);
  EXPECT_TRUE(log[5].starts_with("Error=TDM.fnAccDefConnected [335544721] ")) << log[5];
}

TEST_F(ErrFbAccessTest, FbErrorReportWritesTheLatestAndTheRunningFile) {
  Connect();
  const fb::FbError error({335544344}, -902, "", "I/O error during \"open\"\nNo such file");
  FbErrorReport(*dm_, error, "残高の計算に失敗しました。", false);
  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_EQ(user_.messages[0].kind, MessageKind::Error);
  // Parts are joined by CR LF, with the engine message's LF turned into CR. When the last argument
  // is true, the next call leaves the engine message out.
  EXPECT_EQ(user_.messages[0].text,
            "残高の計算に失敗しました。\r\nErrCode<335544344>  SQLCODE<-902>\r\n"
            "I/O error during \"open\"\rNo such file\r\r\n（ファイルの入出力エラーが発生しました）\r\n");

  FbErrorReport(*dm_, error, "前期残高の計算に失敗しました。", true);
  EXPECT_EQ(user_.messages.at(1).text,
            "前期残高の計算に失敗しました。\r\nErrCode<335544344>  SQLCODE<-902>\r\n"
            "（ファイルの入出力エラーが発生しました）\r\n");

  const std::vector<std::string> tail = {
      "PG_VERSION[]", "DB_VERSION[]", "Serial[]", "Server[127.0.0.1]",
      "DatabaseName[" + DataDir() + "/ldacc.fdb]"};
  // In the files each break of the engine message becomes its own line, including the empty one
  // before the explanation.
  const std::vector<std::string> firstHead = {
      "残高の計算に失敗しました。", "ErrCode<335544344>  SQLCODE<-902>",
      "I/O error during \"open\"", "No such file", "", "（ファイルの入出力エラーが発生しました）"};
  const std::vector<std::string> secondHead = {"前期残高の計算に失敗しました。",
                                               "ErrCode<335544344>  SQLCODE<-902>",
                                               "（ファイルの入出力エラーが発生しました）"};
  // Checks one entry starting at `at`: head lines, then tail, then time stamp, computer name and
  // "19999". That is head.size() + tail.size() + 3 lines, so the first entry here takes 6 + 5 + 3
  // = 14 and the second starts at 14.
  auto expectEntry = [&](const std::vector<std::string>& lines, std::size_t at,
                         const std::vector<std::string>& head) {
    ASSERT_GE(lines.size(), at + head.size() + tail.size() + 3);
    for (std::size_t i = 0; i < head.size(); ++i) EXPECT_EQ(lines[at + i], head[i]);
    at += head.size();
    for (std::size_t i = 0; i < tail.size(); ++i) EXPECT_EQ(lines[at + i], tail[i]);
    at += tail.size();
    ExpectTimestamp(lines[at]);
    EXPECT_EQ(lines[at + 1], platform::ComputerName());
    EXPECT_EQ(lines[at + 2], "19999");
  };
  // FB_ERROR.TXT holds only the second entry; FB_ERROR.LOG holds both, in order.
  const auto latest = LogLines(ReportDir() / "FB_ERROR.TXT");
  EXPECT_EQ(latest.size(), secondHead.size() + tail.size() + 3);
  expectEntry(latest, 0, secondHead);
  const auto running = LogLines(ReportDir() / "FB_ERROR.LOG");
  EXPECT_EQ(running.size(), firstHead.size() + secondHead.size() + 2 * (tail.size() + 3));
  expectEntry(running, 0, firstHead);
  expectEntry(running, firstHead.size() + tail.size() + 3, secondHead);
}

// An installed program's folder lies in a system folder its users may not write. A regular
// file in place of a folder refuses the report to root as well.
TEST_F(ErrFbAccessTest, AReportThatCannotGoBesideTheProgramGoesToTheLogFolder) {
  // A regular file stands where a folder is expected. In the second case it is also the parent of
  // the log folder, so neither place can be created.
  const fs::path notAFolder = scratch_ / "not-a-folder";
  testkit::WriteFileBytes(notAFolder, "");
  struct Case {
    const char* name;
    fs::path logDir;
    bool written;
  };
  const Case cases[] = {{"log folder writable", LogDir(), true},
                        {"log folder refused too", notAFolder / "log", false}};
  const fb::FbError error({335544344}, -902, "", "I/O error");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CreateModule();
    // The regular file is the module's second setting, so the report cannot be written there and
    // must fall back to c.logDir.
    dm_ = std::make_unique<TDM>(TDMSettings{c.logDir, notAFolder}, user_, sys_);
    if (!c.written) {
      EXPECT_THROW(FbErrorReport(*dm_, error, "残高の計算に失敗しました。", false),
                   std::system_error);
      continue;
    }
    FbErrorReport(*dm_, error, "残高の計算に失敗しました。", false);
    const auto latest = LogLines(c.logDir / "FB_ERROR.TXT");
    ASSERT_FALSE(latest.empty());
    EXPECT_EQ(latest[0], "残高の計算に失敗しました。");
    // With a single entry written, the running file equals the latest one.
    EXPECT_EQ(LogLines(c.logDir / "FB_ERROR.LOG"), latest);
  }
}

}  // namespace
}  // namespace suirei::db
