// The main of the widget tests: one QApplication for every case, on the platform named by
// QT_QPA_PLATFORM (offscreen unless a test runs under a real X server), with the form font and
// in Japanese, as the programs run. Offscreen, the screen is an office's (1280 x 1024 at 96 dpi,
// offscreen_screen.json), not the platform's small default, into which windows would be fitted.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <string>

#include "ui/base/ui_font.h"
#include "ui/base/ui_language.h"

int main(int argc, char** argv) {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform == nullptr || std::string(platform) == "offscreen")
    setenv("QT_QPA_PLATFORM", "offscreen:configfile=" SUIREI_OFFSCREEN_SCREEN, 1);
  QApplication app(argc, argv);
  suirei::ui::ApplyFormFont(app);
  suirei::ui::ApplyJapanese(app);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
