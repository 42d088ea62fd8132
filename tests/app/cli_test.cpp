// suirei-rendo-cli as a user runs it: a separate process on an installation built by zaimudb.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "cli_installation.h"
#include "db/fb/attachment.h"
#include "db/fb/transaction.h"
#include "fb/fb_server.h"

namespace suirei::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Each case builds a fresh installation, so one case's damage or version change cannot leak into
// the next. Every refusal must end with exit status 2, the expected message, no output file, the
// data set released ("1") or marked damaged ("10"), and no logon entry left.
TEST(CliTest, RefusalsTellWhyWriteNothingAndLeaveNothingHeld) {
  struct Case {
    const char* name;
    std::string operatorCode, password;
    const char* dataVersion;
    bool missingFolder, damaged;
    const char* message;
    // Defaults to false, so only the last case, which gives a trailing ninth value, points the
    // output into a folder that is never created.
    bool missingOutFolder = false;
  } cases[] = {
      {"wrong password", "10", "wrong", "8.0.0", false, false, "コードまたはパスワードが違います。"},
      {"no right to the data set", "11", "etsuran", "8.0.0", false, false,
       "このデータを扱う権限がありません。"},
      {"data version too old", "9999", "", "7.9.99", false, false,
       "このプログラムで処理できるデータバージョンに達していません。\nデータバージョン:8.0.0以降"},
      {"missing data folder", "9999", "", "8.0.0", true, false, "このフォルダには財務データがありません。"},
      {"damaged user database", "9999", "", "8.0.0", false, true,
       "（データベースファイルが破損している可能性があります"},
      {"missing output folder", "9999", "", "8.0.0", false, false, "中間ファイルのフォルダがありません",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A copy of the sample description is taken per case because the next line changes its first
    // data set's version.
    auto description = CliInstallation::Sample("a_corporation");
    // "7.9.99" is below the "8.0.0" the other cases use, which is what draws the minimum-version
    // refusal naming 8.0.0.
    description["data_sets"][0]["data_version"] = c.dataVersion;
    const CliInstallation install(description);
    if (c.damaged) DamageFile(install.DataFolder() / "ldacc.fdb");
    // "nowhere" is never created under the root, so the output's folder is missing for that case,
    // while the other cases write into "documents".
    const fs::path out = install.Root() / (c.missingOutFolder ? "nowhere" : "documents") / "out.xml";
    auto args = install.GenerateArgs(out, c.operatorCode);
    // Index 1 is taken to be the value that follows "--data". It is replaced by a folder named
    // 0009 under the system data folder, where the case expects no financial data.
    if (c.missingFolder) args[1] = (install.SystemDataDir() / "0009").string();

    // The operator's password is passed alongside the arguments. The operator 9999 cases give an
    // empty one, and operators 10 and 11 give their own.
    const CliResult result = install.Generate(args, c.password);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_THAT(result.err, HasSubstr(c.message));
    // The refused message must not contain a question suffix, because no prompt may be offered on
    // the command line.
    EXPECT_THAT(result.err, Not(HasSubstr("しますか？"))) << "nobody is asked on the command line";
    EXPECT_FALSE(fs::exists(out));
    // Released; a damaged one marked damaged, as the engine's damage reports mark it.
    EXPECT_EQ(install.InfoStatus(), c.damaged ? "10" : "1");
    EXPECT_EQ(install.LogonEntries(), 0) << "the logon entry is removed";
  }
}

// A successful run stores the link settings in the data set. A later run whose computation fails
// inside the database must leave both the earlier output and those stored settings as they were.
TEST(CliTest, LinkSettingsGoBackByteForByteAlsoAfterAnExportError) {
  const CliInstallation install(CliInstallation::Sample("a_corporation"));
  const fs::path out = install.Root() / "documents" / "out.xml";
  const CliResult written = install.Generate(install.GenerateArgs(out));
  ASSERT_EQ(written.exitCode, 0) << written.err;
  // The summary of calculation conditions goes to standard output, while the completion message on
  // the next line goes to standard error.
  EXPECT_THAT(written.out, HasSubstr("【計算条件】"));
  EXPECT_THAT(written.err, HasSubstr("中間ファイルが作成されました。"));
  const std::string stored = install.LinkSettingsText();
  EXPECT_THAT(stored, HasSubstr("SYURUI=1"));
  // The working file holds exactly the stored link settings, byte for byte.
  EXPECT_EQ(stored, testkit::ReadFileBytes(install.WorkingFile()));
  EXPECT_EQ(install.InfoStatus(), "1");
  EXPECT_EQ(install.LogonEntries(), 0);

  // The trial balance fails inside the database: the computation's error, no new file, the
  // earlier file untouched, and the link settings still stored.
  const std::string earlier = testkit::ReadFileBytes(out);
  // The trial-balance procedure's header is restated in full and its body replaced by a division
  // by zero. Any call to it therefore raises an error inside the database engine instead of in the
  // program.
  install.ExecuteOnUserDatabase(
      "ALTER PROCEDURE SP_CORE_FILL (C INTEGER, KIND INTEGER, TAX INTEGER, P_SCODE VARCHAR(6) "
      "CHARACTER SET ASCII, P_SGROUP VARCHAR(6) CHARACTER SET ASCII, P_BCODE VARCHAR(6) CHARACTER "
      "SET ASCII, JIGYOU INTEGER, GRP INTEGER) AS DECLARE X INTEGER; BEGIN X = 1 / 0; END");
  // Emptying the working file first means the check at the end cannot be met by the copy the
  // successful run left behind.
  testkit::WriteFileBytes(install.WorkingFile(), "");
  const CliResult failed = install.Generate(install.GenerateArgs(out));
  EXPECT_EQ(failed.exitCode, 2);
  // Both messages must appear in this order: the aggregation failure first, then the failure to
  // create the file.
  EXPECT_THAT(failed.err, HasSubstr("科目の集計処理に失敗しました。\n中間ファイルの作成に失敗しました。"));
  EXPECT_EQ(testkit::ReadFileBytes(out), earlier);
  EXPECT_EQ(install.LinkSettingsText(), testkit::ReadFileBytes(install.WorkingFile()));
  EXPECT_EQ(install.InfoStatus(), "1");
  EXPECT_EQ(install.LogonEntries(), 0);
}

// The temporary folder is shared by every user. What another user leaves there (a link to a
// victim file, a leftover that cannot be written, a folder laid out in our name) must neither
// be written through nor block the run.
TEST(CliTest, TheWorkingFileLiesInAFolderOnlyItsUserCanReach) {
  // What the traps must not do is alter the victim's contents, which are reset to "precious"
  // before every case.
  const CliInstallation install(CliInstallation::Sample("a_corporation"));
  // workTemp is the temporary folder shared by every user. `own` is the per-user folder that holds
  // the working file inside it.
  const fs::path temp = install.Layout().workTemp;
  const fs::path victim = install.Root() / "victim.txt";
  const fs::path own = install.WorkingFile().parent_path();
  struct Case {
    const char* name;
    std::function<void()> lay;
    // A null refusal means the run must succeed despite the trap. Otherwise the error must contain
    // this text.
    const char* refusal;  // nullptr: the file is written
  } cases[] = {
      {"a link to a victim under the old shared name",
       [&] { fs::create_symlink(victim, temp / "SrRendo.ini"); }, nullptr},
      {"a leftover that cannot be written under the old shared name",
       [&] { fs::create_directory(temp / "SrRendo.ini"); }, nullptr},
      {"a link in place of the user's folder",
       [&] {
         // The trap folder itself has the owner-only mode. The refusal in this case can therefore
         // come only from `own` being a symbolic link, not from the folder's permissions.
         fs::create_directory(temp / "trap");
         fs::permissions(temp / "trap", fs::perms::owner_all);
         fs::create_symlink(victim, temp / "trap" / "SrRendo.ini");
         fs::create_directory_symlink(temp / "trap", own);
       },
       "シンボリックリンクです"},
      {"the user's folder open to everyone",
       [&] {
         // Here `own` is a real folder, but perms::all gives it mode 0777, which the refusal
         // message must quote. Inside it, the working file's name is a link to the victim.
         fs::create_directory(own);
         fs::permissions(own, fs::perms::all);
         fs::create_symlink(victim, own / "SrRendo.ini");
       },
       "他のユーザーも使えるモードです (0777)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The whole shared folder is emptied before each case, including `own`. In the first two cases
    // the program therefore has to create its folder itself.
    for (const auto& entry : fs::directory_iterator(temp)) fs::remove_all(entry.path());
    testkit::WriteFileBytes(victim, "precious");
    c.lay();
    const fs::path out = install.Root() / "documents" / "out.xml";
    fs::remove(out);
    const CliResult result = install.Generate(install.GenerateArgs(out));
    EXPECT_EQ(testkit::ReadFileBytes(victim), "precious");
    // In the cases that succeed, the working file still matches the stored settings and `own` ends
    // with mode 0700 (owner_all), whether it was created or reused.
    if (c.refusal == nullptr) {
      EXPECT_EQ(result.exitCode, 0) << result.err;
      EXPECT_EQ(install.LinkSettingsText(), testkit::ReadFileBytes(install.WorkingFile()));
      EXPECT_EQ(fs::status(own).permissions(), fs::perms::owner_all);
    } else {
      // Any non-zero status is accepted here, not only 2, since only the reason and the absent
      // output are pinned down.
      EXPECT_NE(result.exitCode, 0);
      EXPECT_THAT(result.err, HasSubstr("作業フォルダ " + own.string() + " は使えません: "));
      EXPECT_THAT(result.err, HasSubstr(c.refusal));
      EXPECT_FALSE(fs::exists(out));
    }
    EXPECT_EQ(install.InfoStatus(), "1");
    EXPECT_EQ(install.LogonEntries(), 0);
  }
}

// The file is written through a temporary file beside it, whose name must not be longer than
// the file's own: names up to the file system's 255 bytes are written.
TEST(CliTest, OutputNamesAsLongAsTheFileSystemAllowsAreWritten) {
  // Each name is exactly at or under 255 bytes. 251 'a' plus ".xml" is 255. 83 "中" at 3 UTF-8
  // bytes each is 249, plus "ab.xml" is 255. The third name carries spaces and both quote marks.
  const CliInstallation install(CliInstallation::Sample("a_corporation"));
  const fs::path folder = install.Root() / "long names";
  fs::create_directory(folder);
  std::string japanese;
  for (int i = 0; i < 83; ++i) japanese += "中";
  const std::string names[] = {std::string(251, 'a') + ".xml", japanese + "ab.xml",
                               "売上 'a' \"b\".xml"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // Guards the test's own arithmetic. A name over 255 bytes would test the file system's limit,
    // not the program.
    ASSERT_LE(name.size(), 255u);
    const fs::path out = folder / name;
    const CliResult result = install.Generate(install.GenerateArgs(out));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // xmllint's exit status 0 shows that the written file is well-formed XML, not a truncated one.
    EXPECT_EQ(testkit::RunCommand("xmllint --noout " + testkit::ShellQuoted(out.string()) + " 2>&1").exitCode, 0);
  }
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder)) left.push_back(entry.path().filename());
  // Three entries, one per name, prove that no temporary sibling survived any of the runs.
  EXPECT_EQ(left.size(), 3u) << "no temporary file is left";
}

// The same installation is run once embedded and once through a server on the loopback host. The
// two output files must be identical byte for byte.
TEST(CliTest, LoopbackServerWritesTheSameBytesAsEmbedded) {
  auto description = CliInstallation::Sample("a_corporation");
  const std::string host = db::fb::testing::LoopbackHost();
  const CliInstallation install(description);
  install.UseServer(host);
  const fs::path embedded = install.Root() / "documents" / "embedded.xml";
  const fs::path server = install.Root() / "documents" / "server.xml";
  ASSERT_EQ(install.Generate(install.GenerateArgs(embedded)).exitCode, 0);
  auto args = install.GenerateArgs(server);
  args.push_back("--server");
  const CliResult result = install.Generate(args);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(testkit::ReadFileBytes(server), testkit::ReadFileBytes(embedded));
}

// DataFolder(12) and InfoStatus(12) address the same data set of the short-year sample. Both
// months are expected to lie outside the months that hold data, and each run must be refused
// before any output appears.
TEST(CliTest, MonthsWithoutACellAreRefusedBeforeAnythingIsWritten) {
  // The short year's data start in its fifth month; it has eight months.
  const CliInstallation install(CliInstallation::Sample("d_short_year"));
  const fs::path out = install.Root() / "documents" / "out.xml";
  for (const char* month : {"4", "9"}) {
    SCOPED_TRACE(month);
    std::vector<std::string> args = {"--data", install.DataFolder(12).string(), "--out",
                                     out.string(), "--operator", "9999", "--to-month", month};
    // This sample's operator 9999 is given the password "admin", unlike the operator 9999 runs of
    // the a_corporation sample, which give an empty password.
    const CliResult result = install.Generate(args, "admin");
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_THAT(result.err, HasSubstr("計算対象期間として選択できない月です"));
    EXPECT_FALSE(fs::exists(out));
  }
  EXPECT_EQ(install.InfoStatus(12), "1");
  EXPECT_EQ(install.LogonEntries(), 0);
}


// Each output target is either a file the program does not own, a place inside the installation,
// or a file that is not an intermediate file. Each must be refused, named, and left unchanged.
TEST(CliTest, OutputsThatAreNotIntermediateFilesAreRefusedAndLeftAsTheyWere) {
  const CliInstallation install(CliInstallation::Sample("a_corporation"));
  const fs::path documents = install.Root() / "documents";
  testkit::WriteFileBytes(documents / "notes.txt", "memo\n");
  testkit::WriteFileBytes(documents / "other.xml", "<?xml version=\"1.0\"?>\n<OTHER></OTHER>\n");
  // report.xml is a symbolic link to the company's database, so a write that followed the link
  // would land in the books themselves.
  fs::create_symlink(install.DataFolder() / "ldacc.fdb", documents / "report.xml");
  // A FIFO with no reader. Opening it for writing would block, so the refusal must come from
  // checking its type first.
  ASSERT_EQ(::mkfifo((documents / "fifo.xml").c_str(), 0600), 0);
  const char* kForeign = "データベースや設定ファイルは中間ファイルとして指定できません";
  const char* kInstallation = "会計データやシステムのフォルダには中間ファイルを作成できません";
  const char* kNotIntermediate = "中間ファイルではないため、上書きできません";
  const struct Case {
    const char* name;
    fs::path out;
    const char* message;
  } cases[] = {
      {"the company's database", install.DataFolder() / "ldacc.fdb", kForeign},
      {"the system database", install.SystemDataDir() / "ldaccdef.fdb", kForeign},
      {"the data set's information file", install.DataFolder() / "ldacc.ini", kForeign},
      {"the working file", install.WorkingFile(), kForeign},
      {"a new settings file anywhere", documents / "out.ini", kForeign},
      {"a link to the company's database", documents / "report.xml", kForeign},
      {"a new file in the data set's folder", install.DataFolder() / "out.xml", kInstallation},
      {"a new file in the log folder", install.Layout().logDir / "out.xml", kInstallation},
      {"a new file in the working folder", install.WorkingFile().parent_path() / "out.xml",
       kInstallation},
      {"a FIFO", documents / "fifo.xml", "通常のファイルではありません"},
      {"a text file", documents / "notes.txt", kNotIntermediate},
      {"XML of another kind", documents / "other.xml", kNotIntermediate},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // is_regular_file follows links, so for report.xml the database behind the link counts as
    // regular and its bytes are compared before and after.
    const bool regular = fs::is_regular_file(c.out);
    const std::string before = regular ? testkit::ReadFileBytes(c.out) : "";
    const CliResult result = install.Generate(install.GenerateArgs(c.out));
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_THAT(result.err, HasSubstr(c.message));
    EXPECT_THAT(result.err, HasSubstr(c.out.filename().string())) << "names the file";
    if (regular) {
      EXPECT_EQ(testkit::ReadFileBytes(c.out), before);
    } else {
      // For targets that did not exist, symlink_status makes sure no regular file appeared. For
      // the FIFO, it makes sure the FIFO was not replaced by one.
      EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(c.out)));
    }
  }
  // The FIFO is still a FIFO after its case, so it was neither removed nor replaced.
  EXPECT_TRUE(fs::is_fifo(documents / "fifo.xml"));
  EXPECT_EQ(install.InfoStatus(), "1");
  EXPECT_EQ(install.LogonEntries(), 0);
}

// An installation reached through a symbolic link (a relocated or mounted data area): a file
// named by its real path inside the data folder is inside it all the same.
TEST(CliTest, TheInstallationsFoldersAreProtectedWhicheverWayTheyAreReached) {
  // The program is told, through SUIREI_COMMON_APPDATA, to find the installation through a link.
  // The output is named by the real path, so the folder check must compare resolved paths to
  // refuse it.
  const CliInstallation install(CliInstallation::Sample("a_corporation"));
  const fs::path link = install.Root().parent_path() / "linked-appdata";
  fs::create_directory_symlink(install.Layout().commonAppData, link);
  const fs::path inside = install.DataFolder() / "overview.xml";
  auto args = install.GenerateArgs(inside);
  const CliResult result =
      install.Generate(args, "", CliCall{{{"SUIREI_COMMON_APPDATA", link.string()}}, {}});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_THAT(result.err, HasSubstr("会計データやシステムのフォルダには中間ファイルを作成できません"));
  EXPECT_FALSE(fs::exists(inside));
}

// A command line the parser refuses: told in Japanese with the option as written, status 2 (no
// parser's own codes such as 106), the way to the usage named.
TEST(CliTest, AMistypedCommandLineIsToldInTheUsersWords) {
  // These runs bypass the installation helpers and call the binary directly. Standard input is
  // /dev/null and standard error is merged into the captured output.
  const struct {
    const char* args;
    const char* told;
  } cases[] = {
      {"", "generate、list、release のいずれかを指定して下さい。"},
      {"frobnicate", "不明なサブコマンドです: frobnicate"},
      {"generate --data x --out y", "--operator を指定して下さい。"},
      {"list --operator 9 --bogus", "使えない引数があります: --bogus"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const auto run = testkit::RunCommand(std::string(SUIREI_BIN_DIR) + "/suirei-rendo-cli " +
                                         c.args + " </dev/null 2>&1");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_THAT(run.output, HasSubstr(c.told));
    // The argument parser's own English wording must never reach the user.
    EXPECT_THAT(run.output, Not(HasSubstr("is required")));
  }
  // zaimudb must also answer an unknown option with status 2.
  const auto zaimudb =
      testkit::RunCommand(std::string(SUIREI_BIN_DIR) + "/zaimudb --bogus 2>&1");
  EXPECT_EQ(zaimudb.exitCode, 2) << zaimudb.output;
}

TEST(CliTest, InputIsTakenAsMeantOrRefusedWithTheReason) {
  const CliInstallation install(CliInstallation::Sample("a_corporation"));
  const fs::path out = install.Root() / "documents" / "out.xml";
  // The data folder is given relative to the root, and the first case starts the run in the root,
  // so the relative path is resolved against that starting folder.
  const fs::path relativeData = install.DataFolder().lexically_relative(install.Root());
  const fs::path missingStore = install.Root() / "no-registry.ini";
  // Password files as editors and mistakes leave them.
  const fs::path bomPassword = install.Root() / "bom.txt";
  // A UTF-8 byte order mark before the password and a CRLF line ending after it. The case expects
  // operator 10 to log on with this file, so both must be stripped.
  testkit::WriteFileBytes(bomPassword, "\xEF\xBB\xBFkeiri\r\n");
  const fs::path badPassword = install.Root() / "bad.txt";
  testkit::WriteFileBytes(badPassword, "\xFF\xFEsecret\n");
  const fs::path fifoPassword = install.Root() / "fifo";
  // Nothing ever writes to this FIFO, so opening it for reading would hang. The case requires
  // refusing it by its type without waiting.
  ASSERT_EQ(::mkfifo(fifoPassword.c_str(), 0600), 0);
  struct Case {
    const char* name;
    // Each option and its value replace that option in the usual arguments, or are appended if it
    // is absent.
    std::vector<std::string> options;  // replace or follow the usual ones
    CliCall call;
    int exitCode;
    std::string message;
  } cases[] = {
      {"a data folder relative to the working folder",
       {"--data", relativeData.string()},
       {{}, install.Root()},
       0,
       "中間ファイルが作成されました。"},
      {"a password file that is a folder",
       {"--password-file", install.Root().string()},
       {},
       2,
       "パスワードファイルを読み込めません: " + install.Root().string()},
      {"a password file with a byte order mark (operator 10)",
       {"--operator", "10", "--password-file", bomPassword.string()},
       {},
       0,
       "中間ファイルが作成されました。"},
      {"a password file that is missing",
       {"--password-file", (install.Root() / "none.txt").string()},
       {},
       2,
       "none.txt（ファイルまたはフォルダがありません）"},
      {"a password file that is a FIFO nobody writes (never waited for)",
       {"--password-file", fifoPassword.string()},
       {},
       2,
       "fifo（通常のファイルではありません）"},
      {"a password file that never ends", {"--password-file", "/dev/zero"}, {}, 2,
       "/dev/zero（通常のファイルではありません）"},
      {"a password that is not UTF-8 (not shown)",
       {"--password-file", badPassword.string()},
       {},
       2,
       "パスワードに使えない文字またはバイトが含まれています（パスワードは表示しません）。"},
      {"no registry store of the product",
       {},
       {{{"SUIREI_REGISTRY", missingStore.string()}}, {}},
       2,
       "レジストリ情報が見つかりませんでした。\n参照先: " + missingStore.string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(out);
    std::vector<std::string> args = install.GenerateArgs(out);
    // The loop steps two at a time, and the bound `i + 1 < size` ignores an option left without a
    // value. For {"--operator", "10", ...}, the default "--operator" and the value after it are
    // erased, then "--operator 10" is appended.
    for (std::size_t i = 0; i + 1 < c.options.size(); i += 2) {
      const auto given = std::find(args.begin(), args.end(), c.options[i]);
      if (given != args.end()) args.erase(given, given + 2);
      args.insert(args.end(), {c.options[i], c.options[i + 1]});
    }
    const CliResult result = install.Generate(args, "", c.call);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
    EXPECT_THAT(result.err, HasSubstr(c.message));
    // "secret" is the text inside the non-UTF-8 password file. No case may echo a password into an
    // error.
    EXPECT_THAT(result.err, Not(HasSubstr("secret"))) << "a password is never shown";
    // The output file exists exactly in the cases expected to succeed.
    EXPECT_EQ(fs::exists(out), c.exitCode == 0);
  }
  EXPECT_EQ(install.InfoStatus(), "1");
  EXPECT_EQ(install.LogonEntries(), 0);
}

// When the file is written but the settings cannot be stored, the run must end with status 3. That
// is distinct from 2 for refusals and from 4 for a data set left held.
TEST(CliTest, FileWrittenButSettingsNotStoredHasItsOwnStatus) {
  const CliInstallation install(CliInstallation::Sample("a_corporation"));
  const fs::path out = install.Root() / "documents" / "翠嶺's 出力.xml";
  ASSERT_EQ(install.Generate(install.GenerateArgs(out)).exitCode, 0);
  const std::string stored = install.LinkSettingsText();
  // Storing the link settings is the last step; here it fails as with a lost server.
  install.ExecuteOnUserDatabase("CREATE EXCEPTION E_STORE_LOST 'connection lost'");
  install.ExecuteOnUserDatabase(
      "CREATE TRIGGER T_STORE_LOST FOR SISETUMST BEFORE UPDATE AS BEGIN EXCEPTION E_STORE_LOST; END");
  fs::remove(out);
  const CliResult result = install.Generate(install.GenerateArgs(out));
  EXPECT_EQ(result.exitCode, 3);
  EXPECT_THAT(result.err, HasSubstr("中間ファイルが作成されました。"));
  EXPECT_THAT(result.err, HasSubstr("連動設定を会計データに保存できませんでした"));
  // Runs xmllint with standard error not redirected. Only the exit status is used.
  EXPECT_EQ(testkit::RunCommand("xmllint --noout " + testkit::ShellQuoted(out.string())).exitCode,
            0)
      << "the file is complete";
  // The failed store leaves the settings from the first run untouched.
  EXPECT_EQ(install.LinkSettingsText(), stored);
  EXPECT_EQ(install.InfoStatus(), "1");
  EXPECT_EQ(install.LogonEntries(), 0);
}

// What the program prints on its terminal until `expected` appears or the terminal closes.
std::string ReadTerminalUntil(int terminal, const std::string& expected) {
  // Text is kept across reads and searched as a whole, so an expected string split between two
  // reads is still found.
  std::string seen;
  char buffer[256];
  while (seen.find(expected) == std::string::npos) {
    // Returns on end of file or an error. Reading a pseudo-terminal's master side fails once the
    // child has closed its side, which ends the loop when the program exits.
    const ssize_t n = ::read(terminal, buffer, sizeof buffer);
    if (n <= 0) break;
    seen.append(buffer, static_cast<std::size_t>(n));
  }
  return seen;
}

// Starts a run whose standard streams are a new terminal, without a password in the
// environment; `terminal` is the other side of it.
pid_t StartOnTerminal(const CliInstallation& install, const fs::path& out, int& terminal) {
  // No password option is given, and the environment variable is removed in the child, so operator
  // 10's password can only be asked on the terminal.
  const std::vector<std::string> args = {std::string(SUIREI_BIN_DIR) + "/suirei-rendo-cli",
                                         "generate", "--data", install.DataFolder().string(),
                                         "--out", out.string(), "--operator", "10"};
  // forkpty makes the new terminal's other side the child's standard streams and controlling
  // terminal, and hands the master side back in `terminal`. It returns -1 on failure, which the
  // tests check for.
  const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
  if (child == 0) {
    ::unsetenv("SUIREI_RENDO_PASSWORD");
    for (const auto& [name, folder] : install.Layout().Environment())
      ::setenv(name.c_str(), folder.c_str(), 1);
    std::vector<char*> argv;
    // The pointers point into `args`, which outlives execv. The null entry ends the list as execv
    // requires.
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  // Only the parent reaches this return. The child either becomes the program or exits with status
  // 127 when execv fails, so it never runs on into the test.
  return child;
}

TEST(CliTest, PasswordIsAskedOnTheTerminalWithoutEcho) {
  const CliInstallation install(CliInstallation::Sample("a_corporation"));
  const fs::path out = install.Root() / "documents" / "out.xml";
  int terminal = -1;
  const pid_t child = StartOnTerminal(install, out, terminal);
  ASSERT_GE(child, 0);
  // Waits for the prompt before typing, so the password is not sent before the program has turned
  // echo off.
  EXPECT_THAT(ReadTerminalUntil(terminal, "パスワード: "), HasSubstr("パスワード: "));
  // "keiri\n" is six bytes: the password and the Enter that ends the line.
  ASSERT_EQ(::write(terminal, "keiri\n", 6), 6);
  // No run prints this byte, so the call reads everything until the program closes its side of the
  // terminal.
  const std::string rest = ReadTerminalUntil(terminal, "\x01");
  ::close(terminal);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << rest;
  // If echo had stayed on, the terminal would have sent the typed password back among its output.
  EXPECT_THAT(rest, ::testing::Not(HasSubstr("keiri"))) << "no echo";
  EXPECT_TRUE(fs::exists(out));
  EXPECT_EQ(install.LogonEntries(), 0);
}

TEST(CliTest, CtrlCAtThePasswordQuestionEndsTheRunAndEchoesAgain) {
  const CliInstallation install(CliInstallation::Sample("a_corporation"));
  const fs::path out = install.Root() / "documents" / "out.xml";
  int terminal = -1;
  const pid_t child = StartOnTerminal(install, out, terminal);
  ASSERT_GE(child, 0);
  EXPECT_THAT(ReadTerminalUntil(terminal, "パスワード: "), HasSubstr("パスワード: "));
  ASSERT_EQ(::write(terminal, "\x03", 1), 1);  // the terminal's interrupt character
  int status = 0;
  // Polls every 100 ms for at most 200 tries, which gives the run about 20 seconds to end after
  // the interrupt.
  for (int tries = 0; tries < 200 && ::waitpid(child, &status, WNOHANG) == 0; ++tries)
    ::usleep(100'000);
  // The settings are read through the master side before it is closed. They show whether the
  // program put echo back before exiting.
  termios settings{};
  ::tcgetattr(terminal, &settings);
  // A child still running after the polling is killed and reaped, so it cannot outlive the test,
  // and the test fails.
  if (::waitpid(child, nullptr, WNOHANG) == 0) {
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ADD_FAILURE() << "the question did not end";
  }
  ::close(terminal);
  // 130 is 128 plus SIGINT's number 2, the usual status for a run ended by Ctrl-C.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 130) << "status " << status;
  EXPECT_NE(settings.c_lflag & ECHO, 0u) << "the terminal echoes again";
  EXPECT_FALSE(fs::exists(out));
  EXPECT_EQ(install.LogonEntries(), 0);
}

}  // namespace
}  // namespace suirei::testing
