// `suirei-rendo-cli list` and `generate --rec` as an office runs them: the data list as the data
// selection shows it to this program, and a data set picked by its number.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli_installation.h"
#include "text/columns.h"

namespace suirei::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Sample (a) with list rows beside its data set: one hidden for its data type, one for its
// version, a damaged one, one kept on the shared server, a consolidated parent with two members,
// a data set of data type 3 and a free row.
nlohmann::json OfficeList() {
  nlohmann::json description = CliInstallation::Sample("a_corporation");
  description["list_rows"] = nlohmann::json::parse(R"({
    "DATALIST": {
      "columns": ["REC", "ENTTEXT", "SHOUGOU", "NENDO", "KISHU", "KIMATU", "PASNAME", "NETDRIVE",
                  "KYOYULOCK", "DATATYPE", "VER_MAJOR", "VER_MINOR1", "VER_MINOR2", "DATACODE",
                  "GASSAN", "DATA_STATUS"],
      "rows": [
        [3, "個人事業", "青葉太郎", 5, "2024-01-01", "2024-12-31", "{SYSDIR}/0003", 0, 0, 2, 8, 0, 0, "K003", 0, 0],
        [4, "旧版データ", "旧版商事", 20, "2019-04-01", "2020-03-31", "{SYSDIR}/0004", 0, 0, 1, 7, 0, 4, "K004", 0, 0],
        [5, "壊れた会社", "壊れた会社", 9, "2024-04-01", "2025-03-31", "{SYSDIR}/0005", 0, 0, 1, 8, 0, 0, "K005", 0, 1],
        [6, "共有の会社", "共有の会社", 3, "2024-04-01", "2025-03-31", "/mnt/share/sv0001", 1, 0, 1, 8, 0, 0, "K006", 0, 0],
        [8, "合算グループ", "合算グループ", 7, "2024-04-01", "2025-03-31", "{SYSDIR}/0008", 0, 0, 1, 8, 0, 0, "K008", 1, 0],
        [9, "公益法人", "公益法人翠嶺", 2, "2024-04-01", "2025-03-31", "{SYSDIR}/0009", 0, 0, 3, 8, 1, 0, "K009", 0, 0],
        [10, "", "", 0, null, null, "{SYSDIR}/0010", 0, 0, 0, 0, 0, 0, "", 0, 0]
      ]
    },
    "CHILD_DATALIST": {
      "columns": ["REC", "ROWNO", "ENTTEXT", "SHOUGOU", "PASNAME", "DATATYPE", "VER_MAJOR"],
      "rows": [[8, 1, "本店", "合算グループ", "{SYSDIR}/0008/0001", 1, 8],
               [8, 2, "支店", "合算グループ", "{SYSDIR}/0008/0002", 1, 8]]
    }
  })");
  return description;
}

// The display column at which `needle` starts in `line`.
std::size_t ColumnOf(const std::string& line, const std::string& needle) {
  return text::DisplayWidth(line.substr(0, line.find(needle)));
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(text.substr(at, end - at));
  return lines;
}

// Names anyone may have typed into the list: control characters are shown, not acted on; bytes
// that are no Shift_JIS show as "〓" in their row alone, and every other row is listed and can
// be generated.
TEST(CliListTest, ANameThatIsNoTextSpoilsNeitherTheTerminalNorTheOtherRows) {
  const CliInstallation install(OfficeList());
  install.ExecuteOnSystemDatabase(
      "UPDATE DATALIST SET ENTTEXT = CAST(x'1B5B33316D41FF42070A43' AS VARCHAR(40) CHARACTER SET "
      "OCTETS) WHERE REC = 9");
  const CliResult list = install.List({"--operator", "9999"});
  ASSERT_EQ(list.exitCode, 0) << list.err;
  EXPECT_THAT(list.out, HasSubstr("^[[31mA〓B^G^JC"));
  EXPECT_EQ(list.out.find('\x1b'), std::string::npos) << "no escape reaches the terminal";
  EXPECT_EQ(Lines(list.out).size(), 8u) << "one line a row, as without the name";
  const CliResult json = install.List({"--operator", "9999", "--json"});
  ASSERT_EQ(json.exitCode, 0) << json.err;
  EXPECT_THAT(json.out, HasSubstr("\\u001b[31mA〓B\\u0007\\nC"));
  const fs::path out = install.Root() / "documents" / "out.xml";
  const CliResult one = install.Generate({"--rec", "1", "--out", out.string(), "--operator", "9999"});
  EXPECT_EQ(one.exitCode, 0) << one.err;
}

TEST(CliListTest, RowsAreThoseTheSelectionShowsThisProgramInListOrder) {
  const CliInstallation install(OfficeList());
  const CliResult result = install.List({"--operator", "9999", "--json"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  struct Row {
    int rec, rowno;
    std::string name;
    bool damaged, heldOnServer;
    bool operator==(const Row&) const = default;
  };
  std::vector<Row> rows;
  for (const auto& row : nlohmann::json::parse(result.out))
    rows.push_back({row["rec"], row["rowno"], row["displayName"], row["damaged"],
                    row["heldOnServer"]});
  // Data type 2, major version 7 and the free row are not for this program; members follow
  // their parent.
  const std::vector<Row> expected = {{1, 0, "翠嶺工業（令和６年度）", false, false},
                                     {5, 0, "壊れた会社", true, false},
                                     {6, 0, "共有の会社", false, true},
                                     {8, 0, "合算グループ", false, false},
                                     {8, 1, "01 本店", false, false},
                                     {8, 2, "02 支店", false, false},
                                     {9, 0, "公益法人", false, false}};
  EXPECT_EQ(rows, expected);
}

TEST(CliListTest, PlainTextLinesUpWithFullWidthNames) {
  const CliInstallation install(OfficeList());
  const CliResult result = install.List({"--operator", "9999"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::vector<std::string> lines = Lines(result.out);
  ASSERT_EQ(lines.size(), 8u) << result.out;
  const std::size_t version = ColumnOf(lines[0], "バージョン");
  for (std::size_t i = 1; i < lines.size(); ++i)
    EXPECT_EQ(ColumnOf(lines[i], "  8.") + 2, version) << lines[i];
  EXPECT_THAT(lines[5], HasSubstr("  01 本店")) << "members indented under their parent";
  EXPECT_THAT(lines[2], ::testing::EndsWith("破損"));
  EXPECT_THAT(lines[3], ::testing::EndsWith("共有"));
}

TEST(CliListTest, GenerateByNumberPicksTheRowAsADoubleClickWould) {
  const CliInstallation install(OfficeList());
  const fs::path byFolder = install.Root() / "documents" / "by-folder.xml";
  const fs::path byNumber = install.Root() / "documents" / "by-number.xml";
  ASSERT_EQ(install.Generate(install.GenerateArgs(byFolder)).exitCode, 0);
  const CliResult written =
      install.Generate({"--rec", "1", "--out", byNumber.string(), "--operator", "9999"});
  ASSERT_EQ(written.exitCode, 0) << written.err;
  EXPECT_EQ(testkit::ReadFileBytes(byNumber), testkit::ReadFileBytes(byFolder));

  const struct Case {
    const char* rec;
    const char* message;
  } refusals[] = {
      {"5", "このデータは、破損のため処理が行えません。"},
      {"6", "このデータは、共有サーバーに保管されています。"},
      {"3", "データリストに番号 3 のデータがありません"},
  };
  for (const Case& c : refusals) {
    SCOPED_TRACE(c.rec);
    const fs::path out = install.Root() / "documents" / "refused.xml";
    const CliResult result =
        install.Generate({"--rec", c.rec, "--out", out.string(), "--operator", "9999"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_THAT(result.err, HasSubstr(c.message));
    EXPECT_FALSE(fs::exists(out));
  }
  EXPECT_EQ(install.LogonEntries(), 0);
}

}  // namespace
}  // namespace suirei::testing
