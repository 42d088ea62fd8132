/*
 * Checks the message helpers through a recording user port, which keeps each shown message with
 * its text, kind and buttons for comparison. ShowErrorDetail and ShowSplitMessage run over tables
 * of cases. FormatDateText and GetPcName are checked with direct calls against a fixed date and
 * the network mode.
 */
#include <gtest/gtest.h>

#include <string>

#include "db/errors/err_fb_access.h"
#include "platform/host.h"
#include "support/testkit.h"

namespace suirei::db {
namespace {

using testkit::RecordingUserPort;

// An empty message with an empty detail shows nothing at all. A non-empty detail is added as
// "\r\r[詳細情報]\r" plus the detail, even after an empty message.
TEST(ShowErrorDetail, AddsTheDetailUnderItsHeading) {
  const struct {
    std::string message, detail;
    int shown;
    std::string text;
  } cases[] = {
      {"", "", 0, ""},
      {"失敗しました。", "", 1, "失敗しました。"},
      {"", "E", 1, "\r\r[詳細情報]\rE"},
      {"失敗しました。", "IBXエラーコード:1\rX", 1, "失敗しました。\r\r[詳細情報]\rIBXエラーコード:1\rX"},
  };
  for (const auto& c : cases) {
    RecordingUserPort user;
    ShowErrorDetail(user, c.message, c.detail, MessageKind::Warning);
    ASSERT_EQ(static_cast<int>(user.messages.size()), c.shown) << c.message << c.detail;
    // When nothing was shown there is no messages[0] to inspect, so the rest of the checks are
    // skipped.
    if (c.shown == 0) continue;
    EXPECT_EQ(user.messages[0].text, c.text);
    EXPECT_EQ(user.messages[0].kind, MessageKind::Warning);
    EXPECT_EQ(user.messages[0].buttons, MessageButtons::Ok);
  }
}

// Commas split the text and each piece ends in "\r". Text from "//" on is dropped, and empty
// pieces are kept: "a,,b," gives the four pieces a, "", b and "".
TEST(ShowSplitMessage, ShowsThePiecesBeforeTheFirstDoubleSlash) {
  const struct {
    std::string text, shown;
  } cases[] = {
      {"一行目,二行目", "一行目\r二行目\r"},
      {"本文,詳細//開発者向けの注記,無視", "本文\r詳細\r"},
      {"", "\r"},
      {"a,,b,", "a\r\rb\r\r"},
  };
  for (const auto& c : cases) {
    RecordingUserPort user;
    ShowSplitMessage(user, c.text, MessageKind::Information);
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, c.shown) << c.text;
  }
  // Beyond fifty separators nothing is dropped.
  std::string text, shown;
  // Sixty numbers joined by commas make 59 separators, more than fifty.
  for (int i = 0; i < 60; ++i) {
    text += (i ? "," : "") + std::to_string(i);
    shown += std::to_string(i) + "\r";
  }
  RecordingUserPort user;
  ShowSplitMessage(user, text, MessageKind::Error);
  EXPECT_EQ(user.messages.at(0).text, shown);
}

TEST(FormatDateText, FormatsByKindAndLeavesTheZeroDateEmpty) {
  const Date date{std::chrono::year(2009), std::chrono::month(3), std::chrono::day(7)};
  // Kind 2 gives a two-digit year and kind 4 a four-digit year. Kind 0 with hour and minute
  // arguments appends "08:05".
  EXPECT_EQ(FormatDateText(2, date), "09/03/07");
  EXPECT_EQ(FormatDateText(4, date), "2009/03/07");
  EXPECT_EQ(FormatDateText(0, date, 8, 5), "2009/03/07 08:05");
  for (int kind : {0, 2, 4}) EXPECT_EQ(FormatDateText(kind, kZeroDate), "") << kind;
}

// In mode 2 the given client name is used, or "ANONYMOUS" without one. Modes 0 and 1 ignore the
// given name and return the host's computer name.
TEST(GetPcName, NamesTheTerminalClientInTerminalServerMode) {
  TSysInfo sys;
  sys.NetMode = 2;
  EXPECT_EQ(GetPcName(sys), "ANONYMOUS");
  EXPECT_EQ(GetPcName(sys, "CLIENT07"), "CLIENT07");
  for (int mode : {0, 1}) {
    sys.NetMode = mode;
    EXPECT_EQ(GetPcName(sys, "CLIENT07"), platform::ComputerName());
  }
}

}  // namespace
}  // namespace suirei::db
