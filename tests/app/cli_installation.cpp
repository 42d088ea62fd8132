/*
 * Builds an installation with the zaimudb tool inside a scratch folder, then runs suirei-rendo-cli
 * as shell commands with that installation's folders, password and terminal name in the
 * environment, capturing exit code, standard output and standard error. Generate checks every XML
 * file a run wrote against the schema, after exit codes 0, 3 and 4 only. StartAndReach first
 * replaces stored procedures with endless loops, then starts a background run and polls until the
 * run visibly reaches the chosen moment. The database helpers attach embedded to the files
 * themselves, so they are called while no run holds them open.
 */
#include "cli_installation.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "db/fb/attachment.h"
#include "db/fb/statement.h"
#include "db/fb/transaction.h"
#include "text/cp932.h"
#include "text/ini_file.h"

namespace suirei::testing {
namespace fs = std::filesystem;

namespace {

const auto& Quoted = testkit::ShellQuoted;

// The account that every embedded attachment in these helpers connects with.
db::fb::ConnectParams LocalParams() {
  db::fb::ConnectParams params;
  params.user = "LEDORA";
  params.password = "qandix";
  return params;
}

// One statement in a transaction of its own, committed at once; StartAndReach catches an exception
// thrown from here to tell that the engine lacks the file procedures.
void Execute(const fs::path& database, const std::string& sql) {
  db::fb::Attachment attachment;
  attachment.Connect(database.string(), LocalParams());
  db::fb::Transaction tr(attachment);
  tr.Start();
  attachment.ExecuteImmediate(tr, sql);
  tr.Commit();
}

// Statements that never end by themselves, in place of the computation and of the logon.
const char* const kEndlessComputation =
    "ALTER PROCEDURE SP_CORE_FILL (C INTEGER, KIND INTEGER, TAX INTEGER, P_SCODE VARCHAR(6) "
    "CHARACTER SET ASCII, P_SGROUP VARCHAR(6) CHARACTER SET ASCII, P_BCODE VARCHAR(6) CHARACTER "
    "SET ASCII, JIGYOU INTEGER, GRP INTEGER) AS DECLARE X BIGINT = 0; BEGIN WHILE (1 = 1) DO "
    "X = X + 1; END";
const char* const kEndlessLogon =
    "ALTER PROCEDURE LOGONUSERTEST (PCNAME VARCHAR(200), GROUPID INTEGER, OPCODE INTEGER, "
    "APPVERSION INTEGER, PASWORD VARCHAR(16)) RETURNS (NUM INTEGER, LOGINCODE INTEGER, "
    "JOBLEVEL INTEGER) AS DECLARE X BIGINT = 0; BEGIN WHILE (1 = 1) DO X = X + 1; SUSPEND; END";

// The same, first making the folder `marker` through the system database's file procedures
// (where the engine has their module): the logon is seen from outside once it runs.
std::string EndlessLogonLeaving(const fs::path& marker) {
  // Single quotes are doubled so the path can stand inside an SQL string literal: /tmp/a'b becomes
  // /tmp/a''b.
  std::string quoted;
  for (const char c : marker.string()) quoted += c == '\'' ? std::string("''") : std::string(1, c);
  return "ALTER PROCEDURE LOGONUSERTEST (PCNAME VARCHAR(200), GROUPID INTEGER, OPCODE INTEGER, "
         "APPVERSION INTEGER, PASWORD VARCHAR(16)) RETURNS (NUM INTEGER, LOGINCODE INTEGER, "
         "JOBLEVEL INTEGER) AS DECLARE X BIGINT = 0; DECLARE W INTEGER; BEGIN "
         "SELECT WBOOL FROM DIRECTORYTEST('MKDIR', '" + quoted + "') INTO :W; "
         "WHILE (1 = 1) DO X = X + 1; SUSPEND; END";
}

}  // namespace

void DamageFile(const fs::path& file) {
  std::fstream io(file, std::ios::in | std::ios::out | std::ios::binary);
  // The offset is rounded down to a multiple of 4096: for a 1,000,000-byte file, 1,000,000/3 =
  // 333,333, /4096 = 81, ×4096 = 331,776, so bytes 331,776 to 348,159 are overwritten. A file
  // under 12,288 bytes is written from offset 0.
  io.seekp(static_cast<std::streamoff>(fs::file_size(file) / 3 / 4096 * 4096));
  const std::string garbage(16384, '\x5A');
  io.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
}

void DamageDatabase(const fs::path& file, Damage kind) {
  // Read before any damage, since Truncated keeps half of this original length.
  const auto size = fs::file_size(file);
  switch (kind) {
    case Damage::MiddlePage:
      DamageFile(file);
      return;
    case Damage::Truncated:
      fs::resize_file(file, size / 2);
      return;
    case Damage::Header:
    case Damage::Zeroed: {
      std::fstream io(file, std::ios::in | std::ios::out | std::ios::binary);
      // Header overwrites the first 1024 bytes with a filler byte; Zeroed writes `size` zero bytes
      // from offset 0, so the file keeps its length.
      const std::string bytes(kind == Damage::Header ? 1024 : size,
                              kind == Damage::Header ? '\x5A' : '\0');
      io.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      return;
    }
  }
}

// Samples are read from zaimudb's source folder; a missing file makes the parse throw.
nlohmann::json CliInstallation::Sample(const std::string& name) {
  std::ifstream in(fs::path(SUIREI_ZAIMUDB_DIR) / "samples" / (name + ".json"));
  return nlohmann::json::parse(in);
}

// scratch_ is declared before layout_, so it already exists when layout_ takes its path. The
// description is written beside the root, not inside it, and a failed build throws with the tool's
// merged output.
CliInstallation::CliInstallation(const nlohmann::json& description, const std::string& rootName)
    : layout_(scratch_.path() / rootName) {
  const fs::path file = scratch_.path() / "description.json";
  testkit::WriteFileBytes(file, description.dump());
  const auto built = testkit::RunCommand(std::string(SUIREI_BIN_DIR) + "/zaimudb build " +
                                         Quoted(file.string()) + " " + Quoted(Root().string()) +
                                         " 2>&1");
  if (built.exitCode != 0) throw std::runtime_error("zaimudb build failed: " + built.output);
}

std::string CliInstallation::Command(const std::string& subcommand,
                                     const std::vector<std::string>& args,
                                     const std::string& password, const CliCall& call) const {
  std::string command;
  // A non-empty working directory is entered before exec, so the program starts there.
  if (!call.workingDir.empty()) command = "cd " + Quoted(call.workingDir.string()) + " && ";
  // exec: the process started is the program itself, for the tests that signal it.
  command += "exec env -u SUIREI_RENDO_PASSWORD";
  // env -u has already dropped any inherited password. The installation's variables come first,
  // then the password and terminal name, then the call's own, so a later assignment of the same
  // name overrides an earlier one.
  for (const auto& [name, folder] : layout_.Environment())
    command += " " + name + "=" + Quoted(folder.string());
  command += " SUIREI_RENDO_PASSWORD=" + Quoted(password);
  // Each installation is a workstation of its own, as in an office.
  command += " SUIREI_TERMINAL_NAME=" + Quoted(TerminalName());
  for (const auto& [name, value] : call.environment) command += " " + name + "=" + Quoted(value);
  command += " " + std::string(SUIREI_BIN_DIR) + "/suirei-rendo-cli " + subcommand;
  for (const std::string& arg : args) command += " " + Quoted(arg);
  return command;
}

CliResult CliInstallation::Run(const std::string& command) const {
  const fs::path errFile = StderrFile();
  // Only standard error goes to the shared StderrFile, which each run overwrites. Standard output
  // is captured by RunCommand; when no error file exists, err stays empty.
  const auto run = testkit::RunCommand(command + " 2>" + Quoted(errFile.string()));
  CliResult result{run.exitCode, run.output, ""};
  if (fs::exists(errFile)) result.err = testkit::ReadFileBytes(errFile);
  return result;
}

namespace {

// Every intermediate file a run wrote meets the file's schema, as a real XML parser (xmllint)
// validates it: the writer and the schema cannot drift apart.
void ExpectValidFile(const fs::path& file) {
  const auto run = testkit::RunCommand("xmllint --noout --schema " +
                                       testkit::ShellQuoted(SUIREI_SCHEMA_FILE) + " " +
                                       testkit::ShellQuoted(file.string()) + " 2>&1");
  EXPECT_EQ(run.exitCode, 0) << file << " does not meet the schema:\n" << run.output;
}

}  // namespace

void CliInstallation::ExpectValidFiles(const std::vector<std::string>& args) {
  // Each flag is paired with the value after it, so a trailing flag with no value is ignored. Only
  // paths that exist are checked, and an --out-dir is listed one level deep: every .xml there is
  // checked, including files left by earlier runs.
  for (size_t i = 0; i + 1 < args.size(); ++i) {
    const fs::path named = args[i + 1];
    if (args[i] == "--out" && fs::is_regular_file(named)) ExpectValidFile(named);
    if (args[i] == "--out-dir" && fs::is_directory(named))
      for (const auto& entry : fs::directory_iterator(named))
        if (entry.path().extension() == ".xml") ExpectValidFile(entry.path());
  }
}

std::vector<std::string> CliInstallation::GenerateArgs(const fs::path& out, const std::string& op,
                                                       int rec) const {
  // The operator defaults to "9999" and the data set to 1, the values the tests pass in their own
  // flags.
  return {"--data", DataFolder(rec).string(), "--out", out.string(), "--operator", op};
}

CliResult CliInstallation::Generate(const std::vector<std::string>& args,
                                    const std::string& password, const CliCall& call) const {
  CliResult result = Run(Command("generate", args, password, call));
  // 3 and 4 wrote a complete file too; a refused or failed run wrote none of its own.
  if (result.exitCode == 0 || result.exitCode == 3 || result.exitCode == 4) ExpectValidFiles(args);
  return result;
}

std::unique_ptr<CliProcess> CliInstallation::Start(const std::vector<std::string>& args,
                                                   StdoutKind kind,
                                                   const std::string& password,
                                                   const CliCall& call) const {
  return std::make_unique<CliProcess>(Command("generate", args, password, call), kind,
                                      StdoutFile(), StderrFile());
}

std::unique_ptr<CliProcess> CliInstallation::StartAndReach(const std::vector<std::string>& args,
                                                           RunMoment moment) const {
  using namespace std::chrono_literals;
  // The procedures are replaced before Start, because Execute attaches embedded and must finish
  // before the run opens the databases.
  if (moment == RunMoment::Computation) ExecuteOnUserDatabase(kEndlessComputation);
  const fs::path logonMarker = scratch_.path() / "logon-running";
  bool logonVisible = false;
  if (moment == RunMoment::Logon) {
    try {
      ExecuteOnSystemDatabase(EndlessLogonLeaving(logonMarker));
      logonVisible = true;
    } catch (const std::exception&) {
      // No file procedures in this engine: the moment is reached by waiting instead.
    }
  }
  // Start, and a Logon whose marker cannot be made, both use the plain endless logon; a Logon with
  // the marker uses the version that creates the folder first.
  if (moment == RunMoment::Start || (moment == RunMoment::Logon && !logonVisible))
    ExecuteOnSystemDatabase(kEndlessLogon);
  // Only SummaryOnFullPipe gives a pipe nobody reads, so writing the summary blocks. Every other
  // moment writes to StdoutFile, which the Computation wait reads.
  auto process = Start(args, moment == RunMoment::SummaryOnFullPipe ? StdoutKind::FullPipe
                                                                    : StdoutKind::File);
  bool reached = true;
  switch (moment) {
    case RunMoment::Computation:
      // The summary is the last thing before the computation.
      reached = process->WaitUntil(
          [&] { return testkit::ReadFileBytes(StdoutFile()).find("【中間ﾌｧｲﾙ】") != std::string::npos; },
          20s);
      // The summary is already printed when the wait ends; the pause gives the run time to enter
      // the endless computation.
      std::this_thread::sleep_for(300ms);
      break;
    case RunMoment::Logon:
    case RunMoment::Start:
      // The program blocks the signals before it starts its first thread.
      reached = process->WaitUntil([&] { return process->Threads() >= 2; }, 20s);
      if (moment == RunMoment::Logon && logonVisible)
        reached = process->WaitUntil([&] { return fs::is_directory(logonMarker); }, 20s);
      else if (moment == RunMoment::Logon)
        std::this_thread::sleep_for(1s);  // a signal that comes earlier cancels it as well
      break;
    case RunMoment::SummaryOnFullPipe:
      // Marked in use at the opening, just before the summary that then waits for ever.
      reached = process->WaitUntil([&] { return InfoStatus() == "2"; }, 20s);
      std::this_thread::sleep_for(300ms);
      break;
  }
  // A timeout in any wait throws instead of handing back a run at an unknown point.
  if (!reached) throw std::runtime_error("the run did not reach the moment");
  return process;
}

CliResult CliInstallation::Release(const std::vector<std::string>& args) const {
  return RunSubcommand("release", args);
}

CliResult CliInstallation::RunSubcommand(const std::string& subcommand,
                                         const std::vector<std::string>& args) const {
  // No password, and standard input from /dev/null, so the subcommand never finds a terminal to
  // prompt on.
  return Run(Command(subcommand, args, "") + " </dev/null");
}

CliResult CliInstallation::List(const std::vector<std::string>& args,
                                const std::string& password) const {
  return Run(Command("list", args, password) + " </dev/null");
}

void CliInstallation::UseServer(const std::string& host, const fs::path& systemDataDir) const {
  text::IniFile ini(layout_.connectionIni);
  ini.WriteString("SERVER", "HOSTNAME", host);
  // An empty `systemDataDir` falls back to this installation's own system data folder.
  ini.WriteString("SERVER", "SYSDIR",
                  (systemDataDir.empty() ? SystemDataDir() : systemDataDir).string());
  ini.UpdateFile();
}

void CliInstallation::ExecuteOnUserDatabase(const std::string& sql, int rec) const {
  Execute(DataFolder(rec) / "ldacc.fdb", sql);
}

void CliInstallation::ExecuteOnSystemDatabase(const std::string& sql) const {
  Execute(SystemDataDir() / "ldaccdef.fdb", sql);
}

void CliInstallation::KeepOnSharedServer(const fs::path& shared, bool seed, bool automatic) const {
  // Seeding copies the whole data folder into `shared`. The local folder is then emptied but kept,
  // and row 1 of DATALIST is pointed at `shared`.
  if (seed) fs::copy(DataFolder(), shared, fs::copy_options::recursive);
  for (const auto& entry : fs::directory_iterator(DataFolder())) fs::remove_all(entry.path());
  ExecuteOnSystemDatabase("UPDATE DATALIST SET NETDRIVE=1, KYOYULOCK=0, PASNAME='" +
                          shared.string() + "' WHERE REC=1");
  if (automatic) ExecuteOnSystemDatabase("UPDATE SYSDEF SET RESERVE4=1 WHERE OPCODE=100009999");
}

std::string CliInstallation::ShareStatus(const fs::path& folder) {
  // The empty default is returned when the entry is absent.
  return text::IniFile(folder / "ldacc.ini").ReadString("DATASTS", "SHARE_STATUS", "");
}

int CountRows(const fs::path& database, const std::string& table) {
  db::fb::Attachment attachment;
  attachment.Connect(database.string(), LocalParams());
  db::fb::Transaction tr(attachment);
  tr.Start();
  // The table name is pasted into the SQL, so it must be a plain identifier.
  db::fb::Statement st(tr, "SELECT COUNT(*) AS N FROM " + table);
  st.Execute();
  st.Fetch();
  // COUNT(*) always yields exactly one row, so a single Fetch is enough.
  const int count = st.GetInt("N");
  st.Close();
  tr.Commit();
  return count;
}

int CliInstallation::LogonEntries() const {
  return CountRows(SystemDataDir() / "ldaccdef.fdb", "LOGONUSERLIST");
}

std::string CliInstallation::LinkSettingsText(int rec) const {
  db::fb::Attachment user;
  user.Connect((DataFolder(rec) / "ldacc.fdb").string(), LocalParams());
  db::fb::Transaction tr(user);
  tr.Start();
  db::fb::Statement st(tr, "SELECT XSTR7 FROM SISETUMST WHERE SCODE=' '");
  st.Execute();
  std::string text;
  while (st.Fetch()) text = st.IsNull("XSTR7") ? "" : st.GetBlob("XSTR7");
  tr.Commit();
  return text;
}

std::string CliInstallation::InfoStatus(int rec) const {
  const text::IniFile ini(DataFolder(rec) / "ldacc.ini");
  // "1" once the data set is released, "2" while a run has it marked in use; "" when the entry is
  // missing.
  return ini.ReadString("DATASTS", "STATUS", "");
}

}  // namespace suirei::testing
