// suirei-rendo-cli as a user runs it: a separate process on an installation built by zaimudb.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "cli_installation.h"
#include "db/fb/attachment.h"
#include "db/fb/transaction.h"
#include "fb/fb_server.h"
#include "text/ini_file.h"

namespace suirei::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

std::vector<std::string> Args(const CliInstallation& install, const fs::path& out,
                              const std::string& op = "9999") {
  return {"--data", install.DataFolder().string(), "--out", out.string(), "--operator", op};
}

std::string ShellQuoted(const fs::path& path) {
  std::string quoted = "'";
  for (char c : path.string()) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Overwrites 16 KiB inside the file, about a third of the way in.
void Damage(const fs::path& file) {
  std::fstream io(file, std::ios::in | std::ios::out | std::ios::binary);
  io.seekp(static_cast<std::streamoff>(fs::file_size(file) / 3 / 4096 * 4096));
  const std::string garbage(16384, '\x5A');
  io.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
}

void ExecuteOnUserDatabase(const CliInstallation& install, const std::string& sql) {
  db::fb::Attachment user;
  user.Connect((install.DataFolder() / "ldacc.fdb").string(), {"LEDORA", "qandix", "SJIS_0208"});
  db::fb::Transaction tr(user);
  tr.Start();
  user.ExecuteImmediate(tr, sql);
  tr.Commit();
}

TEST(CliTest, RefusalsTellWhyWriteNothingAndLeaveNothingHeld) {
  struct Case {
    const char* name;
    std::string operatorCode, password;
    const char* dataVersion;
    bool missingFolder, damaged;
    const char* message;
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
    auto description = CliInstallation::Sample("a_corporation");
    description["data_sets"][0]["data_version"] = c.dataVersion;
    const CliInstallation install(description);
    if (c.damaged) Damage(install.DataFolder() / "ldacc.fdb");
    const fs::path out = install.Root() / (c.missingOutFolder ? "nowhere" : "documents") / "out.xml";
    auto args = Args(install, out, c.operatorCode);
    if (c.missingFolder) args[1] = (install.SystemDataDir() / "0009").string();

    const CliResult result = install.Generate(args, c.password);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_THAT(result.err, HasSubstr(c.message));
    EXPECT_FALSE(fs::exists(out));
    EXPECT_EQ(install.InfoStatus(), "1") << "the data set is released";
    EXPECT_EQ(install.LogonEntries(), 0) << "the logon entry is removed";
  }
}

TEST(CliTest, LinkSettingsGoBackByteForByteAlsoAfterAnExportError) {
  const CliInstallation install(CliInstallation::Sample("a_corporation"));
  const fs::path out = install.Root() / "documents" / "out.xml";
  const CliResult written = install.Generate(Args(install, out));
  ASSERT_EQ(written.exitCode, 0) << written.err;
  EXPECT_THAT(written.out, HasSubstr("【計算条件】"));
  EXPECT_THAT(written.err, HasSubstr("中間ファイルが作成されました。"));
  const std::string stored = install.LinkSettingsText();
  EXPECT_THAT(stored, HasSubstr("SYURUI=1"));
  EXPECT_EQ(stored, testkit::ReadFileBytes(install.WorkingFile()));
  EXPECT_EQ(install.InfoStatus(), "1");
  EXPECT_EQ(install.LogonEntries(), 0);

  // The trial balance fails inside the database: the computation's error, no new file, the
  // earlier file untouched, and the link settings still stored.
  const std::string earlier = testkit::ReadFileBytes(out);
  ExecuteOnUserDatabase(install,
                        "ALTER PROCEDURE SP_CORE_FILL (C INTEGER, KIND INTEGER, TAX INTEGER, "
                        "P_SCODE VARCHAR(6) CHARACTER SET ASCII, P_SGROUP VARCHAR(6) CHARACTER SET "
                        "ASCII, P_BCODE VARCHAR(6) CHARACTER SET ASCII, JIGYOU INTEGER, GRP INTEGER) "
                        "AS DECLARE X INTEGER; BEGIN X = 1 / 0; END");
  testkit::WriteFileBytes(install.WorkingFile(), "");
  const CliResult failed = install.Generate(Args(install, out));
  EXPECT_EQ(failed.exitCode, 2);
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
  const CliInstallation install(CliInstallation::Sample("a_corporation"));
  const fs::path temp = install.Layout().workTemp;
  const fs::path victim = install.Root() / "victim.txt";
  const fs::path own = install.WorkingFile().parent_path();
  struct Case {
    const char* name;
    std::function<void()> lay;
    const char* refusal;  // nullptr: the file is written
  } cases[] = {
      {"a link to a victim under the old shared name",
       [&] { fs::create_symlink(victim, temp / "SrRendo.ini"); }, nullptr},
      {"a leftover that cannot be written under the old shared name",
       [&] { fs::create_directory(temp / "SrRendo.ini"); }, nullptr},
      {"a link in place of the user's folder",
       [&] {
         fs::create_directory(temp / "trap");
         fs::permissions(temp / "trap", fs::perms::owner_all);
         fs::create_symlink(victim, temp / "trap" / "SrRendo.ini");
         fs::create_directory_symlink(temp / "trap", own);
       },
       "シンボリックリンクです"},
      {"the user's folder open to everyone",
       [&] {
         fs::create_directory(own);
         fs::permissions(own, fs::perms::all);
         fs::create_symlink(victim, own / "SrRendo.ini");
       },
       "他のユーザーも使えるモードです (0777)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& entry : fs::directory_iterator(temp)) fs::remove_all(entry.path());
    testkit::WriteFileBytes(victim, "precious");
    c.lay();
    const fs::path out = install.Root() / "documents" / "out.xml";
    fs::remove(out);
    const CliResult result = install.Generate(Args(install, out));
    EXPECT_EQ(testkit::ReadFileBytes(victim), "precious");
    if (c.refusal == nullptr) {
      EXPECT_EQ(result.exitCode, 0) << result.err;
      EXPECT_EQ(install.LinkSettingsText(), testkit::ReadFileBytes(install.WorkingFile()));
      EXPECT_EQ(fs::status(own).permissions(), fs::perms::owner_all);
    } else {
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
  const CliInstallation install(CliInstallation::Sample("a_corporation"));
  const fs::path folder = install.Root() / "long names";
  fs::create_directory(folder);
  std::string japanese;
  for (int i = 0; i < 83; ++i) japanese += "中";
  const std::string names[] = {std::string(251, 'a') + ".xml", japanese + "ab.xml",
                               "売上 'a' \"b\".xml"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ASSERT_LE(name.size(), 255u);
    const fs::path out = folder / name;
    const CliResult result = install.Generate(Args(install, out));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(testkit::RunCommand("xmllint --noout " + ShellQuoted(out) + " 2>&1").exitCode, 0);
  }
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder)) left.push_back(entry.path().filename());
  EXPECT_EQ(left.size(), 3u) << "no temporary file is left";
}

TEST(CliTest, LoopbackServerWritesTheSameBytesAsEmbedded) {
  auto description = CliInstallation::Sample("a_corporation");
  const std::string host = db::fb::testing::LoopbackHost();
  const CliInstallation install(description);
  // The SERVER section names the loopback server and the system data folder as it sees it.
  {
    text::IniFile ini(install.Layout().connectionIni);
    ini.WriteString("SERVER", "HOSTNAME", host);
    ini.WriteString("SERVER", "SYSDIR", install.SystemDataDir().string());
    ini.UpdateFile();
  }
  const fs::path embedded = install.Root() / "documents" / "embedded.xml";
  const fs::path server = install.Root() / "documents" / "server.xml";
  ASSERT_EQ(install.Generate(Args(install, embedded)).exitCode, 0);
  auto args = Args(install, server);
  args.push_back("--server");
  const CliResult result = install.Generate(args);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(testkit::ReadFileBytes(server), testkit::ReadFileBytes(embedded));
}

TEST(CliTest, MonthsWithoutACellAreRefusedBeforeAnythingIsWritten) {
  // The short year's data start in its fifth month; it has eight months.
  const CliInstallation install(CliInstallation::Sample("d_short_year"));
  const fs::path out = install.Root() / "documents" / "out.xml";
  for (const char* month : {"4", "9"}) {
    SCOPED_TRACE(month);
    std::vector<std::string> args = {"--data", install.DataFolder(12).string(), "--out",
                                     out.string(), "--operator", "9999", "--to-month", month};
    const CliResult result = install.Generate(args, "admin");
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_THAT(result.err, HasSubstr("計算対象期間として選択できない月です"));
    EXPECT_FALSE(fs::exists(out));
  }
  EXPECT_EQ(install.InfoStatus(12), "1");
  EXPECT_EQ(install.LogonEntries(), 0);
}

}  // namespace
}  // namespace suirei::testing
