// The product's message box as a user meets it: the buttons of each kind, the agreement box
// that holds OK back, the focus, and the list area that disappears when there is nothing to list.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <string>

#include "modal.h"
#include "support/screenshot.h"
#include "ui/messages/message_box.h"

namespace suirei::testing {
namespace {

using ui::TMessageBox;

// Every case shares the caption and a two-line main text with \r and markup; only the kind and the
// list lines vary.
TMessageBoxParams Params(int kind, std::vector<std::string> lines) {
  TMessageBoxParams params;
  params.Kind = kind;
  params.Caption = "選択データの状態";
  params.MainText = "このデータは他のオペレータが使用中です。\r<b>共有</b>データを確認して下さい。";
  params.Lines = std::move(lines);
  return params;
}

const std::vector<std::string> kHolderLines = {
    "【データフォルダ】", "　/srv/共有/\"株式会社\" 翠嶺's data", "", "【オペレータ】", "　12"};

QPushButton* Ok(QWidget& box) { return box.findChild<QPushButton*>("btnOK"); }
QPushButton* Cancel(QWidget& box) { return box.findChild<QPushButton*>("btnCancel"); }

struct KindCase {
  int kind;
  bool cancelShown;
  bool agreementShown;
  bool okEnabledBeforeTick;
  const char* focused;  // object name of the button that has the focus when the box opens
};

// Kind 0 shows Cancel and focuses it. Kind 1 shows OK only and focuses it. Kind 2 holds OK back
// until the agreement is ticked. Kind 3 shows the agreement with OK already enabled. Agreed() is
// true exactly when the box was shown, since each shown box is ticked.
TEST(MessageBoxFormTest, EachKindShowsItsButtonsAgreementAndFocus) {
  const KindCase cases[] = {
      {0, true, false, true, "btnCancel"},
      {1, false, false, true, "btnOK"},
      {2, true, true, false, "btnCancel"},
      {3, true, true, true, "btnCancel"},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind));
    TMessageBox box(Params(c.kind, kHolderLines));
    testkit::WhenModal([&](QWidget& shown) {
      EXPECT_EQ(Ok(shown)->text(), "OK");
      EXPECT_EQ(Cancel(shown)->isVisible(), c.cancelShown);
      auto* agree = shown.findChild<QCheckBox*>("chkAgree");
      EXPECT_EQ(agree->isVisible(), c.agreementShown);
      EXPECT_EQ(agree->text(), "同意する");
      EXPECT_EQ(Ok(shown)->isEnabled(), c.okEnabledBeforeTick);
      EXPECT_EQ(shown.focusWidget()->objectName(), c.focused);
      testkit::SaveScreenshot(shown, "message_box_kind" + std::to_string(c.kind));
      if (c.agreementShown) {
        QTest::mouseClick(agree, Qt::LeftButton, {}, QPoint(5, agree->height() / 2));
        EXPECT_TRUE(Ok(shown)->isEnabled());
      }
      QTest::mouseClick(Ok(shown), Qt::LeftButton);
    });
    EXPECT_EQ(box.Execute(), ui::kBoxResultOk);
    EXPECT_EQ(box.Agreed(), c.agreementShown);
  }
}

TEST(MessageBoxFormTest, FocusOnOkWhenAskedAndEscAnswersCancel) {
  TMessageBox box(Params(0, {}));
  // Moves the opening focus to OK, overriding kind 0's default focus on Cancel.
  box.SetFocusOnOk(true);
  QString focused;
  testkit::WhenModal([&](QWidget& shown) {
    focused = shown.focusWidget()->objectName();
    QTest::keyClick(&shown, Qt::Key_Escape);
  });
  EXPECT_EQ(box.Execute(), ui::kBoxResultCancel);
  EXPECT_EQ(focused, "btnOK");
}

// The first box, kind 1 with the list, shows the main text's \r as \n, as plain red text. The
// second, kind 0 with no lines, hides the list and is more than 100 pixels shorter.
TEST(MessageBoxFormTest, EmptyListHidesTheListAreaAndShortensTheWindow) {
  int heightWithList = 0;
  testkit::WhenModal([&](QWidget& shown) {
    auto* list = shown.findChild<QPlainTextEdit*>("memoList");
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->toPlainText().toStdString(),
              "【データフォルダ】\n　/srv/共有/\"株式会社\" 翠嶺's data\n\n【オペレータ】\n　12");
    auto* main = shown.findChild<QLabel*>("lblMessage");
    EXPECT_EQ(main->text(),
              "このデータは他のオペレータが使用中です。\n<b>共有</b>データを確認して下さい。");
    EXPECT_EQ(main->textFormat(), Qt::PlainText);  // the <b> stays text, as the screenshot shows
    EXPECT_EQ(main->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(shown.windowTitle(), "選択データの状態");
    heightWithList = shown.height();
    QTest::mouseClick(Ok(shown), Qt::LeftButton);
  });
  // The static Show answers with MessageAnswer rather than the kBoxResult values.
  EXPECT_EQ(TMessageBox::Show(Params(1, kHolderLines)), MessageAnswer::Ok);

  int heightWithout = 0;
  testkit::WhenModal([&](QWidget& shown) {
    EXPECT_FALSE(shown.findChild<QPlainTextEdit*>("memoList")->isVisible());
    heightWithout = shown.height();
    testkit::SaveScreenshot(shown, "message_box_without_list");
    QTest::mouseClick(Cancel(shown), Qt::LeftButton);
  });
  EXPECT_EQ(TMessageBox::Show(Params(0, {})), MessageAnswer::Cancel);
  EXPECT_GT(heightWithout, 0);
  EXPECT_LT(heightWithout + 100, heightWithList);
}

// The refusal of a shared copy another workstation holds, as the exchange words it: the holder's
// lines with the workstation and the time of the taking all show, none behind a scroll bar.
TEST(MessageBoxFormTest, AShareHoldersLinesAllShow) {
  const std::vector<std::string> lines = {
      "【データフォルダ】", "　/mnt/office/ledorazaimu/sv0001", "", "【オペレータ】", "　20007", "",
      "【オペレータ名】", "　山田（コンピュータ 経理2、2026/12/01 09:00:00 取得）"};
  testkit::WhenModal([&](QWidget& shown) {
    auto* list = shown.findChild<QPlainTextEdit*>("memoList");
    EXPECT_TRUE(list->toPlainText().contains(QStringLiteral("コンピュータ 経理2")));
    // A scroll bar maximum of 0 means no scrolling range: all eight lines fit.
    EXPECT_EQ(list->verticalScrollBar()->maximum(), 0) << "a line behind the scroll bar";
    testkit::SaveScreenshot(shown, "message_box_share_claim");
    QTest::mouseClick(Ok(shown), Qt::LeftButton);
  });
  // DataStatusBox builds the parameters from the main text and the holder's lines.
  TMessageBoxParams params = DataStatusBox("共有データは現在使用されています。", lines);
  EXPECT_EQ(TMessageBox::Show(params), MessageAnswer::Ok);
}

}  // namespace
}  // namespace suirei::testing
