/*
 * Tests ParentWindow in process against the shared private X server. The fixture's client makes a
 * parent window and the window to be marked. Each test then builds a ParentWindow from a handle
 * and checks, through that client, what the server holds or delivered. One test follows
 * MarkTransient followed by two NotifyExit calls. Another feeds handles and DISPLAY values that
 * cannot name a parent and expects every call to return false and leave nothing on the server. The
 * last test stops its own server between construction and use.
 */
#include "platform/parent_window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "support/testkit.h"
#include "support/xvfb.h"
#include "x_client.h"

namespace suirei::platform {
namespace {

using suirei::testing::TestDisplay;
using suirei::testing::XClient;
using suirei::testkit::ScopedEnv;

// The test plays the parent program: it owns the parent window and the window the wizard would
// show, and sees what arrives as a window manager would.
class ParentWindowTest : public ::testing::Test {
 protected:
  // Members start in declaration order, so DISPLAY is set before x_ connects and before any
  // ParentWindow in a test body is built, and x_ exists before it creates both windows.
  ScopedEnv display_{"DISPLAY", TestDisplay().Display().c_str()};
  XClient x_{TestDisplay().Display()};
  xcb_window_t parent_ = x_.CreateWindow();
  xcb_window_t ours_ = x_.CreateWindow();
};

TEST_F(ParentWindowTest, TheParentHoldsOurWindowAndHearsTheResultOnce) {
  // Without this root selection, messages sent to the root window would not reach x_; the loop
  // below also asserts that every message it sees names parent_.
  x_.WatchRoot();
  ParentWindow parent(parent_);
  ASSERT_TRUE(parent.Present());

  EXPECT_TRUE(parent.MarkTransient(ours_));
  EXPECT_EQ(x_.TransientFor(ours_), parent_);

  // The second call uses another return code and must return false. The loop also counts exactly
  // one result message, so a second message would be caught even if the return value said
  // otherwise.
  EXPECT_TRUE(parent.NotifyExit(1024, -7, 2));
  EXPECT_FALSE(parent.NotifyExit(1024, -7, 0)) << "a second shutdown path must not answer again";

  int results = 0;
  bool askedToFront = false;
  for (const auto& message : x_.ClientMessages()) {
    ASSERT_EQ(message.window, parent_);
    ASSERT_EQ(message.format, 32);
    if (message.type == x_.Atom("_NET_ACTIVE_WINDOW")) askedToFront = true;
    if (message.type != x_.Atom("SUIREI_RENDO_RESULT")) continue;
    ++results;
    // The result carries message number, param and return code in the first three 32-bit slots and
    // zeros in the last two; the casts back to int let -7 compare as a negative.
    const auto& l = message.data.data32;
    EXPECT_EQ(static_cast<int>(l[0]), 1024);
    EXPECT_EQ(static_cast<int>(l[1]), -7);
    EXPECT_EQ(static_cast<int>(l[2]), 2);
    EXPECT_EQ(l[3], 0u);
    EXPECT_EQ(l[4], 0u);
  }
  EXPECT_EQ(results, 1);
  EXPECT_TRUE(askedToFront);
}

TEST_F(ParentWindowTest, NoParentOnTheDisplayMeansNothingIsSentOrSet) {
  // Adding 2^32 gives a 64-bit handle whose low 32 bits equal parent_, so a handle cut to 32 bits
  // would land on the real parent.
  const std::int64_t wrapsOntoTheParent = std::int64_t{parent_} + (std::int64_t{1} << 32);
  struct Case {
    std::string name;
    // A function rather than a value, so the lambdas read x_ and parent_ when each case runs.
    std::function<std::int64_t()> handle;
    std::optional<std::string> display;  // nullopt: DISPLAY unset
  };
  const std::string ours = TestDisplay().Display();
  const Case cases[] = {
      {"handle 0", [] { return 0; }, ours},
      {"negative handle", [] { return -1; }, ours},
      {"an id that names no window", [&] { return std::int64_t{x_.UnusedId()}; }, ours},
      {"a handle beyond 32 bits", [&] { return wrapsOntoTheParent; }, ours},
      {"no DISPLAY", [&] { return std::int64_t{parent_}; }, std::nullopt},
      {"a display nobody serves", [&] { return std::int64_t{parent_}; }, ":65000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // With nullopt this passes nullptr, which unsets DISPLAY for the case; the fixture's value
    // returns when display leaves scope at the end of the iteration.
    ScopedEnv display("DISPLAY", c.display ? c.display->c_str() : nullptr);
    ParentWindow parent(c.handle());
    EXPECT_FALSE(parent.Present());
    EXPECT_FALSE(parent.MarkTransient(ours_));
    EXPECT_FALSE(parent.NotifyExit(1, 2, 0));
    EXPECT_EQ(x_.TransientFor(ours_), XCB_WINDOW_NONE);
    EXPECT_TRUE(x_.ClientMessages().empty());
  }
}

// The X server may go first (the session ended): the exit must still end with the return code,
// not die of a broken connection.
TEST(ParentWindowGoneDisplayTest, ADisplayThatWentAwayIsNoParent) {
  // The server is held in an optional so reset() can stop it while parent and x still live; the
  // shared server is left running for the other tests.
  std::optional<suirei::testkit::Xvfb> server(std::in_place);
  ScopedEnv display("DISPLAY", server->Display().c_str());
  XClient x(server->Display());
  ParentWindow parent(x.CreateWindow());
  ASSERT_TRUE(parent.Present());
  server.reset();

  EXPECT_FALSE(parent.MarkTransient(x.UnusedId()));
  EXPECT_FALSE(parent.NotifyExit(1, 2, 0));
}

}  // namespace
}  // namespace suirei::platform
