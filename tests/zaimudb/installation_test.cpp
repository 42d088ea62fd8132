// `zaimudb build`: the installation it lays out (folders, information file, connection
// settings, registry store, data list, system records), the logon procedure, the refusal of
// invalid descriptions without leftovers, consolidated members, and the same installation
// opened embedded and through a loopback server.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "../db/fb/fb_server.h"
#include "db/fb/attachment.h"
#include "db/fb/statement.h"
#include "db/fb/transaction.h"
#include "platform/registry_store.h"
#include "support/testkit.h"
#include "text/cp932.h"
#include "text/ini_file.h"
#include "zaimudb/description_error.h"
#include "zaimudb_fixture.h"

namespace suirei::zaimudb::testing {
namespace {

namespace fs = std::filesystem;

// Every test in this group reads the installation that Built makes from fixture.json; the two
// helpers below take both database paths from that same layout.
const InstallationLayout& Fixture() { return Built(DataFile("fixture.json")); }
// The system database lies directly in the system folder, and the user database lies in the data
// folder of list key 1.
std::string SystemDb() { return Fixture().sysDir / "ldaccdef.fdb"; }
std::string UserDb() { return Fixture().DataFolder(1) / "ldacc.fdb"; }

TEST(InstallationTest, LaysOutTheFoldersAndFilesOfTheStartUpEnvironment) {
  const InstallationLayout& at = Fixture();
  // Every one of these folders must exist as a directory, and a failure prints the folder that is
  // missing.
  for (const fs::path& folder :
       {at.iniDir, at.logDir, at.tempDir, at.documents, at.appData, at.lockDir, at.workTemp})
    EXPECT_TRUE(fs::is_directory(folder)) << folder;
  EXPECT_EQ(at.dataDir, at.target / "commonappdata" / "orvane" / "ledorazaimu");
  EXPECT_TRUE(fs::exists(at.sysDir / "ldaccdef.fdb"));
  EXPECT_TRUE(fs::exists(at.DataFolder(1) / "ldacc.fdb"));

  // ReadString gets an empty default, so a missing key reads as "" and fails the check rather than
  // matching by chance; CONNECT is compared as the text "0".
  text::IniFile connection(at.connectionIni);
  EXPECT_EQ(connection.ReadString("LOCAL", "SYSDIR", ""), at.sysDir.string());
  EXPECT_EQ(connection.ReadString("LOCAL", "USER", ""), "LEDORA");
  EXPECT_EQ(connection.ReadString("APPLICATION", "CONNECT", ""), "0");

  // The registry store is opened at the path the layout names, so the product values must have
  // been written there by the build.
  platform::RegistryStore registry(at.registry);
  EXPECT_EQ(registry.ReadString(kProductRegistryKey, "Product"), "レドラ財務");
  EXPECT_EQ(registry.ReadString(kProductRegistryKey, "Version"), "8.1.2");

  // Each check searches the whole file for its line, so the order of the exports and any other
  // lines in the file do not matter; the paths must appear single-quoted exactly as the layout
  // gives them.
  const std::string env = testkit::ReadFileBytes(at.envFile);
  EXPECT_NE(env.find("export SUIREI_COMMON_APPDATA='" + at.commonAppData.string() + "'"),
            std::string::npos);
  EXPECT_NE(env.find("export SUIREI_REGISTRY='" + at.registry.string() + "'"), std::string::npos);
}

// Keys is compared with a whole vector, so DATASTS must hold exactly these three keys in this
// order.
TEST(InstallationTest, InformationFileSummarisesTheDataSet) {
  text::IniFile info(Fixture().DataFolder(1) / "ldacc.ini");
  EXPECT_EQ(info.Keys("DATASTS"),
            (std::vector<std::string>{"STATUS", "SHARE_STATUS", "UPDATE_LOCK"}));
  // The defaults (0 where 1 is expected, -1 for the counts) can never be the expected value, so an
  // absent key fails instead of passing.
  EXPECT_EQ(info.ReadInteger("DATASTS", "STATUS", 0), 1);
  // The ampersand, angle brackets and double quotes must come back as written, with no escaping
  // added by the build.
  EXPECT_EQ(info.ReadString("DATAINFO", "DATALISTNAME", ""), "テスト&<商事>\"本店\"");
  EXPECT_EQ(info.ReadString("DATAINFO", "KISHU", ""), "2024/04/01");
  EXPECT_EQ(info.ReadString("DATAINFO", "VERSION1", ""), "8.0.3");
  EXPECT_EQ(info.ReadInteger("DATAINFO", "SITENCNT", -1), 1);
  EXPECT_EQ(info.ReadInteger("DATAINFO", "BUMONCNT", -1), 2);
  // Four valid entries and one deleted.
  EXPECT_EQ(info.ReadInteger("DATAINFO", "SIWAKE", -1), 4);
  EXPECT_EQ(info.ReadInteger("DATAINFO", "TOTALSIWAKE", -1), 5);
}

TEST(InstallationTest, SystemDatabaseListsTheDataSetsAndOperators) {
  const std::string folder = Fixture().DataFolder(1).string();
  // The PASNAME of list key 1 in group 10000 must be the full path of the data folder, not a
  // relative one.
  EXPECT_EQ(QueryText(SystemDb(), "SELECT PASNAME FROM DATALIST WHERE REC = 1 AND GROUPID = 10000"),
            folder);
  // The four columns are joined with '|' into one value, so a single query checks all of them at
  // once.
  EXPECT_EQ(
      QueryText(
          SystemDb(),
          "SELECT ENTTEXT || '|' || DATACODE || '|' || VER_TEXT || '|' || NETDRIVE FROM DATALIST"),
      "テスト&<商事>\"本店\"|T001|8.0|0");
  // The program takes the list keys from the components after "data".
  EXPECT_EQ(fs::path(folder).parent_path().filename(), "data");
  EXPECT_EQ(QueryText(SystemDb(), "SELECT DATADIR FROM SYSDEF WHERE OPCODE = 100009999"), folder);
  EXPECT_EQ(QueryText(SystemDb(), "SELECT RESERVE1 FROM SYSTEMINI WHERE REC = 20"), "0");
  // COUNT must be exactly "1", so a duplicated era row fails just as a missing one does.
  EXPECT_EQ(QueryText(SystemDb(),
                      "SELECT COUNT(*) FROM GENGO WHERE GNAME = '令和' AND YEAROFFSET = 2019"),
            "1");
}

TEST(InstallationTest, UserDatabaseHoldsJournalAssignmentsAndSettings) {
  // Ten rows for the five entries counted in the information file: two journal rows per entry, as
  // the description test's journal also shows with six rows for three entries.
  EXPECT_EQ(QueryText(UserDb(), "SELECT COUNT(*) FROM SIWAKE"), "10");
  // Limiting the count to TAISHAKU=1 counts the one deleted entry once rather than once per row.
  EXPECT_EQ(QueryText(UserDb(), "SELECT COUNT(*) FROM SIWAKE WHERE DELFLG IN (1,2) AND TAISHAKU=1"),
            "1");
  // The per-branch counts, 3 for the blank code and 1 for S1, add up to 4, the SIWAKE count of
  // valid entries in the information file.
  EXPECT_EQ(QueryText(UserDb(), "SELECT SIWAKECOUNT FROM SISETUMST WHERE SCODE = ' '"), "3");
  EXPECT_EQ(QueryText(UserDb(), "SELECT SIWAKECOUNT FROM SISETUMST WHERE SCODE = 'S1'"), "1");
  // The inner ORDER BY fixes the order in which LIST concatenates, and the empty separator with
  // the ';' inside each item gives the expected string; "010:411: " occurs twice because it sits
  // under two IDs.
  EXPECT_EQ(QueryText(UserDb(),
                      "SELECT LIST(ITEMNO || ':' || KCODE || ':' || HCODE || ';', '') FROM "
                      "(SELECT * FROM GAIKYOSYO_ITEM ORDER BY ID, ITEMNO, KCODE, HCODE)"),
            "010:411: ;010:412: ;230:122: ;230:122:01;010:411: ;");
  // A single value from LIST means OPLICENSE holds exactly one row.
  EXPECT_EQ(QueryText(UserDb(), "SELECT LIST(OPCODE) FROM OPLICENSE"), "100000010");
  EXPECT_EQ(QueryText(UserDb(), "SELECT COUNT(*) FROM HOJOMST WHERE HCODE = ' '"), "13");
  // CP932's own characters (NEC extensions such as ㈱) are kept as their CP932 bytes, as the
  // product's clients store them, and read back unchanged over the SJIS_0208 connection.
  EXPECT_EQ(QueryText(UserDb(), "SELECT HNAME FROM HOJOMST WHERE KCODE = '122' AND HCODE = '02'"),
            "㈱Ｂ社");

  // The link settings text is kept as the product's ini files are: CP932 with CR LF.
  db::fb::Attachment attachment;
  // The blob is read through a direct attachment so its raw bytes can be compared with the CP932
  // encoding of the expected text, CR LF line ends included.
  attachment.Connect(UserDb(), {"LEDORA", "qandix"});
  db::fb::Transaction t(attachment);
  t.Start();
  db::fb::Statement st(t, "SELECT XSTR7 FROM SISETUMST WHERE SCODE=' '");
  st.Execute();
  ASSERT_TRUE(st.Fetch());
  EXPECT_EQ(
      st.GetBlob("XSTR7"),
      text::Utf8ToCp932("[UG_データ移行]\r\nIKOUZUMI=1\r\n[UG_事業概況書の様式]\r\nSYURUI=1\r\n"));
}

// One prepared statement is executed once per case, with Close between runs, inside a single
// transaction that is rolled back at the end, so none of the logons made here remain in the system
// database.
TEST(InstallationTest, LogonAnswersAsTheProgramExpects) {
  db::fb::Attachment attachment;
  attachment.Connect(SystemDb(), {"LEDORA", "qandix"});
  db::fb::Transaction t(attachment);
  t.Start();
  db::fb::Statement logon(t,
                          "SELECT NUM,LOGINCODE,JOBLEVEL FROM "
                          "LOGONUSERTEST(:PCNAME,:GROUPID,:OPCODE,:APPVERSION,:PASWORD)");
  struct Case {
    const char* pc;
    int opcode;
    const char* password;
    int num, logincode, joblevel;
  };
  // Order matters because all cases share one transaction: the first good PC1 logon (NUM 0) is
  // seen by the next one, which gets 1, and PC2 then gets -3 for the same operator, while operator
  // 10 from PC2 is still let in.
  const Case cases[] = {
      {"PC1", 9999, "wrong", -1, 0, 0},   {"PC1", 11, "", -1, 0, 0},  // unknown operator
      {"PC1", 9999, "kanri ", -1, 0, 0},  // a trailing blank is a different password
      {"PC1", 9999, "kanri", 0, 9999, 9}, {"PC1", 9999, "kanri", 1, 9999, 9},  // same terminal
      {"PC2", 9999, "kanri", -3, 0, 0},   {"PC2", 100009999, "kanri", -3, 0, 0},
      {"PC2", 10, "", 0, 10, 1},
  };
  for (const Case& c : cases) {
    logon.Set("PCNAME", c.pc);
    logon.Set("GROUPID", 10000);
    logon.Set("OPCODE", c.opcode);
    logon.Set("APPVERSION", 2);
    logon.Set("PASWORD", c.password);
    logon.Execute();
    ASSERT_TRUE(logon.Fetch());
    EXPECT_EQ(logon.GetInt("NUM"), c.num) << c.pc << " " << c.opcode << " " << c.password;
    EXPECT_EQ(logon.GetInt("LOGINCODE"), c.logincode);
    EXPECT_EQ(logon.GetInt("JOBLEVEL"), c.joblevel);
    // The open cursor is closed before the parameters are set and the statement runs again.
    logon.Close();
  }
  t.Rollback();
}

// Two workstations log one operator on at the same moment: the second one's logon runs while
// the first one's entry is not yet committed, and must still see "logged on elsewhere".
TEST(InstallationTest, OneOperatorLoggingOnFromTwoWorkstationsAtOnceGetsInOnce) {
  // Two separate attachments, so each transaction sees only what the other has committed; the
  // second logon therefore cannot rely on a committed row written by the first.
  db::fb::Attachment first, second;
  first.Connect(SystemDb(), {"LEDORA", "qandix"});
  second.Connect(SystemDb(), {"LEDORA", "qandix"});
  // The statement is prepared inside the transaction it is given, and NUM is read and the cursor
  // closed before returning, so the helper can be reused on either attachment.
  const auto logOn = [](db::fb::Transaction& t, const char* pc) {
    db::fb::Statement logon(t,
                            "SELECT NUM FROM "
                            "LOGONUSERTEST(:PCNAME,:GROUPID,:OPCODE,:APPVERSION,:PASWORD)");
    logon.Set("PCNAME", pc);
    logon.Set("GROUPID", 10000);
    logon.Set("OPCODE", 9999);
    logon.Set("APPVERSION", 2);
    logon.Set("PASWORD", "kanri");
    logon.Execute();
    EXPECT_TRUE(logon.Fetch());
    const int num = logon.GetInt("NUM");
    logon.Close();
    return num;
  };
  db::fb::Transaction t1(first), t2(second);
  t1.Start();
  t2.Start();
  // The first workstation must log on before the second tries, and its transaction stays open and
  // uncommitted while the second logon runs.
  EXPECT_EQ(logOn(t1, "PC1"), 0);
  EXPECT_EQ(logOn(t2, "PC2"), -3) << "both would be logged on";
  // Both transactions are rolled back, so no logon from this test is ever committed.
  t2.Rollback();
  t1.Rollback();
}

// A copy of the fixture with one change; `edit` gets the data set.
Json Edited(const std::function<void(Json& dataSet)>& edit) {
  // The fixture is read fresh on every call, so one case's edit never carries over into the next.
  Json description = ReadJson(DataFile("fixture.json"));
  edit(description["data_sets"][0]);
  return description;
}

// Each case builds into its own scratch root, and the check after the build covers the whole root,
// so staging folders must be removed as well as the target.
TEST(InstallationTest, RefusesInvalidDescriptionsNamingThePlaceAndLeavesNothing) {
  struct Case {
    const char* what;
    std::function<void(Json&)> edit;
    const char* place;
    const char* problem;
  };
  const Case cases[] = {
      {"unknown account", [](Json& d) { d["entries"]["rows"][1][2] = "219"; },
       "data_sets[0].entries.rows[1].credit", "unknown account \"219\""},
      {"unknown auxiliary account", [](Json& d) { d["opening"]["122/09"] = 1; },
       "data_sets[0].opening.122/09", "unknown auxiliary account"},
      {"date outside the year", [](Json& d) { d["entries"]["rows"][0][0] = "2025-04-01"; },
       "data_sets[0].entries.rows[0].date", "outside the fiscal year"},
      {"slot of another month",
       [](Json& d) {
         // The slot column is added to every row with 0, meaning no slot named, and only row 1
         // then names slot 4, which its month cannot take; the error points at the row's date.
         d["entries"]["columns"].push_back("slot");
         for (auto& r : d["entries"]["rows"]) r.push_back(0);
         d["entries"]["rows"][1].back() = 4;
       },
       "data_sets[0].entries.rows[1].date", "slot 4 does not belong to fiscal month 2"},
      {"tax without a side", [](Json& d) { d["entries"]["rows"][3][4] = 100; },
       "data_sets[0].entries.rows[3].tax", "neither account carries tax"},
      {"account not in use", [](Json& d) { d["entries"]["rows"][3][1] = "700"; },
       "data_sets[0].entries.rows[3].debit", "not in use"},
      {"name CP932 cannot hold",
       [](Json& d) { d["accounts"]["rows"][0][1] = "\xF0\xA0\xAE\xB7"; },  // 𠮷
       "data_sets[0].accounts.rows[0]", "CP932"},
      {"unknown column", [](Json& d) { d["company"]["NOSUCH"] = 1; }, "data_sets[0].company.NOSUCH",
       "no column NOSUCH"},
      {"unknown key", [](Json& d) { d["entrys"] = Json::array(); }, "data_sets[0].entrys",
       "unknown key"},
      {"budget beyond slot 15", [](Json& d) { d["budget"]["512"] = Json(std::vector<int>(16, 1)); },
       "data_sets[0].budget.512", "at most 15 slots"},
  };
  // The places in the cases use zero-based row and column indices that follow the order of the
  // fixture's columns.
  for (const Case& c : cases) {
    testkit::ScratchDir root;
    const fs::path target = root / "inst";
    try {
      BuildInstallation(Edited(c.edit), target);
      ADD_FAILURE() << c.what << ": built";
    } catch (const DescriptionError& e) {
      EXPECT_EQ(e.Place(), c.place) << c.what << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos)
          << c.what << ": " << e.what();
    }
    // The root must be empty, not just lacking the target, so a refused build leaves neither a
    // target nor a staging folder behind.
    EXPECT_TRUE(fs::is_empty(root.path())) << c.what << ": something was left behind";
  }
}

// A folder named "Data", written with that capital, above the target is refused too, and nothing
// at all is created under the root.
TEST(InstallationTest, RefusesATargetBelowAFolderNamedData) {
  testkit::ScratchDir root;
  EXPECT_THROW(BuildInstallation(ReadJson(DataFile("late_start.json")), root / "Data" / "inst"),
               DescriptionError);
  EXPECT_TRUE(fs::is_empty(root.path()));
}

// The names are sorted so the comparison does not depend on the order in which the directory
// happens to be listed.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// A killed build leaves its staging folder; the next build of the same target removes it, and
// only it: a live build's folder (locked) and another target's stay.
TEST(InstallationTest, ABuildRemovesWhatKilledBuildsOfTheSameTargetLeft) {
  // Of these four folders only the first is a stage of the target "inst": one is locked as if
  // live, one belongs to another target, and one carries an extra suffix.
  testkit::ScratchDir root;
  for (const char* name : {".inst.building-Ab12Cd", ".inst.building-live01", ".other.building-Ab12Cd",
                           ".inst.building-Ab12Cd-not-a-stage"})
    testkit::WriteFileBytes(root / name / "system" / "ldaccdef.fdb", "half-built");
  // An exclusive flock on the folder stands in for a running build; the lock is held through the
  // whole build and released only afterwards.
  const int live = ::open((root / ".inst.building-live01").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(::flock(live, LOCK_EX), 0);
  BuildInstallation(ReadJson(DataFile("late_start.json")), root / "inst");
  ::close(live);
  // Only the unlocked stage of "inst" is gone; the other three stay, and the new installation sits
  // beside them.
  EXPECT_EQ(Names(root.path()),
            (std::vector<std::string>{".inst.building-Ab12Cd-not-a-stage", ".inst.building-live01",
                                      ".other.building-Ab12Cd", "inst"}));
}

// Whether a file of the kind lies anywhere below `dir` (a build may be removing it meanwhile).
bool HasFileEndingIn(const fs::path& dir, const std::string& ending) {
  // The error_code overloads end the walk when a folder vanishes under it, rather than throwing.
  std::error_code ec;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().string().ends_with(ending)) return true;
  return false;
}

// zaimudb stopped by SIGTERM or Ctrl-C (SIGINT) while it builds, before and while the engine
// writes a database: no staging folder, no target, and the exit status of a stopped program.
TEST(InstallationTest, ASignalStopsTheBuildCleanly) {
  // The exit codes are 128 plus the signal number: 128 + 15 (SIGTERM) = 143 and 128 + 2 (SIGINT) =
  // 130.
  const struct {
    const char* when;
    const char* sign;  // what appears in the staging folder first
    int signal, exitCode;
  } cases[] = {{"staging folder made", "", SIGTERM, 143},
               {"staging folder made", "", SIGINT, 130},
               {"a database being written", ".fdb", SIGTERM, 143},
               {"a database being written", ".fdb", SIGINT, 130}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.when) + ", signal " + std::to_string(c.signal));
    testkit::ScratchDir root;
    const std::string program = std::string(SUIREI_BIN_DIR) + "/zaimudb";
    const std::string description = SampleFile("a_corporation.json").string();
    const std::string target = (root / "inst").string();
    // The child runs the real zaimudb binary with its standard error sent to /dev/null, and exits
    // with 127 if exec fails.
    const pid_t child = ::fork();
    if (child == 0) {
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 2);
      ::execl(program.c_str(), "zaimudb", "build", description.c_str(), target.c_str(), nullptr);
      ::_exit(127);
    }
    bool reached = false;
    // The loop polls about every millisecond for up to 30000 rounds; an empty sign means anything
    // at all appearing under the root.
    for (int waited = 0; waited < 30000 && !reached; ++waited) {
      reached = *c.sign == '\0' ? !fs::is_empty(root.path()) : HasFileEndingIn(root.path(), c.sign);
      if (!reached) ::usleep(1000);
    }
    // The signal is sent even if the sign never showed, so the child is always stopped and reaped.
    EXPECT_TRUE(reached);
    ::kill(child, c.signal);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A normal exit rather than death by the signal shows that the program catches the signal,
    // cleans up and ends with its own status.
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    if (WIFEXITED(status)) {
      EXPECT_EQ(WEXITSTATUS(status), c.exitCode);
    }
    // The streamed name is evaluated only when the check fails, that is when something was left,
    // so front() then has an entry to show.
    EXPECT_TRUE(fs::is_empty(root.path())) << Names(root.path()).front();
  }
}

// The member is a copy of the data set without its rec and with row number 2, so the build has to
// place it under the parent's list key.
TEST(InstallationTest, MembersOfAConsolidatedDataSetLieBelowTheirParent) {
  Json description = ReadJson(DataFile("late_start.json"));
  Json member = description["data_sets"][0];
  member.erase("rec");
  member["rowno"] = 2;
  member["company"]["SHOUGOU"] = "途中開始株式会社　大阪支店";
  description["data_sets"][0]["members"] = Json::array({member});
  testkit::ScratchDir root;
  BuildInstallation(description, root / "inst");
  const InstallationLayout at(root / "inst");
  EXPECT_TRUE(fs::exists(at.DataFolder(3, 2) / "ldacc.fdb"));
  // Member folders nest under the parent's folder, with list key and row number written as four
  // zero-padded digits each.
  EXPECT_EQ(at.DataFolder(3, 2), at.sysDir / "0003" / "0002");
  const std::string sys = at.sysDir / "ldaccdef.fdb";
  // The parent's GASSAN becomes 1, and CHILD_DATALIST links rec 3, row 2 to the member's folder.
  EXPECT_EQ(QueryText(sys, "SELECT GASSAN FROM DATALIST WHERE REC = 3"), "1");
  EXPECT_EQ(QueryText(sys, "SELECT REC || '/' || ROWNO || ' ' || PASNAME FROM CHILD_DATALIST"),
            "3/2 " + at.DataFolder(3, 2).string());
}

// The same trial-balance procedure is run on one database opened two ways, and the results are
// compared row by row in the order they are returned.
TEST(InstallationTest, OpensEmbeddedAndThroughALoopbackServer) {
  const std::string sql = "SELECT * From SP_SISANHYO( 1, '' ,'' ) ";
  const auto embedded = TrialBalance(UserDb(), sql);
  // Prefixing the server host and a colon to the path makes the same file open through the shared
  // loopback server instead of embedded.
  const auto loopback = TrialBalance(db::fb::testing::SharedServer().Host() + ":" + UserDb(), sql);
  ASSERT_EQ(loopback.size(), embedded.size());
  for (std::size_t i = 0; i < embedded.size(); ++i) {
    EXPECT_EQ(loopback[i].kcode, embedded[i].kcode);
    EXPECT_EQ(loopback[i].kname, embedded[i].kname);
    EXPECT_EQ(loopback[i].open, embedded[i].open);
    EXPECT_EQ(loopback[i].kas, embedded[i].kas);
  }
  EXPECT_EQ(QueryText(db::fb::testing::SharedServer().Host() + ":" + SystemDb(),
                      "SELECT ENTTEXT FROM DATALIST WHERE REC = 1"),
            "テスト&<商事>\"本店\"");
}

}  // namespace
}  // namespace suirei::zaimudb::testing

namespace suirei::zaimudb::testing {
namespace {

// Rows given without data sets go to their tables as written: rows without their own GROUPID get
// group_id 20000, DATALIST_EX keeps its 30000, and {SYSDIR} in a path becomes the system folder
// while other paths stay as they are.
TEST(InstallationTest, ListRowsWithoutDataSetsGoToTheirTables) {
  const Json description = Json::parse(R"({
    "group_id": 20000,
    "list_rows": {
      "DATALIST": {"columns": ["REC", "ENTTEXT", "PASNAME", "UPDATE_LOCK", "VER_MAJOR"],
                   "rows": [[4, "", "{SYSDIR}/0004", 1, 7], [5, "空き領域", "/srv/share/sv0001", 0, 8]]},
      "DATALIST_EX": {"columns": ["DATAPLACEREC", "REC", "ENTTEXT", "GROUPID"],
                      "rows": [[2, 1, "場所", 30000]]},
      "CHILD_DATALIST": {"columns": ["REC", "ROWNO", "PASNAME"], "rows": [[4, 1, "{SYSDIR}/0004/0001"]]},
      "SERVERDATALIST": {"columns": ["DRIVELETTER", "REC", "ENTTEXT", "PASNAME"],
                         "rows": [["D", 1, "共有", "{SYSDIR}/share/sv0001"]]},
      "CHILD_SERVERDATALIST": {"columns": ["DRIVELETTER", "REC", "ROWNO", "PASNAME"],
                               "rows": [["D", 1, 2, "{SYSDIR}/share/sv0001/0002"]]}
    }
  })");
  testkit::ScratchDir root;
  BuildInstallation(description, root / "inst");
  const InstallationLayout at(root / "inst");
  const std::string sys = at.sysDir / "ldaccdef.fdb";
  // LIST over an ordered subquery fixes the order of the rows, so REC 4 always precedes REC 5 in
  // the string.
  EXPECT_EQ(QueryText(sys, "SELECT LIST(REC || ':' || GROUPID || ':' || PASNAME, ' ') FROM "
                           "(SELECT * FROM DATALIST ORDER BY REC)"),
            "4:20000:" + (at.sysDir / "0004").string() + " 5:20000:/srv/share/sv0001");
  EXPECT_EQ(QueryText(sys, "SELECT UPDATE_LOCK || '/' || VER_MAJOR FROM DATALIST WHERE REC=4"), "1/7");
  EXPECT_EQ(QueryText(sys, "SELECT GROUPID || ' ' || ENTTEXT FROM DATALIST_EX"), "30000 場所");
  EXPECT_EQ(QueryText(sys, "SELECT PASNAME FROM CHILD_DATALIST"), (at.sysDir / "0004/0001").string());
  EXPECT_EQ(QueryText(sys, "SELECT GROUPID || DRIVELETTER || REC || ENTTEXT || PASNAME FROM "
                           "SERVERDATALIST"),
            "20000D1共有" + (at.sysDir / "share/sv0001").string());
  EXPECT_EQ(QueryText(sys, "SELECT GROUPID || DRIVELETTER || REC || '/' || ROWNO || PASNAME FROM "
                           "CHILD_SERVERDATALIST"),
            "20000D1/2" + (at.sysDir / "share/sv0001/0002").string());

  // OPERATOR is not accepted under list_rows even with valid rows; the error names that key, and
  // the second scratch root must stay empty.
  Json refused = description;
  refused["list_rows"]["OPERATOR"] = refused["list_rows"]["DATALIST"];
  testkit::ScratchDir other;
  try {
    BuildInstallation(refused, other / "inst");
    ADD_FAILURE() << "built";
  } catch (const DescriptionError& e) {
    EXPECT_EQ(e.Place(), "list_rows.OPERATOR") << e.what();
  }
  EXPECT_TRUE(fs::is_empty(other.path()));
}

}  // namespace
}  // namespace suirei::zaimudb::testing
