// The deferred start of a processing module through the program's hook.
#include <gtest/gtest.h>

#include "db/module/data_module.h"
#include "db/module/host_hooks.h"
#include "support/testkit.h"

namespace suirei::db::testing {
namespace {

// Without a hook, a pending start is dropped on the next tick, which answers -1. With a hook, the
// tick passes name, mode and parameters once and answers the hook's 1, and the following tick
// finds nothing.
TEST(SyoriKidouTest, PendingStartRunsOnceThroughTheHook) {
  testkit::RecordingUserPort user;
  TSysInfo sys;
  TDM dm({}, user, sys);
  EXPECT_EQ(dm.TimerSyoriKidouTimer(), -1) << "nothing pending";

  dm.SetSyoriKidou("RkDataSenkaku", 1, "SyoriType=3\rJyokenSet=1");
  EXPECT_TRUE(dm.SyoriKidouPending());
  EXPECT_EQ(dm.TimerSyoriKidouTimer(), -1) << "no hook installed: skipped";
  EXPECT_FALSE(dm.SyoriKidouPending());

  std::vector<std::string> calls;
  OnSyoriKidou() = [&](const std::string& name, int mode, const std::string& parameters) {
    calls.push_back(name + "/" + std::to_string(mode) + "/" + parameters);
    return 1;
  };
  dm.SetSyoriKidou("RkDataSenkaku", 1, "SyoriType=3\rJyokenSet=1");
  EXPECT_EQ(dm.TimerSyoriKidouTimer(), 1);
  EXPECT_EQ(dm.TimerSyoriKidouTimer(), -1);
  // The hook is removed so that the lambda holding a reference to calls does not stay installed
  // after this test.
  OnSyoriKidou() = nullptr;
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], "RkDataSenkaku/1/SyoriType=3\rJyokenSet=1");
}

}  // namespace
}  // namespace suirei::db::testing
