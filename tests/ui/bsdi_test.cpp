// The base of the database side's windows on a real installation: the size a sizeable window
// opens with is its operator's own, the process history follows the window, Esc and F12 close
// the windows they belong to, hints reach the hint area.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <ostream>

#include "dm_fixture.h"
#include "support/screenshot.h"
#include "ui/base/bsdi.h"

// Rectangles in failure messages as x,y wxh rather than bytes.
inline void PrintTo(const QRect& r, std::ostream* out) {
  *out << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

namespace suirei::db::testing {
namespace {

using ui::TBSDI;

class BsdiTest : public DmTest {
 protected:
  void SetUp() override {
    Open();
    ASSERT_TRUE(dm_->fnAccDefConnected("", true));
    ASSERT_TRUE(dm_->fnAccDatConnected("", "", false));
  }

  std::unique_ptr<TBSDI> Window(bool dialogBorder = false) {
    auto window = std::make_unique<TBSDI>(dm_.get(), dialogBorder);
    window->setObjectName("DataSentakuBox");
    window->setWindowTitle("データ選択");
    auto* column = new QVBoxLayout(window.get());
    auto* edit = new QLineEdit;
    edit->setObjectName("txtName");
    edit->setToolTip("名称|データの名称を入力します。");
    auto* hints = new QPlainTextEdit;
    hints->setObjectName("memoHint");
    column->addWidget(edit);
    column->addWidget(hints);
    window->SetHintArea(hints);
    return window;
  }

  QRect OpenAndClose(int opCode, const QRect* moveTo) {
    sys_.OpCode = opCode;
    auto window = Window();
    window->show();
    QApplication::processEvents();
    const QRect opened(window->pos(), window->size());
    if (moveTo != nullptr) {
      window->move(moveTo->topLeft());
      window->resize(moveTo->size());
    }
    QTest::keyClick(window.get(), Qt::Key_F12);
    EXPECT_FALSE(window->isVisible());
    return opened;
  }
};

TEST_F(BsdiTest, EachOperatorsWindowOpensWithTheSizeHeLeftItWith) {
  constexpr int kFirst = 100000012, kSecond = 100000013;
  const QRect left(40, 30, 700, 500);
  const QRect firstUse = OpenAndClose(kFirst, &left);
  // The product's size at the first use, in the middle of the screen for a window without owner
  // (its frame counted).
  const QRect screen = QApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(firstUse.size(), QSize(1012, 648));
  EXPECT_LE(std::abs(firstUse.center().y() - screen.center().y()), 4);
  EXPECT_LE(std::abs(firstUse.center().x() - screen.center().x()), 4);
  EXPECT_EQ(OpenAndClose(kSecond, nullptr), firstUse) << "another operator's size";
  EXPECT_EQ(OpenAndClose(kFirst, nullptr), left);
  EXPECT_EQ(OpenAndClose(kSecond, nullptr), firstUse);
  EXPECT_EQ(QueryText(SysDb(), "SELECT DEFWIDTH || 'x' || DEFHEIGHT FROM FORMRSIZE "
                               "WHERE OPCODE=100000012 AND FMNAME='DataSentakuBox'"),
            "1012x648");
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_THAT(user_.messages, ::testing::IsEmpty());
}

// A size and place kept on a larger screen, or at another scale, would open the window cut off:
// it opens fitted to this screen.
TEST_F(BsdiTest, AWindowKeptBeyondThisScreenOpensOnIt) {
  constexpr int kOperator = 100000014;
  const QRect screen = QApplication::primaryScreen()->availableGeometry();
  const QRect beyond(screen.right() + 200, screen.bottom() + 100, screen.width() + 500,
                     screen.height() + 300);
  OpenAndClose(kOperator, &beyond);
  const QRect opened = OpenAndClose(kOperator, nullptr);
  EXPECT_TRUE(screen.contains(opened)) << ::testing::PrintToString(opened) << " on "
                                       << ::testing::PrintToString(screen);
  EXPECT_GE(opened.width(), screen.width() * 9 / 10) << "as large as the screen allows";
}

TEST_F(BsdiTest, HistoryFollowsTheWindowAndHintsReachTheHintArea) {
  auto window = Window();
  window->show();
  QApplication::processEvents();
  EXPECT_EQ(QueryText(UserDb(), "SELECT JOBNAME FROM OPINF WHERE OPCODE=100009999"), "データ選択");
  window->findChild<QLineEdit*>("txtName")->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(window->findChild<QPlainTextEdit*>("memoHint")->toPlainText(),
            "データの名称を入力します。");
  window->resize(420, 160);
  testkit::SaveScreenshot(*window, "bsdi_hint_area");
  window->close();
  EXPECT_EQ(QueryText(UserDb(), "SELECT COUNT(*) FROM OPINF"), "0");
  EXPECT_EQ(QueryText(UserDb(), "SELECT STATE FROM OPINF_RIREKI WHERE JOBNAME='データ選択'"),
            "正常終了");
}

TEST_F(BsdiTest, EscClosesDialogsAndF12OtherWindows) {
  const struct {
    bool dialogBorder;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool closes;
  } cases[] = {
      {true, Qt::Key_Escape, {}, true},        {true, Qt::Key_F12, {}, false},
      {false, Qt::Key_Escape, {}, false},      {false, Qt::Key_F12, {}, true},
      {false, Qt::Key_F12, Qt::ShiftModifier, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.dialogBorder ? "dialog " : "window ") +
                 QKeySequence(c.key | c.modifiers).toString().toStdString());
    auto window = Window(c.dialogBorder);
    window->show();
    QApplication::processEvents();
    QTest::keyClick(window.get(), c.key, c.modifiers);
    EXPECT_EQ(!window->isVisible(), c.closes);
    window->close();
  }
  EXPECT_EQ(QueryText(SysDb(), "SELECT COUNT(*) FROM FORMRSIZE WHERE FMNAME='DataSentakuBox'"),
            "1")
      << "dialog-bordered windows keep no size";
}

}  // namespace
}  // namespace suirei::db::testing
