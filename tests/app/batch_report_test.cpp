// The report file of a batch: written only where the rule for the intermediate file would
// write, and over nothing but a report of this program.
#include "app/cli/batch_report.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/testkit.h"

namespace suirei::app {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

TEST(BatchReportTest, OnlyANewFileOrAnEarlierReportIsWritten) {
  const testkit::ScratchDir scratch;
  const fs::path dir = scratch.path();
  const fs::path installation = dir / "install";
  fs::create_directories(installation);
  TBatchRow row;
  row.noText = "1";
  row.outcome = TBatchOutcome::Written;
  // Files written by WriteBatchReport itself may be overwritten later, including an empty report.
  // Its upper-case .JSON name shows that the extension check ignores case.
  WriteBatchReport(dir / "earlier.csv", {row});
  WriteBatchReport(dir / "earlier.json", {row});
  WriteBatchReport(dir / "EMPTY.JSON", {});
  // These files have the right extensions but other contents: a CSV with other columns, a JSON
  // object, and a JSON array whose rows hold only "no".
  testkit::WriteFileBytes(dir / "accounts.csv", "科目,金額\r\n売上,100\r\n");
  testkit::WriteFileBytes(dir / "config.json", "{\"no\": 1, \"outcome\": \"x\"}");
  testkit::WriteFileBytes(dir / "rows.json", "[{\"no\": 1}]");
  const struct Case {
    const char* name;
    fs::path file;
    const char* refusal;  // "": written
  } cases[] = {
      {"a new CSV", dir / "new.csv", ""},
      {"a new JSON", dir / "new.json", ""},
      {"an earlier CSV report", dir / "earlier.csv", ""},
      {"an earlier JSON report", dir / "earlier.json", ""},
      {"an earlier empty report", dir / "EMPTY.JSON", ""},
      {"another extension", dir / "new.txt", "拡張子は .csv か .json"},
      {"no extension", dir / "report", "拡張子は .csv か .json"},
      {"someone's CSV", dir / "accounts.csv", "処理結果ファイルではないため、上書きできません"},
      {"a JSON object", dir / "config.json", "処理結果ファイルではないため、上書きできません"},
      {"a JSON array of other rows", dir / "rows.json", "処理結果ファイルではないため"},
      {"a folder that is not there", dir / "nowhere" / "r.csv", "処理結果ファイルのフォルダがありません"},
      {"inside the installation", installation / "r.csv", "会計データやシステムのフォルダ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty string accepts the file, and anything else is the refusal message. The list names
    // folders a report may not be written into.
    const std::string refusal = RefuseReportFile(c.file, {installation});
    if (*c.refusal == '\0') {
      EXPECT_EQ(refusal, "");
      continue;
    }
    EXPECT_THAT(refusal, HasSubstr(c.refusal));
    EXPECT_THAT(refusal, HasSubstr(c.file.parent_path().string())) << "names the place";
  }
  // A directory named like a CSV passes the extension check and is then refused as not a regular
  // file.
  fs::create_directory(dir / "folder.csv");
  EXPECT_THAT(RefuseReportFile(dir / "folder.csv", {}), HasSubstr("通常のファイルではありません"));
}

}  // namespace
}  // namespace suirei::app
