// File names that are not plain ASCII, as users name their folders: Japanese characters (some of
// whose Shift_JIS bytes are "\" or "[" ), quotes, characters outside JIS X 0208, and the "#" that
// the engine reads as the start of an escaped code point. Each must reach the engine as the file
// the file system holds, for every use the program makes of a name: create, connect, the list of
// attached databases, validation and drop.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "db/fb/attachment.h"
#include "db/fb/fb_error.h"
#include "db/fb/service.h"
#include "fb_fixture.h"

namespace suirei::db::fb::testing {
namespace {

namespace fs = std::filesystem;

class FileNameTest : public FbTest {};

TEST_P(FileNameTest, EveryUseOfANameFindsTheFileTheFileSystemHolds) {
  const char* folders[] = {
      "データ's 翠嶺",  // Japanese and a quote
      "ソ表能",          // trail bytes 0x5C ("\") in Shift_JIS
      "①㈱～",           // outside JIS X 0208: no Shift_JIS form at all
      "番号#20AC#",      // "#20AC" would become the euro sign if read as an escape
      "ä é",             // Latin letters with accents
  };
  for (const char* folder : folders) {
    SCOPED_TRACE(folder);
    fs::create_directories(scratch_ / folder);
    const std::string file = std::string(folder) + "/台帳.fdb";
    Attachment attachment;
    CreateDb(attachment, file, "CREATE TABLE T (ID INTEGER)");
    ASSERT_TRUE(fs::exists(Path(file))) << "created under the name given";
    attachment.Disconnect();
    attachment.Connect(Db(file), Params());

    Service service(Host(), Params());
    EXPECT_THAT(service.AttachedDatabases(), ::testing::Contains(Path(file)));
    attachment.Disconnect();
    EXPECT_THAT(service.ValidateFull(Path(file)), ::testing::IsEmpty());

    attachment.Connect(Db(file), Params());
    attachment.Drop();
    EXPECT_FALSE(fs::exists(Path(file)));
    EXPECT_TRUE(fs::is_empty(scratch_ / folder)) << "nothing created beside it under another name";
    try {
      attachment.Connect(Db(file), Params());
      ADD_FAILURE() << "connected to a dropped file";
    } catch (const FbError& e) {
      EXPECT_EQ(e.StatusCode(), kIscIoError);
      EXPECT_THAT(e.what(), ::testing::HasSubstr(Path(file))) << "the message names the file";
    }
  }
}

SUIREI_FB_MODES(FileNameTest);

}  // namespace
}  // namespace suirei::db::fb::testing
