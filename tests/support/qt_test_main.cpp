// The main of the widget tests: one QApplication for every case, on the platform named by
// QT_QPA_PLATFORM (offscreen unless a test runs under a real X server), with the form font and
// in Japanese, as the programs run.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "ui/base/ui_font.h"
#include "ui/base/ui_language.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  suirei::ui::ApplyFormFont(app);
  suirei::ui::ApplyJapanese(app);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
