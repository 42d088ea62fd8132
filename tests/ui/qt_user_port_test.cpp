// The windowed user port: each kind and set of buttons in the standard box, answered by clicking
// the real button, and the product's message box behind ShowMessageBox.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <stdexcept>
#include <string>

#include "modal.h"
#include "support/screenshot.h"
#include "ui/messages/qt_user_port.h"

namespace suirei::testing {
namespace {

using ui::TQtUserPort;

struct PortCase {
  const char* name;
  MessageKind kind;
  MessageButtons buttons;
  QMessageBox::Icon icon;
  QString title;
  QStringList captions;
  QString clicked;
  MessageAnswer answer;
};

// Sorted, because the order of box.buttons() is not checked against the screen order.
QStringList Captions(QMessageBox& box) {
  QStringList captions;
  for (QAbstractButton* b : box.buttons()) captions << b->text();
  captions.sort();
  return captions;
}

// Each kind fixes the icon and title, and each button set fixes the captions; clicking the named
// button gives the answer. The Yes and No captions carry mnemonics, OK does not, and one port
// serves every case.
TEST(QtUserPortTest, EachKindAndButtonsAnswerTheClickedButton) {
  const PortCase cases[] = {
      {"info_ok", MessageKind::Information, MessageButtons::Ok, QMessageBox::Information, "情報",
       {"OK"}, "OK", MessageAnswer::Ok},
      {"warning_yes", MessageKind::Warning, MessageButtons::Yes, QMessageBox::Warning, "警告",
       {"はい(&Y)"}, "はい(&Y)", MessageAnswer::Yes},
      {"error_yes", MessageKind::Error, MessageButtons::Yes, QMessageBox::Critical, "エラー",
       {"はい(&Y)"}, "はい(&Y)", MessageAnswer::Yes},
      {"confirm_yes", MessageKind::Confirmation, MessageButtons::YesNo, QMessageBox::Question,
       "確認", {"いいえ(&N)", "はい(&Y)"}, "はい(&Y)", MessageAnswer::Yes},
      {"confirm_no", MessageKind::Confirmation, MessageButtons::YesNo, QMessageBox::Question,
       "確認", {"いいえ(&N)", "はい(&Y)"}, "いいえ(&N)", MessageAnswer::No},
      {"warning_ok", MessageKind::Warning, MessageButtons::OkCancel, QMessageBox::Warning, "警告",
       {"OK", "キャンセル"}, "OK", MessageAnswer::Ok},
      {"warning_cancel", MessageKind::Warning, MessageButtons::OkCancel, QMessageBox::Warning,
       "警告", {"OK", "キャンセル"}, "キャンセル", MessageAnswer::Cancel},
  };
  TQtUserPort port;
  for (const PortCase& c : cases) {
    SCOPED_TRACE(c.name);
    bool looked = false;
    testkit::WhenModal([&](QWidget& shown) {
      auto& box = dynamic_cast<QMessageBox&>(shown);
      looked = true;
      EXPECT_EQ(box.icon(), c.icon);
      EXPECT_EQ(box.windowTitle(), c.title);
      QStringList expected = c.captions;
      expected.sort();
      EXPECT_EQ(Captions(box), expected);
      testkit::SaveScreenshot(box, std::string("user_port_") + c.name);
      for (QAbstractButton* b : box.buttons())
        if (b->text() == c.clicked) QTest::mouseClick(b, Qt::LeftButton);
    });
    // The \r splits the text into two lines.
    EXPECT_EQ(port.ShowMessage(c.kind, "データの更新を行います。\rよろしいですか？", c.buttons),
              c.answer);
    EXPECT_TRUE(looked);
  }
}

// The box is parented to the given window and shows plain text. Each \r becomes \n, and a path
// after ": " moves to a line of its own: "ありません: /srv/書類/2024年" shows as "ありません:" and
// "/srv/書類/2024年". Esc on a YesNo box answers No.
TEST(QtUserPortTest, TextShowsLineBreaksMarkupAndPathsAsTheyAreOverTheParentWindow) {
  QMainWindow main;
  main.resize(600, 400);
  main.show();
  TQtUserPort port(&main);
  QString shownText;
  QWidget* owner = nullptr;
  testkit::WhenModal([&](QWidget& shown) {
    owner = shown.parentWidget();
    auto* label = shown.findChild<QLabel*>("qt_msgbox_label");
    shownText = label->text();
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    testkit::SaveScreenshot(shown, "user_port_markup_text");
    QTest::keyClick(&shown, Qt::Key_Escape);
  });
  EXPECT_EQ(port.ShowMessage(MessageKind::Error,
                             "フォルダ <b>/srv/\"共有\"</b> を開けません。\r処理を終了します。"
                             "\r中間ファイルのフォルダがありません: /srv/書類/2024年",
                             MessageButtons::YesNo),
            MessageAnswer::No);
  EXPECT_EQ(owner, &main);
  EXPECT_EQ(shownText, "フォルダ <b>/srv/\"共有\"</b> を開けません。\n処理を終了します。"
                       "\n中間ファイルのフォルダがありません:\n/srv/書類/2024年")
      << "a path after \": \" on a line of its own";
}

// Kind 0 has a Cancel button, so its click answers Cancel.
TEST(QtUserPortTest, ShowMessageBoxShowsTheProductsBox) {
  TQtUserPort port;
  QString shownName;
  testkit::WhenModal([&](QWidget& shown) {
    shownName = shown.objectName();
    QTest::mouseClick(shown.findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
  });
  TMessageBoxParams params;
  params.Kind = 0;
  params.MainText = "共有データの保管を中止します。";
  EXPECT_EQ(port.ShowMessageBox(params), MessageAnswer::Cancel);
  EXPECT_EQ(shownName, "MessageBox");
}

// Button1's result 1 is returned, and the ticked agreement is written back into rec.Agreed.
TEST(QtUserPortTest, ShowMessage2ShowsTheStructuredBoxAndReturnsTheAgreement) {
  TQtUserPort port;
  TMessage2InfoRec rec = Message2InfoRec(kMsg2Confirmation);
  rec.Lines[0].Text = "このデータを上書きします。";
  rec.AgreeMode = 1;
  rec.AgreeCaption = "上書きに同意する";
  QString shownName;
  testkit::WhenModal([&](QWidget& shown) {
    shownName = shown.objectName();
    auto* agree = shown.findChild<QCheckBox*>("AgreeCheck");
    QTest::mouseClick(agree, Qt::LeftButton, {}, QPoint(5, agree->height() / 2));
    QTest::mouseClick(shown.findChild<QPushButton*>("Button1"), Qt::LeftButton);
  });
  EXPECT_EQ(port.ShowMessage2(rec), 1);
  EXPECT_EQ(rec.Agreed, 1);
  EXPECT_EQ(shownName, "MessageBox2");
}

// The progress window stands over the parent, with the parent disabled, while the step runs; it
// steps aside for a message of the step, and is gone with the parent enabled again once the step
// returns, also when it throws.
TEST(QtUserPortTest, RunWithProgressShowsTheProgressWindowWhileTheStepRuns) {
  QMainWindow main;
  main.resize(600, 400);
  main.show();
  TQtUserPort port(&main);
  // Counts visible top-level windows with the outer step's title, so the nested step's window is
  // never counted.
  const auto progressWindows = [] {
    int shown = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->windowTitle() == "接続中") ++shown;
    return shown;
  };
  for (const bool throws : {false, true}) {
    SCOPED_TRACE(throws ? "throws" : "returns");
    int shownDuringStep = 0, shownUnderMessage = -1, shownAfterMessage = 0;
    bool parentEnabledDuringStep = true;
    const auto run = [&] {
      port.RunWithProgress("接続中", "会計データに接続中です…", [&] {
        shownDuringStep = progressWindows();
        parentEnabledDuringStep = main.isEnabled();
        // A message of the step: the progress window steps aside while it shows.
        testkit::WhenModal([&](QWidget& box) {
          shownUnderMessage = progressWindows();
          QTest::keyClick(&box, Qt::Key_Escape);
        });
        port.ShowMessage(MessageKind::Warning, "共有データから受信できません。", MessageButtons::Ok);
        // Once the message is answered, the progress window is back while the step goes on.
        shownAfterMessage = progressWindows();
        if (throws) throw std::runtime_error("lost");
      });
    };
    if (throws) {
      EXPECT_THROW(run(), std::runtime_error);
    } else {
      run();
    }
    EXPECT_EQ(shownDuringStep, 1);
    EXPECT_FALSE(parentEnabledDuringStep);
    EXPECT_EQ(shownUnderMessage, 0);
    EXPECT_EQ(shownAfterMessage, 1);
    // Lets pending events run before the windows left after the step are counted.
    QApplication::processEvents();
    EXPECT_EQ(progressWindows(), 0);
    EXPECT_TRUE(main.isEnabled());
  }
  // A step inside a step: the outer window comes back, and keeps its owner disabled, until the
  // outer step ends.
  bool enabledBetween = true;
  // After the inner step ends, the parent is still disabled until the outer step returns.
  port.RunWithProgress("接続中", "会計データに接続中です…", [&] {
    port.RunWithProgress("共有データ受信中", "共有データから受信中…", [] {});
    enabledBetween = main.isEnabled();
  });
  EXPECT_FALSE(enabledBetween);
  EXPECT_TRUE(main.isEnabled());
}

}  // namespace
}  // namespace suirei::testing
