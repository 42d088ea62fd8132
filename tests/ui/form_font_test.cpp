// Japanese text of every window must render in a Japanese face: a missing font package would
// leave boxes or a Chinese fallback in the screenshots.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>

#include "support/screenshot.h"
#include "ui/base/ui_font.h"

namespace suirei::testing {
namespace {

TEST(FormFontTest, JapaneseTextRendersInTheCjkFont) {
  QLabel label(QStringLiteral("翠嶺連動コンポーネント　ｷｬﾝｾﾙ ①"));
  EXPECT_EQ(QFontInfo(label.font()).family(), QString::fromLatin1(ui::kFormFontFamily));
  for (const QChar c : label.text())
    EXPECT_TRUE(QFontMetrics(label.font()).inFontUcs4(c.unicode())) << int(c.unicode());
  testkit::SaveScreenshot(label, "form_font");
}

}  // namespace
}  // namespace suirei::testing
