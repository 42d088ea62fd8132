#include "db/data_list/db_update_list.h"

#include <gtest/gtest.h>

#include <string>

namespace suirei::db {
namespace {

std::string VersionText(const TDbUpdateListRec& step) {
  return std::to_string(step.MAJOR) + "." + std::to_string(step.MINOR1) + "." +
         std::to_string(step.MINOR2);
}

TEST(DbUpdateList, UserDatabaseStepsAreTheProductsFortyOneInOrder) {
  const char* expected =
      "0.1.1 0.1.2 0.1.3 0.1.4 0.1.5 0.2.0 0.2.1 0.2.2 0.3.0 0.3.1 0.3.2 0.3.3 0.3.4 0.4.0 0.4.1 "
      "1.0.0 1.0.1 1.0.2 1.0.3 1.0.5 2.0.0 2.0.4 3.0.0 3.0.1 3.0.3 3.0.4 3.0.6 3.0.7 4.0.0 4.0.2 "
      "5.0.0 5.0.2 5.0.5 6.0.0 6.1.0 6.1.3 7.0.0 7.0.2 7.0.3 7.0.4 8.0.0";
  std::string listed;
  for (const auto& step : UserDatabaseUpdateSteps()) {
    listed += (listed.empty() ? "" : " ") + VersionText(step);
    EXPECT_FALSE(step.Title.empty()) << VersionText(step);
    EXPECT_FALSE(step.Description.empty()) << VersionText(step);
    EXPECT_EQ(step.Proc, nullptr);
  }
  EXPECT_EQ(listed, expected);
}

// One table object for every case, as the selection dialog keeps one: each Prepare must
// forget what the one before it found.
TEST(DbUpdateList, PrepareFindsThePendingStepsOfAVersion) {
  struct Case {
    const char* version;
    int kind;
    int pending;
    const char* firstPending;  // "" when none
  } cases[] = {
      {"0.0.0", 1, 41, "0.1.1"},
      {"8.0.0", 1, 0, ""},
      {"7.0.4", 1, 1, "8.0.0"},
      {"7.0", 1, 41, "0.1.1"},  // two parts count as 0.0.0
      {"8.1.0", 1, 0, ""},      // newer than the program
      {"7.0.3", 1, 2, "7.0.4"},
      {"1.0.4", 1, 22, "1.0.5"},  // between two steps: the next one is pending
      {"6.0.10", 1, 7, "6.1.0"},  // parts compare as numbers, not as text
      {"7.9.99", 1, 1, "8.0.0"},
      {"8.x.0", 1, 0, ""},          // a part that is not a number counts 0: 8.0.0
      {"x.1.2", 1, 39, "0.1.3"},    // 0.1.2
      {"8.0.0.0", 1, 41, "0.1.1"},  // four parts count as 0.0.0
      {"", 1, 41, "0.1.1"},
      {"8..0", 1, 0, ""},  // an empty part is 0
      {"-1.5.0", 1, 41, "0.1.1"},
      {"99999999999.0.0", 1, 41, "0.1.1"},  // not an integer: 0.0.0
      {"0.0.0", 2, 0, ""},                  // only the user database has steps here
  };
  TDbUpdateList list;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("version \"") + c.version + "\" kind " + std::to_string(c.kind));
    list.Prepare(c.kind, c.version);
    EXPECT_EQ(list.PendingCount(), c.pending);
    EXPECT_EQ(list.IsUpdate(), c.pending > 0);
    if (c.pending == 0) {
      EXPECT_EQ(list.FirstPending(), -1);
      EXPECT_EQ(list.LastPending(), -1);
      continue;
    }
    ASSERT_GE(list.FirstPending(), 0);
    EXPECT_EQ(VersionText(list.Steps().at(list.FirstPending())), c.firstPending);
    EXPECT_EQ(VersionText(list.Steps().at(list.LastPending())), "8.0.0");
  }
}

TEST(DbUpdateList, ARowIsGreyOnlyWhenUpdateLockedAndBehind) {
  struct Case {
    int updateLock;
    const char* version;
    bool grey;
  } cases[] = {
      {1, "7.0.4", true},  {1, "8.0.0", false}, {1, "8.1.0", false},
      {0, "7.0.4", false}, {2, "7.0.4", false}, {1, "7.0", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsUpdateLockedAndPending(c.updateLock, c.version), c.grey)
        << c.updateLock << " " << c.version;
}

}  // namespace
}  // namespace suirei::db
