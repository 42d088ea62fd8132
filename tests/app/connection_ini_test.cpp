/*
 * Checks how start-up reading and db::ConnectionIni use the connection ini, which is written as
 * CP932 with CRLF lines. When the file is missing, or its LOCAL section is empty,
 * ReadConnectionSettings writes a default file from the fixture's sys_ and then goes on in
 * standalone mode. Otherwise it reads the file into sys_. ConnectionIni loads the section chosen
 * by a mode number (0 LOCAL, 1 SERVER), stores the connect mode, and rewrites only the section of
 * the current mode. A file that cannot be parsed throws and is left untouched on disk.
 */
#include "db/settings/connection_ini.h"

#include <gtest/gtest.h>

#include "app/startup/startup_environment.h"
#include "support/testkit.h"
#include "text/cp932.h"
#include "text/ini_file.h"

namespace suirei::app {
namespace {

using testkit::ScratchDir;

class ConnectionIniTest : public ::testing::Test {
 protected:
  // These sys_ values are the source of the defaults: the first test finds LOCAL SYSDIR, USER and
  // PASSWORD copied from them, while HOSTNAME is written empty.
  ConnectionIniTest() {
    sys_.SysDir = "/var/lib/orvane/ledorazaimu/data";
    sys_.DbUser = "LEDORA";
    sys_.DbPassword = "qandix";
    sys_.HostName = "this-pc";
  }
  std::filesystem::path File() const { return dir_ / "ldzaimu.ini"; }
  // Tests pass UTF-8 text, which is turned into CP932 bytes so the file is in the encoding the ini
  // reader expects.
  void Write(const std::string& utf8) { testkit::WriteFileBytes(File(), text::Utf8ToCp932(utf8)); }
  text::IniFile Read() const { return text::IniFile(File()); }

  ScratchDir dir_;
  TSysInfo sys_;
};

// Besides the file, start-up resets sys_: NetMode 0, HostName cleared, GroupId 10000, and SysDir
// kept.
TEST_F(ConnectionIniTest, WithoutAFileStartUpWritesTheDefaultsAndGoesOnStandalone) {
  ReadConnectionSettings(File(), sys_);
  const auto ini = Read();
  EXPECT_EQ(ini.ReadString("APPLICATION", "CONNECT", "?"), "0");
  EXPECT_EQ(ini.ReadString("APPLICATION", "WIDTH", "?"), "1024");
  EXPECT_EQ(ini.ReadString("LOCAL", "HOSTNAME", "?"), "");
  EXPECT_EQ(ini.ReadString("LOCAL", "SYSDIR", "?"), "/var/lib/orvane/ledorazaimu/data");
  EXPECT_EQ(ini.ReadString("LOCAL", "USER", "?"), "LEDORA");
  EXPECT_EQ(ini.ReadString("LOCAL", "PASSWORD", "?"), "qandix");
  EXPECT_EQ(ini.ReadString("LOCAL", "GOGLOBAL", "?"), "NO");
  EXPECT_EQ(ini.ReadString("SERVER", "HOSTNAME", "?"), "");
  EXPECT_EQ(ini.ReadString("SERVER", "SYSDIR", "?"), "");
  EXPECT_EQ(ini.ReadString("SERVER", "USER", "?"), "LEDORA");
  EXPECT_EQ(sys_.NetMode, 0);
  EXPECT_EQ(sys_.HostName, "");
  EXPECT_EQ(sys_.GroupId, 10000);
  EXPECT_EQ(sys_.SysDir, "/var/lib/orvane/ledorazaimu/data");
}

TEST_F(ConnectionIniTest, AnEmptyLocalSectionIsWrittenAgainAndRead) {
  // The LOCAL section holds only a blank line, so it counts as empty and the whole default file is
  // written again. CONNECT goes back to 0 and DATABASE disappears, but the unrelated OWN section
  // survives.
  Write("[APPLICATION]\r\nCONNECT=1\r\n[LOCAL]\r\n  \r\n[DATABASE]\r\nX=1\r\n[OWN]\r\nKEEP=yes\r\n");
  ReadConnectionSettings(File(), sys_);
  const auto ini = Read();
  EXPECT_EQ(ini.ReadString("LOCAL", "USER", "?"), "LEDORA");
  EXPECT_EQ(ini.ReadString("APPLICATION", "CONNECT", "?"), "0");
  EXPECT_FALSE(ini.SectionExists("DATABASE"));  // the default file erases the product's sections
  EXPECT_EQ(ini.ReadString("OWN", "KEEP", "?"), "yes");
}

TEST_F(ConnectionIniTest, StartUpTakesUserInUpperAndPasswordInLowerCaseAndNativeSeparators) {
  // In the C++ literal, SYSDIR is a backslash UNC path, which is expected back with forward
  // slashes.
  Write("[LOCAL]\r\nHOSTNAME=\r\nSYSDIR=\\\\server\\share\\Data\r\nUSER=ledora\r\nPASSWORD=QANDIX\r\n"
        "GOGLOBAL=yes\r\n");
  ReadConnectionSettings(File(), sys_);
  EXPECT_EQ(sys_.DbUser, "LEDORA");
  EXPECT_EQ(sys_.DbPassword, "qandix");
  EXPECT_EQ(sys_.SysDir, "//server/share/Data");
  // The file says yes, yet GoGlobal ends false.
  EXPECT_FALSE(sys_.GoGlobal);  // start-up is standalone: the flags are cleared
}

TEST_F(ConnectionIniTest, LoadConnectionIniReadsTheSectionOfTheModeWithDefaults) {
  Write("[LOCAL]\r\nHOSTNAME=local\r\nUSER=a\r\n[SERVER]\r\nHOSTNAME=dbhost\r\nGOGLOBAL=YES\r\n"
        "SYSDIR=/srv/ledorazaimu/data\r\nPASSWORD=SECRET\r\n");
  const db::ConnectionIni connection(File());
  // The return value is the mode asked for. USER is missing from SERVER, so the stored user stays
  // and is uppercased, and PASSWORD is lowercased.
  EXPECT_EQ(connection.LoadConnectionIni(1, sys_), 1);
  EXPECT_EQ(sys_.HostName, "dbhost");
  EXPECT_TRUE(sys_.GoGlobal);
  EXPECT_EQ(sys_.SysDir, "/srv/ledorazaimu/data");  // the case of a path is kept here
  EXPECT_EQ(sys_.DbUser, "LEDORA");
  EXPECT_EQ(sys_.DbPassword, "secret");
  // LOCAL lacks PASSWORD and SYSDIR. They come back as a fixed password and an empty path, not as
  // the values read from SERVER just before, so nothing carries over from the previous call.
  connection.LoadConnectionIni(0, sys_);
  EXPECT_EQ(sys_.HostName, "local");
  EXPECT_EQ(sys_.DbUser, "A");
  EXPECT_EQ(sys_.DbPassword, "qandix");
  EXPECT_EQ(sys_.SysDir, "");
}

// No file gives 0. Saving 3 leaves the stored 1 in place, and a non-numeric CONNECT reads as 0.
TEST_F(ConnectionIniTest, TheConnectModeIsRememberedBelowThree) {
  const db::ConnectionIni connection(File());
  EXPECT_EQ(connection.LoadConnectMode(), 0);
  connection.SaveConnectMode(1);
  EXPECT_EQ(connection.LoadConnectMode(), 1);
  connection.SaveConnectMode(3);
  EXPECT_EQ(connection.LoadConnectMode(), 1);
  Write("[APPLICATION]\r\nCONNECT=abc\r\n");
  EXPECT_EQ(connection.LoadConnectMode(), 0);
}

TEST_F(ConnectionIniTest, WritingTheCurrentModeTouchesOnlyItsSection) {
  const db::ConnectionIni connection(File());
  // The call with true lays down the whole file, and LOCAL HOSTNAME ends empty although sys_ held
  // a host name then. The later call with false writes only the SERVER section chosen by NetMode
  // 1.
  connection.WriteConnectionIni(true, sys_);
  sys_.NetMode = 1;
  sys_.HostName = "dbhost";
  sys_.SysDir = "/srv/data";
  EXPECT_TRUE(connection.WriteConnectionIni(false, sys_));
  const auto ini = Read();
  EXPECT_EQ(ini.ReadString("SERVER", "HOSTNAME", "?"), "dbhost");
  EXPECT_EQ(ini.ReadString("SERVER", "SYSDIR", "?"), "/srv/data");
  EXPECT_EQ(ini.ReadString("LOCAL", "HOSTNAME", "?"), "");
  EXPECT_EQ(ini.ReadString("LOCAL", "SYSDIR", "?"), "/var/lib/orvane/ledorazaimu/data");
}

TEST_F(ConnectionIniTest, AFileThatCannotBeReadIsNeitherUsedNorRewritten) {
  // These bytes do not parse, so ReadConnectionSettings throws EIniFileError and the file keeps
  // its exact bytes.
  const std::string broken = "[LOCAL]\r\nUSER=\x82\r\n";
  testkit::WriteFileBytes(File(), broken);
  EXPECT_THROW(ReadConnectionSettings(File(), sys_), text::EIniFileError);
  EXPECT_EQ(testkit::ReadFileBytes(File()), broken);
}

}  // namespace
}  // namespace suirei::app
