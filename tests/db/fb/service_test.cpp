// Services: who has a database open, and full validation of sound and damaged files.

#include "db/fb/service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ibase.h>

#include <filesystem>
#include <fstream>

#include "db/fb/fb_error.h"
#include "db/fb/statement.h"
#include "db/fb/transaction_scope.h"
#include "fb_fixture.h"

namespace suirei::db::fb::testing {
namespace {

class ServiceTest : public FbTest {
 protected:
  // A database with some rows and an index, so that validation has pages to walk.
  void CreateFilled(const std::string& file) {
    Attachment attachment;
    CreateDb(attachment, file,
             "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40))");
    Transaction transaction(attachment);
    TransactionScope scope(transaction);
    Statement insert(transaction, "INSERT INTO T (ID, NAME) VALUES (:ID, :NAME)");
    for (int id = 1; id <= 500; ++id) {
      insert.Set("ID", id);
      insert.Set("NAME", "勘定科目の名称 " + std::to_string(id));
      insert.Execute();
    }
    scope.Commit();
  }
};

TEST_P(ServiceTest, AttachedDatabasesNameAnOpenDatabase) {
  Attachment open;
  CreateDb(open, "open.fdb");
  Attachment closed;
  CreateDb(closed, "closed.fdb");
  closed.Disconnect();

  Service service(Host(), Params());
  const std::vector<std::string> names = service.AttachedDatabases();
  EXPECT_THAT(names, ::testing::Contains(Path("open.fdb")));
  EXPECT_THAT(names, ::testing::Not(::testing::Contains(Path("closed.fdb"))));

  open.Disconnect();
  EXPECT_THAT(service.AttachedDatabases(), ::testing::Not(::testing::Contains(Path("open.fdb"))));
}

TEST_P(ServiceTest, ValidationOfASoundFileGivesNoLine) {
  CreateFilled("sound.fdb");
  Service service(Host(), Params());
  EXPECT_THAT(service.ValidateFull(Path("sound.fdb")), ::testing::IsEmpty());
}

TEST_P(ServiceTest, ValidationOfADamagedFileDoesNotPassForSound) {
  CreateFilled("damaged.fdb");
  {
    // Data pages of the table lie past the first system pages; overwrite a stretch of them.
    std::fstream file(Path("damaged.fdb"), std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(std::filesystem::file_size(Path("damaged.fdb")) * 3 / 4));
    const std::string garbage(3 * 4096, '\x5A');
    file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
  }
  Service service(Host(), Params());
  try {
    const std::vector<std::string> lines = service.ValidateFull(Path("damaged.fdb"));
    EXPECT_THAT(lines, ::testing::Not(::testing::IsEmpty()));
    for (const std::string& line : lines) RecordProperty("line", line);
  } catch (const FbError& e) {
    // Damage may also end the service with an error, but only with one that says damage:
    // the summary of validation errors (seen here, embedded and over the server) or "database
    // file appears corrupt". Any other error (the file busy or missing, a lost connection)
    // says nothing about the file's pages.
    EXPECT_THAT(e.StatusCode(), ::testing::AnyOf(335740952L, 335544335L)) << e.what();
    RecordProperty("error", std::to_string(e.StatusCode()) + " " + e.what());
  }
}

// A file cut short ends the validation with the read that found it short, told apart from a
// file that could not be opened at all (that one is no damage).
TEST_P(ServiceTest, ValidationOfAFileCutShortSaysSo) {
  CreateFilled("cut.fdb");
  std::filesystem::resize_file(Path("cut.fdb"), std::filesystem::file_size(Path("cut.fdb")) / 2);
  Service service(Host(), Params());
  try {
    EXPECT_THAT(service.ValidateFull(Path("cut.fdb")), ::testing::Not(::testing::IsEmpty()));
  } catch (const FbError& e) {
    EXPECT_TRUE(IsFileCutShort(e)) << e.what();
    EXPECT_TRUE(WorthAValidation(e));
  }
  try {
    service.ValidateFull(Path("gone.fdb"));
    ADD_FAILURE() << "validation ran";
  } catch (const FbError& e) {
    EXPECT_FALSE(IsFileCutShort(e)) << e.what();
  }
}

TEST_P(ServiceTest, ValidationThatCannotRunFailsWithTheCodeOfItsCause) {
  // The database handlers count these two as "not damaged": in use elsewhere, and missing.
  Attachment open;
  CreateDb(open, "busy.fdb");
  Service service(Host(), Params());
  struct Case {
    std::string file;
    long status;
  };
  const Case cases[] = {{"busy.fdb", 335544325 /* bad_dpb_content */}, {"gone.fdb", kIscIoError}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    try {
      service.ValidateFull(Path(c.file));
      ADD_FAILURE() << "validation ran";
    } catch (const FbError& e) {
      EXPECT_EQ(e.StatusCode(), c.status) << e.what();
    }
  }
}

SUIREI_FB_MODES(ServiceTest);

TEST(ParseAttachedDatabasesTest, ReadsNamesAndRefusesCutReplies) {
  const unsigned char reply[] = {isc_info_svc_svr_db_info, isc_spb_num_att, 2, 0, 0, 0,
                                 isc_spb_num_db, 1, 0, 0, 0,
                                 isc_spb_dbname, 6, 0, '/', 'a', '.', 'f', 'd', 'b',
                                 isc_info_flag_end, isc_info_end};
  EXPECT_EQ(ParseAttachedDatabases(reply, sizeof reply), (std::vector<std::string>{"/a.fdb"}));
  // Every cut before the end marker must be refused, never read past the buffer.
  for (size_t length = 0; length < sizeof reply - 2; ++length) {
    SCOPED_TRACE(length);
    EXPECT_THROW(ParseAttachedDatabases(reply, length), std::runtime_error);
  }
}

}  // namespace
}  // namespace suirei::db::fb::testing
