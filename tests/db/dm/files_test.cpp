// File operations: on this computer in standalone operation, on the database server's file
// system through the system database's procedures in client/server operation.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "db/files/file_operations.h"
#include "dm_fixture.h"
#include "fb_server.h"

namespace suirei::db::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::IsEmpty;

// A data module built with an empty first argument and no installation: connection mode 0 works on
// this computer's file system, so no database is needed. dm_ is declared after user_ and sys_
// because members are built in declaration order and it is given references to both.
class LocalFilesTest : public ::testing::Test {
 protected:
  std::string At(const std::string& name) const { return (scratch_ / name).string(); }
  testkit::ScratchDir scratch_;
  testkit::RecordingUserPort user_;
  TSysInfo sys_;
  TDM dm_{{}, user_, sys_};
};

TEST_F(LocalFilesTest, OperationsOnThisComputer) {
  testkit::WriteFileBytes(scratch_ / "a.txt", "new");
  testkit::WriteFileBytes(scratch_ / "b.txt", "old");
  fs::create_directories(scratch_ / "full" / "inner");

  EXPECT_TRUE(dm_.OpFExist(At("a.txt"), 0));
  EXPECT_FALSE(dm_.OpFExist(At("full"), 0)) << "a folder is no file";
  EXPECT_FALSE(dm_.OpFExist(At("none.txt"), 0));
  EXPECT_TRUE(dm_.OpDExist(At("full"), 0));
  EXPECT_FALSE(dm_.OpDExist(At("a.txt"), 0));

  // Copying onto the existing b.txt succeeds and leaves b.txt with a.txt's bytes; the move then
  // leaves no b.txt behind.
  EXPECT_TRUE(dm_.OpFCopy(At("a.txt"), At("b.txt"), 0));
  EXPECT_EQ(testkit::ReadFileBytes(scratch_ / "b.txt"), "new") << "the target is replaced";
  EXPECT_TRUE(dm_.OpFMove(At("b.txt"), At("c.txt"), 0));
  EXPECT_FALSE(fs::exists(scratch_ / "b.txt"));
  EXPECT_TRUE(dm_.OpFDel(At("c.txt"), 0));
  EXPECT_FALSE(fs::exists(scratch_ / "c.txt"));

  // File and folder operations stay apart: deleting a folder as a file fails, and removing full
  // fails while inner is inside it.
  EXPECT_FALSE(dm_.OpFDel(At("full"), 0)) << "a file operation never removes a folder";
  EXPECT_FALSE(dm_.OpRmDir(At("full"), 0)) << "only an empty folder goes";
  EXPECT_TRUE(fs::exists(scratch_ / "full" / "inner"));
  EXPECT_TRUE(dm_.OpRmDir(At("full/inner"), 0));
  EXPECT_TRUE(dm_.OpMkDir(At("x/y/z"), 0));
  EXPECT_TRUE(fs::is_directory(scratch_ / "x" / "y" / "z"));

  EXPECT_EQ(dm_.OpShortName(At("a.txt"), 0), At("a.txt"));
  // Mode 3 answers false even for the existing a.txt, and like every failure in this test it shows
  // no message.
  EXPECT_FALSE(dm_.OpFExist(At("a.txt"), 3)) << "an unknown connection mode does nothing";
  EXPECT_THAT(user_.messages, IsEmpty());
}

// Called without a module: mode names match in any case, and a leading backslash in place of the
// leading slash still names the file. Relative and empty paths, a copy without a target and a mode
// of the other function are refused.
TEST(FileOperationTest, RefusesWhatNoCallerCouldMean) {
  testkit::ScratchDir scratch;
  testkit::WriteFileBytes(scratch / "a.txt", "a");
  const std::string file = (scratch / "a.txt").string();
  EXPECT_TRUE(FileOperation("fexist", file, ""));
  EXPECT_TRUE(FileOperation("FEXIST", "\\" + file.substr(1), "")) << "product-style path";
  EXPECT_FALSE(FileOperation("FEXIST", "a.txt", "")) << "relative to what?";
  EXPECT_FALSE(FileOperation("FEXIST", "", ""));
  EXPECT_FALSE(FileOperation("FCOPY", file, "")) << "no target";
  EXPECT_FALSE(FileOperation("DEXIST", file, "")) << "a directory mode";
  EXPECT_FALSE(DirectoryTest("FEXIST", scratch.path().string())) << "a file mode";
}

class ServerFilesTest : public DmTest {};

// NetMode 1 is set after Open and the system database is never connected, so these calls can only
// fail without a message by being refused before any statement runs.
TEST_F(ServerFilesTest, RefusedModesAndBlankPathsNeverReachTheDatabase) {
  Open();
  sys_.NetMode = 1;
  // The system database is not even connected: any statement would fail and report.
  const std::string file = DataFolder() + "/ldacc.ini";
  EXPECT_FALSE(dm_->ServerFileOperation("COPY", file, file + ".bak"));
  EXPECT_FALSE(dm_->ServerFileOperation("FEXIST", "", ""));
  EXPECT_FALSE(dm_->ServerFileOperation("MKDIR", "   ", ""));
  EXPECT_FALSE(dm_->ServerFileOperation("FCOPY", file, " "));
  EXPECT_FALSE(dm_->OpFMove(file, "", 1));
  EXPECT_THAT(user_.messages, IsEmpty());
  EXPECT_FALSE(dm_->IBDatabaseDEF.IsConnected());
}

TEST_F(ServerFilesTest, ProcedureFailureIsReportedWithTheMode) {
  Open();
  sys_.NetMode = 1;
  // The procedure call fails on the unconnected database, and the single message names the mode in
  // upper case although fexist was given. rfind from position 0 can only match at the start, so
  // comparing it with 0 tests the prefix.
  EXPECT_FALSE(dm_->ServerFileOperation("fexist", "/tmp", ""));
  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_EQ(user_.messages[0].text.rfind("サーバーへのファイル操作(FEXIST)に失敗しました。", 0), 0u)
      << user_.messages[0].text;
}

// The process listening on `port` of 127.0.0.1: the loopback server.
int ServerPid(int port) {
  // The local address as /proc/net/tcp writes it, with the port as four upper-case hexadecimal
  // digits; the 13 characters and the terminating zero fit the buffer.
  char local[16];
  std::snprintf(local, sizeof local, "0100007F:%04X", port);
  std::ifstream tcp("/proc/net/tcp");
  std::string line, inode;
  while (std::getline(tcp, line)) {
    std::istringstream fields(line);
    std::string slot, address, remote, state, queues, timer, retransmit, uid, timeout;
    // Fields are separated by whitespace and the tenth is the socket's inode; the header line
    // never matches the address.
    fields >> slot >> address >> remote >> state >> queues >> timer >> retransmit >> uid >>
        timeout >> inode;
    if (address == local && state == "0A") break;
    // Cleared on every miss, so an inode is left after the loop only when the listening row for
    // the address was found.
    inode.clear();
  }
  if (inode.empty()) return 0;
  const std::string socket = "socket:[" + inode + "]";
  // Processes come and go while we look: every step tolerates a vanished entry.
  std::error_code error;
  // The error_code overloads end the loop quietly instead of throwing when an entry vanishes or
  // cannot be read.
  for (fs::directory_iterator process("/proc", error), end; !error && process != end;
       process.increment(error)) {
    const std::string name = process->path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code fdError;
    // A process whose fd folder cannot be opened ends only this inner loop. A default-built
    // iterator is the end of any listing, so end serves both loops.
    for (fs::directory_iterator fd(process->path() / "fd", fdError); !fdError && fd != end;
         fd.increment(fdError)) {
      std::error_code linkError;
      // read_symlink returns an empty path on failure, which never equals the socket text; the
      // first process holding the socket is answered.
      if (fs::read_symlink(fd->path(), linkError).string() == socket) return std::stoi(name);
    }
  }
  return 0;
}

// NetMode and HostName are set before connecting. The check of Database() shows that the system
// database is reached as host:path, so each call with mode 1 goes through the server.
class ClientServerFilesTest : public DmTest {
 protected:
  void SetUp() override {
    Open();
    sys_.NetMode = 1;
    sys_.HostName = fb::testing::SharedServer().Host();
    ASSERT_TRUE(dm_->fnAccDefConnected("", true));
    ASSERT_EQ(dm_->IBDatabaseDEF.Database(), sys_.HostName + ":" + SysDb());
  }
  std::string At(const std::string& name) const { return (scratch_ / name).string(); }
};

TEST_F(ClientServerFilesTest, ExistenceIsAnsweredByTheServer) {
  testkit::WriteFileBytes(scratch_ / "here.txt", "x");
  EXPECT_TRUE(dm_->OpFExist(At("here.txt"), 1));
  EXPECT_FALSE(dm_->OpFExist(At("missing.txt"), 1));
  // A file that only the server process itself sees under this name: its own thread list.
  const int pid = ServerPid(fb::testing::SharedServer().Port());
  ASSERT_NE(pid, 0);
  // /proc/self resolves to the process reading it, and a process's main thread has a task entry
  // named by its pid, so this path exists for the server and not for this test process.
  const std::string own = "/proc/self/task/" + std::to_string(pid) + "/stat";
  EXPECT_TRUE(dm_->OpFExist(own, 1));
  EXPECT_FALSE(dm_->OpFExist(own, 0)) << "not so on this side";
  EXPECT_FALSE(dm_->IBTransactionDEF.IsActive());
  EXPECT_THAT(user_.messages, IsEmpty());
}

TEST_F(ClientServerFilesTest, FoldersAndFilesChangeOnTheServer) {
  testkit::WriteFileBytes(scratch_ / "a.txt", "a");
  EXPECT_TRUE(dm_->OpMkDir(At("sv/0001"), 1));
  EXPECT_TRUE(dm_->OpDExist(At("sv/0001"), 2));
  EXPECT_TRUE(dm_->OpFCopy(At("a.txt"), At("sv/0001/a.txt"), 1));
  EXPECT_TRUE(dm_->OpFMove(At("sv/0001/a.txt"), At("sv/b.txt"), 1));
  EXPECT_EQ(testkit::ReadFileBytes(scratch_ / "sv" / "b.txt"), "a");
  EXPECT_FALSE(fs::exists(scratch_ / "sv" / "0001" / "a.txt"));
  EXPECT_TRUE(dm_->OpRmDir(At("sv/0001"), 1));
  EXPECT_FALSE(dm_->OpDExist(At("sv/0001"), 1));
  EXPECT_EQ(dm_->OpShortName(At("sv/b.txt"), 1), At("sv/b.txt"));
  EXPECT_THAT(user_.messages, IsEmpty());
}

// With the user database connected through the server, the check with true counts this module's
// own connection and finds the database in use; with false it does not count it, and the
// connection is still there afterwards.
TEST_F(ClientServerFilesTest, DatabaseInUseIsSeenOnTheServer) {
  ASSERT_TRUE(dm_->fnAccDatConnected("", "", false));
  EXPECT_EQ(dm_->IBDatabaseDAT.Database(), sys_.HostName + ":" + UserDb());
  EXPECT_TRUE(dm_->AccDatInConnection(1, "", true, ""));
  EXPECT_FALSE(dm_->AccDatInConnection(1, "", false, "")) << "its own connection not counted";
  EXPECT_TRUE(dm_->IBDatabaseDAT.IsConnected()) << "and given back";
  dm_->fnAccDatDisconnect("", false, false);
  EXPECT_FALSE(dm_->AccDatInConnection(1, "", true, ""));
  EXPECT_THAT(user_.messages, IsEmpty());
}

}  // namespace
}  // namespace suirei::db::testing
