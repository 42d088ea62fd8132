// The structured message box as a user meets it: the buttons it shows and where, the answers
// they give, the agreement rule, Esc and Ctrl+C.
#include "ui/messages/message_box2.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <string>
#include <vector>

#include "modal.h"
#include "support/screenshot.h"

namespace suirei::testing {
namespace {

using ui::TMessageBox2;

// Collects Button1 to Button3 in name order, skipping missing ones, and fails on any other push
// button, so a fourth or stray button is caught.
std::vector<QPushButton*> ShownButtons(QWidget& box) {
  std::vector<QPushButton*> shown;
  for (int i = 1; i <= 3; ++i)
    if (auto* b = box.findChild<QPushButton*>(QStringLiteral("Button%1").arg(i)))
      shown.push_back(b);
  for (auto* b : box.findChildren<QPushButton*>())
    EXPECT_TRUE(std::find(shown.begin(), shown.end(), b) != shown.end()) << "stray button";
  return shown;
}

QStringList Captions(const std::vector<QPushButton*>& buttons) {
  QStringList captions;
  for (auto* b : buttons) captions << b->text();
  return captions;
}

// Horizontal centre of w in the box's coordinates.
int CentreX(QWidget& w, QWidget& box) { return w.mapTo(&box, w.rect().center()).x(); }

TEST(MessageBox2Test, TwoLinesWithOkShowOneCentredButtonAndCopyAllTenLines) {
  TMessage2InfoRec rec = Message2InfoRec(kMsg2Information);
  rec.Caption = "データ \"選択\" <確認>";
  rec.Lines[0].Text = "一行目の<b>文章</b>です。";
  rec.Lines[1] = {"二行目は赤で表示します。", 255, ""};
  QString copied;
  bool looked = false;
  testkit::WhenModal([&](QWidget& box) {
    looked = true;
    const auto buttons = ShownButtons(box);
    EXPECT_EQ(Captions(buttons), QStringList{"OK(&O)"});
    // A single button sits centred, within one pixel.
    EXPECT_NEAR(CentreX(*buttons.at(0), box), box.width() / 2, 1);
    auto* second = box.findChild<QLabel*>("Line2");
    EXPECT_EQ(second->text(), "二行目は赤で表示します。");
    EXPECT_EQ(second->palette().color(QPalette::WindowText), QColor(Qt::red));
    // The tags stay as text, since the line is shown as plain text.
    EXPECT_EQ(box.findChild<QLabel*>("Line1")->textFormat(), Qt::PlainText);
    // The window ends below the last line: no room is kept for the eight empty ones.
    EXPECT_EQ(box.findChild<QLabel*>("Line3"), nullptr);
    // The second line's bottom lies above the button's top.
    EXPECT_LT(second->mapTo(&box, second->rect().bottomLeft()).y(),
              buttons.at(0)->mapTo(&box, QPoint(0, 0)).y());
    EXPECT_GE(box.width(), 500);
    testkit::SaveScreenshot(box, "message_box2_ok_two_lines");
    QApplication::clipboard()->clear();
    QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
    copied = QApplication::clipboard()->text();
    // Ctrl+C is sent before the click, while the box is still open.
    QTest::mouseClick(buttons.at(0), Qt::LeftButton);
  });
  // OK answers 1.
  EXPECT_EQ(TMessageBox2::Execute(rec), 1);
  // Fails the test if the box never came up and the checks above never ran.
  ASSERT_TRUE(looked);
  // Caption between dashed lines, then all ten lines each ending in \n. The two filled lines are
  // followed by eight empty ones, which give the eight trailing newlines.
  EXPECT_EQ(copied.toStdString(),
            "---------------------------\n"
            "データ \"選択\" <確認>\n"
            "---------------------------\n"
            "一行目の<b>文章</b>です。\n"
            "二行目は赤で表示します。\n"
            "\n\n\n\n\n\n\n\n");
}

struct ButtonsCase {
  const char* name;
  TMsg2Buttons buttons;
  QStringList captions;
  std::vector<int> results;
  int gap;  // between neighbouring buttons
};

// The buttons are put in a fixed order whatever order they are given in. Cancel, Ok shows OK,
// Cancel. The five-button case keeps only Yes, No, OK. The answers run Ok 1, Cancel 2, Abort 3,
// Retry 4, Ignore 5, Yes 6, No 7, All 8, NoToAll 9, YesToAll 10. Two buttons stand 20 pixels
// apart, three stand 10 apart.
TEST(MessageBox2Test, ShowsTheFirstThreeButtonsInOrderPlacedAndAnsweringTheirResults) {
  const ButtonsCase cases[] = {
      {"two", {TMsg2Button::Cancel, TMsg2Button::Ok}, {"OK(&O)", "ｷｬﾝｾﾙ(&C)"}, {1, 2}, 20},
      {"three_of_five",
       {TMsg2Button::Help, TMsg2Button::Ok, TMsg2Button::Cancel, TMsg2Button::Yes, TMsg2Button::No},
       {"はい(&Y)", "いいえ(&N)", "OK(&O)"},
       {6, 7, 1},
       10},
      {"retry_ignore_abort",
       {TMsg2Button::Ignore, TMsg2Button::Retry, TMsg2Button::Abort},
       {"中断(&A)", "再試行(&R)", "無視(&I)"},
       {3, 4, 5},
       10},
      {"all_kinds_of_all",
       {TMsg2Button::YesToAll, TMsg2Button::NoToAll, TMsg2Button::All},
       {"すべて(&A)", "すべていいえ", "すべてはい"},
       {8, 9, 10},
       10},
  };
  for (const ButtonsCase& c : cases) {
    // Each shown button is clicked in its own run of the box.
    for (size_t clicked = 0; clicked < c.results.size(); ++clicked) {
      SCOPED_TRACE(std::string(c.name) + " button " + std::to_string(clicked + 1));
      TMessage2InfoRec rec = Message2InfoRec(kMsg2Confirmation);
      rec.Buttons = c.buttons;
      rec.Lines[0].Text = "よろしいですか？";
      testkit::WhenModal([&](QWidget& box) {
        const auto buttons = ShownButtons(box);
        EXPECT_EQ(Captions(buttons), c.captions);
        for (size_t i = 1; i < buttons.size(); ++i)
          EXPECT_EQ(buttons[i]->geometry().left() - buttons[i - 1]->geometry().right() - 1, c.gap);
        // Midpoint of the whole row: for example, a left edge at 100 and a right edge at 399 give
        // 249, which must lie within a pixel of half the box width.
        const int middle = (buttons.front()->mapTo(&box, QPoint(0, 0)).x() +
                            buttons.back()->mapTo(&box, buttons.back()->rect().topRight()).x()) /
                           2;
        EXPECT_NEAR(middle, box.width() / 2, 1);
        if (clicked == 0) testkit::SaveScreenshot(box, std::string("message_box2_") + c.name);
        QTest::mouseClick(buttons.at(clicked), Qt::LeftButton);
      });
      EXPECT_EQ(TMessageBox2::Execute(rec), c.results[clicked]);
    }
  }
}

// Clicking Help, the second shown button, leaves the box open. Esc then answers 2, Cancel's
// result, although no Cancel button is shown.
TEST(MessageBox2Test, EscAnswersCancelAndHelpLeavesTheBoxOpen) {
  TMessage2InfoRec rec = Message2InfoRec(kMsg2Warning);
  rec.Buttons = {TMsg2Button::Yes, TMsg2Button::Help};
  rec.Lines[0].Text = "中断しますか？";
  bool stillOpen = false;
  testkit::WhenModal([&](QWidget& box) {
    QTest::mouseClick(ShownButtons(box).at(1), Qt::LeftButton);
    stillOpen = box.isVisible();
    QTest::keyClick(&box, Qt::Key_Escape);
  });
  EXPECT_EQ(TMessageBox2::Execute(rec), 2);
  EXPECT_TRUE(stillOpen);
}

struct AgreementCase {
  const char* name;
  int mode;
  const char* caption;
  bool boxShown;
  bool firstEnabledBeforeTick;
};

// Mode 1 with a caption shows the box and holds the first button back until it is ticked. Mode 2
// shows it with the button already enabled. Mode 1 without a caption and mode 0 show no box. Every
// shown box is ticked, so Agreed is 1 exactly when the box was shown.
TEST(MessageBox2Test, AgreementBoxFollowsItsModeAndReturnsItsState) {
  const AgreementCase cases[] = {
      {"mode1", 1, "内容を確認しました", true, false},
      {"mode2", 2, "内容を確認しました", true, true},
      {"mode1_without_caption", 1, "", false, true},
      {"mode0", 0, "内容を確認しました", false, true},
  };
  for (const AgreementCase& c : cases) {
    SCOPED_TRACE(c.name);
    TMessage2InfoRec rec = Message2InfoRec(kMsg2Confirmation);
    rec.Lines[0].Text = "このデータを削除します。";
    rec.AgreeMode = c.mode;
    rec.AgreeCaption = c.caption;
    testkit::WhenModal([&](QWidget& box) {
      auto* agree = box.findChild<QCheckBox*>("AgreeCheck");
      QPushButton* first = ShownButtons(box).at(0);
      ASSERT_EQ(agree != nullptr, c.boxShown);
      EXPECT_EQ(first->isEnabled(), c.firstEnabledBeforeTick);
      if (agree) {
        if (c.mode == 1) testkit::SaveScreenshot(box, "message_box2_agreement_unticked");
        // Clicked at x = 5, on the tick box itself.
        QTest::mouseClick(agree, Qt::LeftButton, {}, QPoint(5, agree->height() / 2));
        EXPECT_TRUE(first->isEnabled());
      }
      QTest::mouseClick(first, Qt::LeftButton);
    });
    EXPECT_EQ(TMessageBox2::Execute(rec), 1);
    EXPECT_EQ(rec.Agreed, c.boxShown ? 1 : 0);
  }
}

// Each kind sets the title and the style's standard icon, compared as 32 by 32 images. The box is
// built directly, so no modal loop is needed to inspect it.
TEST(MessageBox2Test, KindGivesCaptionAndSystemIconAndCode4113ItsOwnLines) {
  const struct {
    std::uint8_t kind;
    QString caption;
    QStyle::StandardPixmap icon;
  } cases[] = {
      {kMsg2Warning, "警告", QStyle::SP_MessageBoxWarning},
      {kMsg2Error, "エラー", QStyle::SP_MessageBoxCritical},
      {kMsg2Information, "情報", QStyle::SP_MessageBoxInformation},
      {kMsg2Confirmation, "確認", QStyle::SP_MessageBoxQuestion},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption.toStdString());
    TMessageBox2 box(Message2InfoRec(c.kind));
    EXPECT_EQ(box.windowTitle(), c.caption);
    const QImage expected = box.style()->standardIcon(c.icon).pixmap(32, 32).toImage();
    EXPECT_EQ(box.findChild<QLabel*>("Icon")->pixmap().toImage(), expected);
  }
  TMessage2InfoRec locked = Message2InfoRec(kMsg2Error);
  // This code turns an Error record into an information box, titled like the Information kind,
  // with its own fixed lines and a single OK.
  locked.Code = kMsg2CodeUpdateLocked;
  TMessageBox2 box(locked);
  EXPECT_EQ(box.windowTitle(), "情報");
  EXPECT_EQ(box.findChild<QLabel*>("Line1")->text(),
            "このデータは、「データの更新」処理を行うことが禁止されています。");
  EXPECT_EQ(box.findChild<QLabel*>("Line3")->text(),
            "開き、[データの更新: 禁止する]項目のチェックを外して下さい。");
  EXPECT_EQ(Captions(ShownButtons(box)), QStringList{"OK(&O)"});
  testkit::SaveScreenshot(box, "message_box2_code_4113");
}

}  // namespace
}  // namespace suirei::testing
