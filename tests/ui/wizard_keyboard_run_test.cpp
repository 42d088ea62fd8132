// The wizard run from the keyboard alone, with keys typed on the X server as a person types them
// (XTEST), so that what decides where a key goes is the program's own: the window in front, the
// focus, default buttons, the grids' and the period selector's keys. At 100 % and at 200 %; the
// file written is compared byte for byte with the command line's, and each window is saved as
// key_*.png (key200_*.png at 200 %) for a person to look at.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/testkit.h"
#include "support/window_manager.h"
#include "support/x_keyboard.h"
#include "wizard_run_fixture.h"

namespace suirei::ui::testing {
namespace {

namespace fs = std::filesystem;
using suirei::testing::CliProcess;
using suirei::testing::ProcessEnd;
using suirei::testing::StdoutKind;
using ::testing::Contains;
using ::testing::HasSubstr;

// Room for every window at 200 %.
constexpr const char* kLargeScreen = "2800x2100x24";
constexpr auto kPatience = std::chrono::seconds(60);

// The watched program and the keyboard on its display. Each wait reads the driver's log on from
// where the last one stopped, so a line that shows again (a page visited twice) is waited for anew.
class KeyboardUser {
 public:
  KeyboardUser(const std::string& display, std::unique_ptr<CliProcess> program, fs::path log)
      : keyboard_(display), program_(std::move(program)), log_(std::move(log)) {}

  // The next line that starts with `start`; nothing when none comes within the patience.
  std::optional<std::string> Await(const std::string& start) {
    std::optional<std::string> seen;
    program_->WaitUntil(
        [&] {
          const auto lines = LogLines(log_);
          const auto found =
              std::find_if(lines.begin() + std::min(read_, lines.size()), lines.end(),
                           [&](const std::string& line) { return line.starts_with(start); });
          if (found == lines.end()) return false;
          read_ = size_t(found - lines.begin()) + 1;
          seen = *found;
          return true;
        },
        kPatience);
    return seen;
  }
  // True once the page or window `name` has come and its screenshot is saved.
  bool Shown(const std::string& name) {
    const bool page = name.starts_with("page");
    return Await((page ? "page " : "window ") + name) && Await("shot " + name);
  }
  // False when the focus does not come to `name` within the patience.
  bool AwaitFocus(const std::string& name) {
    return program_->WaitUntil([&] { return Focus() == name; }, kPatience);
  }
  // Tab until the focus is on `name`, as a person moves to a control; false when it never gets
  // there.
  bool TabTo(const std::string& name) {
    for (int presses = 0; presses < 40; ++presses) {
      if (Focus() == name) return true;
      Press("Tab");
      std::this_thread::sleep_for(std::chrono::milliseconds(150));  // the focus line to come
    }
    return Focus() == name;
  }
  void Press(const std::string& chord) { keyboard_.Press(chord); }
  void Type(const std::string& text) { keyboard_.Type(text); }
  std::optional<ProcessEnd> Wait() { return program_->Wait(kPatience); }
  std::vector<std::string> Log() const { return LogLines(log_); }

 private:
  std::string Focus() const {
    const auto lines = Log();
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
      if (line->starts_with("focus ")) return line->substr(6);
    return {};
  }

  testkit::XKeyboard keyboard_;
  std::unique_ptr<CliProcess> program_;
  fs::path log_;
  size_t read_ = 0;
};

class WizardKeyboardRunTest : public WizardRunFixture {
 protected:
  // A desktop as users have one: the window manager activates each window as it comes and goes,
  // and the keys follow.
  static void SetUpTestSuite() {
    StartDisplay(kLargeScreen);
    windowManager_ = std::make_unique<testkit::WindowManager>(xvfb_->Display());
  }
  static void TearDownTestSuite() {
    windowManager_.reset();
    WizardRunFixture::TearDownTestSuite();
  }

  std::unique_ptr<KeyboardUser> Start(const std::string& scale) {
    const fs::path log = NewLog();
    const Drive drive{.script = "watch",
                      .screenshots = true,
                      .shotPrefix = scale == "1" ? "key_" : "key" + scale + "00_",
                      .environment = {{"QT_SCALE_FACTOR", scale}}};
    auto program = std::make_unique<CliProcess>(Command(drive, log), StdoutKind::File,
                                                Scratch() / "keys.out", Scratch() / "keys.err");
    return std::make_unique<KeyboardUser>(xvfb_->Display(), std::move(program), log);
  }

  static std::unique_ptr<testkit::WindowManager> windowManager_;
};

std::unique_ptr<testkit::WindowManager> WizardKeyboardRunTest::windowManager_;

#define STEP(done) ASSERT_TRUE(bool(done)) << ::testing::PrintToString(user->Log())

// Logon, the data set from the selection, the ninth month and tax excluded, the file through the
// file dialog, and Finish: every step a key, and the file the command line writes.
TEST_F(WizardKeyboardRunTest, EveryPageByKeyboardWritesTheCommandLinesFile) {
  for (const std::string scale : {"1", "2"}) {
    SCOPED_TRACE("scale " + scale);
    const fs::path out = Scratch() / ("keys" + scale + ".xml");
    const auto user = Start(scale);

    STEP(user->Shown("TLogonBox"));
    user->Type("9999");
    user->Press("Return");
    STEP(user->Shown("page1"));
    user->Press("Return");

    STEP(user->Shown("page2"));
    STEP(user->TabTo("btnDataSentaku"));
    user->Press("space");
    STEP(user->Shown("DataSentakuBox"));
    STEP(user->AwaitFocus("PerfectGrid1"));
    user->Press("Return");
    // Chosen: the focus goes on to 次へ, so Enter goes on.
    STEP(user->AwaitFocus("Button2"));
    user->Press("Return");

    STEP(user->Shown("page3"));
    // The focus stays on 次へ through the connection's progress window.
    STEP(user->AwaitFocus("Button2"));
    STEP(user->TabTo("xKikanPanel3a"));
    // The cells run 4 5 6 ・ 7 8 9 ・ 10 11 12 ・ 1 2 3 決, the range to 決 at first: five to
    // the left is 12, the ninth month.
    for (int cell = 0; cell < 5; ++cell) user->Press("Left");
    user->Press("Return");
    // The tax buttons are one stop, at the chosen one; the arrows choose (side by side).
    STEP(user->TabTo("RadioButton3a"));
    user->Press("Right");
    STEP(user->AwaitFocus("RadioButton3b"));
    STEP(user->TabTo("Button2"));
    user->Press("Return");

    STEP(user->Shown("page10"));
    user->Press("Return");

    // The file by its path (参照 is for the mouse).
    STEP(user->Shown("page4"));
    STEP(user->TabTo("Edit4a"));
    user->Press("ctrl+a");
    user->Type(out.string());
    user->Press("Return");

    STEP(user->Await("page page5"));
    const auto summary = user->Await("summary ");
    STEP(summary && user->Await("shot page5"));
    EXPECT_THAT(*summary, HasSubstr(" 消費税計算区分: 税抜き"));
    EXPECT_THAT(*summary, HasSubstr("2024年 4月 ～ 24年12月"));
    user->Press("Return");
    STEP(user->Await("message 中間ファイルが作成されました。") && user->Await("shot message1"));
    user->Press("Return");
    const auto end = user->Wait();
    ASSERT_TRUE(end.has_value()) << ::testing::PrintToString(user->Log());
    EXPECT_EQ(end->exitCode, kWritten) << ::testing::PrintToString(user->Log());

    const fs::path byCli = Scratch() / ("keys" + scale + "cli.xml");
    auto args = Install().GenerateArgs(byCli);
    args.insert(args.end(), {"--to-month", kNinthMonth, "--tax", "excluded"});
    const auto cli = Install().Generate(args);
    ASSERT_EQ(cli.exitCode, 0) << cli.err;
    EXPECT_TRUE(testkit::ReadFileBytes(out) == testkit::ReadFileBytes(byCli))
        << "the file written by keyboard differs from the command line's";
  }
}

}  // namespace
}  // namespace suirei::ui::testing
