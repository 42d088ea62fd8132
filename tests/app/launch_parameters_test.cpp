/*
 * Checks ParseLaunchArguments, which turns the argument list into either LaunchParameters or a
 * LaunchError. No argument means a user start. One argument holds four comma-separated fields: a
 * 64-bit parent handle, a message number, a message parameter and an output path. Any other shape
 * is refused with a message framed by a fixed first line and a forced-end last line.
 */
#include "app/startup/launch_parameters.h"

#include <gtest/gtest.h>

namespace suirei::app {
namespace {

TEST(LaunchParameters, NoArgumentMeansAUserStartedTheProgram) {
  auto result = ParseLaunchArguments({});
  ASSERT_TRUE(std::holds_alternative<LaunchParameters>(result));
  EXPECT_FALSE(std::get<LaunchParameters>(result).launchedByParent);
}

TEST(LaunchParameters, TheFourFieldsOfAParentLaunch) {
  struct Case {
    const char* argument;
    std::int64_t handle;
    int messageNo, messageParam;
    const char* path;
  };
  // Signs are accepted on the numbers, and the path is everything after the third comma, so
  // "/tmp/a,b.xml" keeps its comma.
  const Case cases[] = {
      {"0,0,0,C:\\out\\a.xml", 0, 0, 0, "C:\\out\\a.xml"},
      {"132456,1025,3,/home/u/a.xml", 132456, 1025, 3, "/home/u/a.xml"},
      {"1,2,3,/tmp/a,b.xml", 1, 2, 3, "/tmp/a,b.xml"},  // the path keeps its comma
      {"-5,+7,3,/tmp/概況書.xml", -5, 7, 3, "/tmp/概況書.xml"},
  };
  for (const auto& c : cases) {
    auto result = ParseLaunchArguments({c.argument});
    ASSERT_TRUE(std::holds_alternative<LaunchParameters>(result)) << c.argument;
    const auto& p = std::get<LaunchParameters>(result);
    EXPECT_TRUE(p.launchedByParent);
    EXPECT_EQ(p.parentHandle, c.handle) << c.argument;
    EXPECT_EQ(p.messageNo, c.messageNo) << c.argument;
    EXPECT_EQ(p.messageParam, c.messageParam) << c.argument;
    EXPECT_EQ(p.outputPath, c.path) << c.argument;
  }
}

TEST(LaunchParameters, BadArgumentsAreRefusedWithTheForcedEndMessage) {
  // 99999999999 is out of range for the int message parameter, and an empty path is refused like a
  // bad number.
  const std::vector<std::vector<std::string>> cases = {
      {"0,0,0,/a.xml", "extra"},  // two arguments
      {"0,0,/a.xml"},             // three fields
      {"abc,0,0,/a.xml"},         // not decimal
      {"0x10,0,0,/a.xml"},
      {"0,,0,/a.xml"},            // empty number
      {"0,0,1.5,/a.xml"},
      {"0,0,99999999999,/a.xml"},  // out of range
      {"0,0,0,"},                  // no file to write
  };
  for (const auto& args : cases) {
    auto result = ParseLaunchArguments(args);
    ASSERT_TRUE(std::holds_alternative<LaunchError>(result)) << args.front();
    const auto& message = std::get<LaunchError>(result).message;
    EXPECT_EQ(message.rfind("不正な引数が渡されました。\r", 0), 0u) << message;
    EXPECT_TRUE(message.ends_with("\r\rアプリケーションを強制終了します。")) << message;
  }
  // A wrong argument count adds no detail, so the two fixed lines are joined by just two CRs; the
  // prefix and suffix checks above overlap on one CR.
  EXPECT_EQ(std::get<LaunchError>(ParseLaunchArguments({"a", "b"})).message,
            "不正な引数が渡されました。\r\rアプリケーションを強制終了します。");
}

}  // namespace
}  // namespace suirei::app
