// A parent program launches the wizard (here its stand-in) and waits for its answer: whole
// processes on a private X server, the parent being suirei-rendo-test-parent.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "support/testkit.h"
#include "support/xvfb.h"
#include "x_client.h"

namespace suirei::platform {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using suirei::testing::TestDisplay;
using suirei::testkit::ScratchDir;
using suirei::testkit::ShellQuoted;

struct Launch {
  int returnCode = 0;
  int messageNo = 1024;
  int messageParam = 0;
  std::string handle;       // empty: the parent's own window
  std::string childPrefix;  // words before the stand-in, e.g. "env -u DISPLAY"
};

// What the test parent reported, as one JSON object.
json RunUnderTestParent(const Launch& launch, const fs::path& output) {
  std::string command = "DISPLAY=" + TestDisplay().Display() +
                        " SUIREI_TEST_RETURN_CODE=" + std::to_string(launch.returnCode) + " " +
                        ShellQuoted(SUIREI_TEST_PARENT) +
                        " --timeout 60 --message " + std::to_string(launch.messageNo) +
                        " --param " + std::to_string(launch.messageParam) +
                        " --output " + ShellQuoted(output.string());
  if (!launch.handle.empty()) command += " --handle " + launch.handle;
  command += " -- " + launch.childPrefix + " " + ShellQuoted(SUIREI_PARENT_STAND_IN);
  const auto result = testkit::RunCommand(command);
  EXPECT_EQ(result.exitCode, 0) << command;
  return json::parse(result.output);
}

TEST(ParentLaunchTest, EveryReturnCodeReachesTheParentAsMessageAndAsExitStatus) {
  struct Case {
    int returnCode, messageNo, messageParam;
  };
  const Case cases[] = {{0, 1024, 7}, {1, 32769, 0}, {2, 5, -3}};
  ScratchDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE("return code " + std::to_string(c.returnCode));
    // The path travels inside the comma-separated argument and must arrive whole.
    const fs::path output = dir / ("出力,\"" + std::to_string(c.returnCode) + "\" 'a'.xml");
    const json report = RunUnderTestParent({c.returnCode, c.messageNo, c.messageParam, "", ""},
                                           output);
    EXPECT_EQ(report["received"], 1) << report;
    EXPECT_EQ(report["message"], c.messageNo);
    EXPECT_EQ(report["param"], c.messageParam);
    EXPECT_EQ(report["returnCode"], c.returnCode);
    EXPECT_EQ(report["exitStatus"], c.returnCode);
    EXPECT_EQ(report["transient"], true);
    EXPECT_EQ(report["foreground"], true);
    EXPECT_EQ(report["timedOut"], false);
    EXPECT_EQ(fs::exists(output), c.returnCode == 0);
  }
}

TEST(ParentLaunchTest, WithoutAParentToReachOnlyTheExitStatusTells) {
  testing::XClient x(TestDisplay().Display());
  struct Case {
    std::string name;
    std::string handle;
    std::string childPrefix;
  };
  const Case cases[] = {
      {"parent handle 0", "0", ""},
      {"a handle that names no window", std::to_string(x.UnusedId()), ""},
      {"the child without DISPLAY", "", "env -u DISPLAY"},
  };
  ScratchDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const json report = RunUnderTestParent({1, 1024, 9, c.handle, c.childPrefix}, dir / "a.xml");
    EXPECT_EQ(report["received"], 0) << report;
    EXPECT_EQ(report["exitStatus"], 1);
    EXPECT_EQ(report["transient"], false);
    EXPECT_EQ(report["timedOut"], false);
  }
}

}  // namespace
}  // namespace suirei::platform
