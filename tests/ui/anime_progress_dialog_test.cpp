// The progress window around a long step: what the user sees and what is given back after it,
// however the window ends; the shipped animation, a missing one, and the cancel button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMovie>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <memory>
#include <string>

#include "support/screenshot.h"
#include "support/testkit.h"
#include "ui/messages/anime_progress_dialog.h"

namespace suirei::testing {
namespace {

using ui::TxAnimeProgressDialog;

// Stands for the window the dialog disables; the constructor shows it and pumps events so it is on
// screen before any dialog is centred on it.
struct Owner {
  Owner() {
    window.setWindowTitle("翠嶺連動コンポーネント");
    window.resize(677, 439);
    window.show();
    QApplication::processEvents();
  }
  QMainWindow window;
};

// Sets the dialog up with the shipped animation and no cancel button, which is why btnCancel is
// expected not to exist at all rather than be hidden.
std::unique_ptr<TxAnimeProgressDialog> GenerationProgress() {
  auto dialog = std::make_unique<TxAnimeProgressDialog>();
  dialog->SetCaption("連動データの作成中");
  dialog->SetInfoLabel("連動データの作成中です…");
  dialog->SetAviFile(ui::ProgressAnimationPath());
  dialog->SetCancelBtnShow(false);
  return dialog;
}

// Checks for null first, since overrideCursor() gives null when no override cursor is set.
bool WaitCursorShown() {
  return QApplication::overrideCursor() != nullptr &&
         QApplication::overrideCursor()->shape() == Qt::WaitCursor;
}

TEST(AnimeProgressDialogTest, LongStepRunsUnderTheWindowAndEverythingIsGivenBackAfterIt) {
  // Runs once ending with Close() and once by destroying the dialog object; both paths must delete
  // the window, re-enable the owner and remove the wait cursor.
  for (const bool byClose : {true, false}) {
    SCOPED_TRACE(byClose ? "Close" : "destroyed");
    Owner owner;
    auto dialog = GenerationProgress();
    dialog->Execute(&owner.window);
    // A QPointer turns null when its widget is deleted, which lets the check after the dialog ends
    // prove the window is gone.
    QPointer<QWidget> window = dialog->Handle();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "連動データの作成中");
    EXPECT_EQ(window->findChild<QLabel*>("InfoLabel")->text(), "連動データの作成中です…");
    auto* animation = window->findChild<QLabel*>("Animate");
    ASSERT_TRUE(animation->isVisible());
    ASSERT_NE(animation->movie(), nullptr);
    EXPECT_GT(animation->movie()->frameCount(), 1);
    EXPECT_TRUE(dialog->AnimeActive());
    EXPECT_EQ(window->findChild<QPushButton*>("btnCancel"), nullptr);
    EXPECT_FALSE(owner.window.isEnabled());
    EXPECT_TRUE(window->isEnabled());
    EXPECT_TRUE(WaitCursorShown());
    // The window's centre must lie within 8 pixels, by Manhattan distance, of the owner's centre.
    EXPECT_LE((window->frameGeometry().center() - owner.window.frameGeometry().center())
                  .manhattanLength(), 8);
    if (byClose) testkit::SaveScreenshot(*window, "progress_generation");

    QThread::msleep(150);  // the caller's work
    // Text set while the window shows appears at once, with no new Execute.
    dialog->SetInfoLabel("連動データ（3行目）の作成中…");
    EXPECT_EQ(window->findChild<QLabel*>("InfoLabel")->text(), "連動データ（3行目）の作成中…");

    if (byClose)
      dialog->Close();
    else
      dialog.reset();
    // Lets queued events run before checking that the window is gone and the owner is back.
    QApplication::processEvents();
    EXPECT_EQ(window, nullptr);
    EXPECT_TRUE(owner.window.isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  }
}

// Disabling a window takes its focus away: back from the step, Enter would not press the button
// the user was on. The focus is back where the user left it, after the step and while a message
// shows.
TEST(AnimeProgressDialogTest, TheOwnersFocusStaysWhereTheUserLeftIt) {
  for (const bool suspended : {false, true}) {
    SCOPED_TRACE(suspended ? "a message during the step" : "after the step");
    Owner owner;
    auto* buttons = new QWidget;
    auto* next = new QPushButton("次へ", buttons);
    new QPushButton("ｷｬﾝｾﾙ", buttons);
    owner.window.setCentralWidget(buttons);
    // The owner must be the active window before setFocus, so the focus widget checked at the end
    // is the one set here.
    owner.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner.window));
    next->setFocus();
    auto dialog = GenerationProgress();
    dialog->Execute(&owner.window);
    // Suspend stands for a message shown during the step; both it and Close must hand focus back
    // to the button.
    if (suspended) dialog->Suspend();
    else dialog->Close();
    QApplication::processEvents();
    EXPECT_EQ(owner.window.focusWidget(), next);
  }
}

// Two dialogs on one owner nest: closing the inner one must leave the owner disabled and the wait
// cursor up, and only closing the outer one restores both.
TEST(AnimeProgressDialogTest, InnerWindowLeavesTheOwnerToTheOuterOne) {
  Owner owner;
  auto outer = GenerationProgress();
  auto inner = GenerationProgress();
  inner->SetCaption("接続中");
  outer->Execute(&owner.window);
  inner->Execute(&owner.window);
  inner->Close();
  EXPECT_FALSE(owner.window.isEnabled());
  EXPECT_TRUE(WaitCursorShown());
  outer->Close();
  EXPECT_TRUE(owner.window.isEnabled());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(AnimeProgressDialogTest, MissingAnimationFileShowsCaptionAndTextWithoutAnimation) {
  testkit::ScratchDir dir;
  for (const auto position :
       {ui::TLabelPosition::RightOfAnimation, ui::TLabelPosition::BelowAnimation}) {
    auto dialog = GenerationProgress();
    // A name absent from the empty scratch folder, with a blank, quotes and non-ASCII text; the
    // dialog must still show, just without animation.
    dialog->SetAviFile(dir / "無い \"progress\".gif");
    dialog->SetLabelPosition(position);
    // With no owner the window is expected to stay on top of others.
    dialog->Execute(nullptr);
    QWidget* window = dialog->Handle();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(window->windowTitle(), "連動データの作成中");
    auto* label = window->findChild<QLabel*>("InfoLabel");
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->text(), "連動データの作成中です…");
    EXPECT_FALSE(window->findChild<QLabel*>("Animate")->isVisible());
    EXPECT_FALSE(dialog->AnimeActive());
    // Asking to play has no effect when no animation was loaded.
    dialog->PlayAnimation(true);
    EXPECT_FALSE(dialog->AnimeActive());
    testkit::SaveScreenshot(*window, position == ui::TLabelPosition::RightOfAnimation
                                         ? "progress_without_animation"
                                         : "progress_without_animation_label_below");
    dialog->Close();
  }
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// SetCancelBtnShow is left untouched, so the cancel button is shown by default; with the label
// below the animation, the text sits lower than the animation's bottom edge.
TEST(AnimeProgressDialogTest, CancelButtonSetsTheFlagWhileTheOwnerIsDisabled) {
  Owner owner;
  TxAnimeProgressDialog dialog;
  dialog.SetCaption("更新中");
  dialog.SetInfoLabel("データリスト（12行目）の更新中…");
  dialog.SetAviFile(ui::ProgressAnimationPath());
  dialog.SetLabelPosition(ui::TLabelPosition::BelowAnimation);
  dialog.Execute(&owner.window);
  auto* cancel = dialog.Handle()->findChild<QPushButton*>("btnCancel");
  ASSERT_NE(cancel, nullptr);
  EXPECT_EQ(cancel->text(), "キャンセル");
  auto* animation = dialog.Handle()->findChild<QLabel*>("Animate");
  EXPECT_GT(dialog.Handle()->findChild<QLabel*>("InfoLabel")->y(),
            animation->geometry().bottom());
  testkit::SaveScreenshot(*dialog.Handle(), "progress_with_cancel");
  EXPECT_FALSE(dialog.Cancelled());
  // The click reaches the button even though the owner is disabled, because only the owner and not
  // the dialog is disabled.
  QTest::mouseClick(cancel, Qt::LeftButton);
  EXPECT_TRUE(dialog.Cancelled());
  dialog.Close();
  // Executing again clears the flag set by the earlier click.
  dialog.Execute(&owner.window);
  EXPECT_FALSE(dialog.Cancelled());
  dialog.Close();
  EXPECT_TRUE(owner.window.isEnabled());
}

}  // namespace
}  // namespace suirei::testing
