// A database of the build that the engine refuses as "in use" is built again with the failed
// file moved aside and gone at the end; any other failure, and a refusal that lasts, passes on
// naming the database.
#include "zaimudb/database_rebuild.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "db/fb/fb_error.h"
#include "support/testkit.h"

namespace suirei::zaimudb::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

db::fb::FbError InUse() {
  return db::fb::FbError({db::fb::kIscNoMetaUpdate, db::fb::kIscObjectInUse}, -607, "42000",
                         "unsuccessful metadata update\nobject DATABASE is in use");
}

db::fb::FbError Other() {
  return db::fb::FbError({db::fb::kIscIoError}, -902, "08001", "I/O error");
}

TEST(DatabaseRebuild, OnlyAnInUseRefusalIsBuiltAgainAndAtMostThreeTimes) {
  struct Case {
    const char* name;
    int failures;  // the first `failures` attempts throw `error`
    bool inUse;
    int attempts;
    bool built;
  } cases[] = {
      {"in use once", 1, true, 2, true},
      {"in use twice", 2, true, 3, true},
      {"in use every time", 9, true, 3, false},
      {"another failure", 1, false, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testkit::ScratchDir scratch;
    const fs::path staged = scratch / "staging" / "ldacc.fdb";
    fs::create_directories(staged.parent_path());
    int attempts = 0;
    const auto write = [&] {
      ++attempts;
      testkit::WriteFileBytes(staged, "attempt " + std::to_string(attempts));
      if (attempts <= c.failures) throw c.inUse ? InUse() : Other();
    };
    if (c.built) {
      BuildDatabase("/home/keiri/会計/ldacc.fdb", staged, write);
      EXPECT_EQ(testkit::ReadFileBytes(staged), "attempt " + std::to_string(attempts));
    } else {
      try {
        BuildDatabase("/home/keiri/会計/ldacc.fdb", staged, write);
        ADD_FAILURE() << "passed";
      } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), HasSubstr("/home/keiri/会計/ldacc.fdb: "));
      }
    }
    EXPECT_EQ(attempts, c.attempts);
    int left = 0;
    for (const auto& entry : fs::directory_iterator(staged.parent_path()))
      left += entry.path() != staged;
    EXPECT_EQ(left, 0) << "the failed files moved aside are gone";
  }
}

}  // namespace
}  // namespace suirei::zaimudb::testing
