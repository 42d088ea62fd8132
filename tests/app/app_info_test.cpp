/*
 * Tests ReadAppInfo, which reads an INI file into a TAppInfoRec and returns a status that tells a
 * missing file, an unreadable one and a read one apart. The fixture turns UTF-8 test text into
 * CP932 and writes it into a scratch directory, so each test starts from a file holding exactly
 * the keys it lists. The cases cover OEM choosing between built-in defaults and file values,
 * numbers that cannot be read, and the shipped file matching the defaults.
 */
#include "app/startup/app_info.h"

#include <gtest/gtest.h>

#include "support/testkit.h"
#include "text/cp932.h"

namespace suirei::app {
namespace {

using testkit::ScratchDir;

class AppInfoTest : public ::testing::Test {
 protected:
  // The text is stored in CP932, the encoding the file is read in, and the path is returned so it
  // can be passed straight to ReadAppInfo.
  std::filesystem::path Write(const std::string& utf8) {
    testkit::WriteFileBytes(dir_ / "AppInfo.ini", text::Utf8ToCp932(utf8));
    return dir_ / "AppInfo.ini";
  }
  ScratchDir dir_;
};

TEST_F(AppInfoTest, MissingAndUnreadableFilesAreToldApart) {
  TAppInfoRec record;
  EXPECT_EQ(ReadAppInfo(dir_ / "AppInfo.ini", record), kAppInfoMissing);
  // A file whose bytes do not convert, and a directory under the file's name, both count as
  // unreadable rather than missing.
  testkit::WriteFileBytes(dir_ / "AppInfo.ini", "[Application]\r\nOEM=\x82\x20\r\n");
  EXPECT_EQ(ReadAppInfo(dir_ / "AppInfo.ini", record), kAppInfoUnreadable);
  std::filesystem::remove(dir_ / "AppInfo.ini");
  std::filesystem::create_directory(dir_ / "AppInfo.ini");
  EXPECT_EQ(ReadAppInfo(dir_ / "AppInfo.ini", record), kAppInfoUnreadable);
}

TEST_F(AppInfoTest, WithoutOemOrWithOemDashEveryValueTakesItsDefault) {
  for (const char* application : {"[Application]\r\nRegKey=\\OTHER\r\n",
                                  "[Application]\r\nOEM=-\r\nRegKey=\\OTHER\r\n"}) {
    TAppInfoRec record;
    // AppName is preset so the test shows that the default replaces earlier contents. With OEM
    // missing or '-', the file's [Zaimu] AppName and RegKey are both ignored.
    record.Zaimu.AppName = "stale";
    EXPECT_EQ(ReadAppInfo(Write(std::string(application) + "[Zaimu]\r\nAppName=custom\r\n"), record),
              kAppInfoRead);
    EXPECT_EQ(record.Zaimu.AppName, "ldzaimu") << application;
    EXPECT_EQ(record.Application.RegKey, "\\SOFTWARE\\ORVANE");
    EXPECT_EQ(record.Zaimu.HomeDir, "orvane\\ledorazaimu");
    EXPECT_EQ(record.Zaimu.DataListCnt, 120);
    EXPECT_FALSE(record.IsPartnerEdition());
  }
}

TEST_F(AppInfoTest, AnEditionReadsTheFileWithNumberDefaults) {
  TAppInfoRec record;
  // With OEM set, values come from the file. A value that is not a number reads as 0 for
  // VerMajorDiff and as 120 for DataListCnt, and an unknown section such as [Kyuyo] is kept in
  // OtherSections.
  ASSERT_EQ(ReadAppInfo(Write("[Application]\r\nOEM=Tenmaku\r\nVerMajorDiff=x\r\nVerMinorDiff=2\r\n"
                              "[Zaimu]\r\nAppName=tzaimu\r\nAppTitle=天幕財務\r\nDataListCnt=abc\r\n"
                              "[Kyuyo]\r\nAppTitle=給与\r\n"),
                        record),
            kAppInfoRead);
  EXPECT_TRUE(record.IsPartnerEdition());
  EXPECT_EQ(record.Application.VerMajorDiff, 0);
  EXPECT_EQ(record.Application.VerMinorDiff, 2);
  EXPECT_EQ(record.Zaimu.AppName, "tzaimu");
  EXPECT_EQ(record.Zaimu.AppTitle, "天幕財務");
  EXPECT_EQ(record.Zaimu.DataListCnt, 120);
  EXPECT_EQ(record.Zaimu.HomeDir, "");  // a missing key reads as the empty text
  ASSERT_EQ(record.OtherSections.size(), 1u);
  EXPECT_EQ(record.OtherSections[0].first, "Kyuyo");
}

TEST_F(AppInfoTest, TheShippedFileGivesTheBuiltInValues) {
  TAppInfoRec shipped;
  // SUIREI_BIN_DIR expands to a string literal naming the directory that holds the shipped
  // AppInfo.ini.
  ASSERT_EQ(ReadAppInfo(SUIREI_BIN_DIR "/AppInfo.ini", shipped), kAppInfoRead);
  const TAppInfoRec defaults;
  EXPECT_EQ(shipped.Zaimu.AppName, defaults.Zaimu.AppName);
  EXPECT_EQ(shipped.Zaimu.AppTitle, defaults.Zaimu.AppTitle);
  EXPECT_EQ(shipped.Zaimu.HomeDir, defaults.Zaimu.HomeDir);
}

}  // namespace
}  // namespace suirei::app
