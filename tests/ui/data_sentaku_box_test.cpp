// The dialog "データ選択" as a user works it, on an office group with a damaged, an update-locked,
// a consolidated and a shared data set: the grid and its colours, sorting by a header click, a
// code typed into the grid, choosing with Enter and a double click, Esc back to the data set of
// the opening, the details dialog, the automatic sharing switch and the lock cell of
// client/server operation.
#include "ui/dialogs/data_sentaku_box.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "data_sentaku_fixture.h"
#include "db/data_list/data_sentaku.h"
#include "modal_driver.h"
#include "support/screenshot.h"
#include "text/ini_file.h"
#include "ui/base/product_text.h"
#include "ui/dialogs/data_info_box.h"

namespace suirei::db::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Helpers here build, prepare and show the data selection box over the office group set up by
// DataSentakuTest, and find its widgets by object name.
class DataSentakuBoxTest : public DataSentakuTest {
 protected:
  void Make(const std::string& lines = LinkProgramParamLines(),
            const ui::TDataSentakuColors& colors = {}) {
    // Assigning a new unique_ptr deletes any box from an earlier Make in the same test, so each
    // call starts from a new window.
    box_ = std::make_unique<ui::TDataSentakuBox>(*dm_, 120, "ledorazaimu", colors);
    box_->SetParameters(lines);
  }
  void Open(const std::string& lines = LinkProgramParamLines()) {
    Make(lines);
    // ASSERT inside a helper returns only from the helper. A failed Prepare leaves box_ unshown,
    // and the calling test goes on to fail on its own checks.
    ASSERT_TRUE(box_->Prepare());
    box_->show();
    // Lets the show and layout events run, so visibility, geometry and focus reflect the window as
    // it is displayed.
    QApplication::processEvents();
  }
  QTableWidget& Grid() { return *box_->findChild<QTableWidget*>("PerfectGrid1"); }
  QString Key(int key) {
    return box_->findChild<QPushButton*>(QStringLiteral("btnF%1").arg(key))->text();
  }
  // The cell must hold an item; an empty cell without one would be dereferenced as null.
  QString Cell(int row, int column) { return Grid().item(row, column)->text(); }
  // Scans column 1, the code column, for an exact match. Throwing rather than returning -1 keeps a
  // missing code from being used as a row index; gtest reports the exception as a failure.
  int RowWithCode(const char* code) {
    for (int r = 0; r < Grid().rowCount(); ++r)
      if (Cell(r, 1) == QString::fromUtf8(code)) return r;
    throw std::runtime_error(std::string("no row with code ") + code);
  }
  void ClickHeader(int column) {
    QHeaderView* header = Grid().horizontalHeader();
    // Clicks 10 pixels inside the section's left edge at mid-height. sectionViewportPosition is in
    // viewport coordinates, so the click lands on that section even if the header is scrolled.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 10, header->height() / 2));
  }
  QPoint CellCentre(int row, int column) {
    // visualItemRect is in viewport coordinates, which is what clicks sent to Grid().viewport()
    // need.
    return Grid().visualItemRect(Grid().item(row, column)).center();
  }

  std::unique_ptr<ui::TDataSentakuBox> box_;
};

TEST_F(DataSentakuBoxTest, TheGridShowsTheRowsWithTheirMarksAndOnlyTheKeysOfASelectionList) {
  // Opening with data folder 3 makes row 1 current, as the expectation on currentRow checks.
  sys_.DataDir = DataFolder(3);
  Open();
  EXPECT_EQ(box_->windowTitle(), "データ選択");
  ASSERT_EQ(Grid().rowCount(), 8);
  EXPECT_EQ(Grid().currentRow(), 1) << "the data set of the opening is selected";
  EXPECT_EQ(Cell(0, 0), "1");
  EXPECT_EQ(Cell(0, 2), "翠嶺工業");
  EXPECT_EQ(Cell(0, 3), "25 期");
  EXPECT_EQ(Cell(5, 0), "") << "a member has no number";
  EXPECT_EQ(Cell(5, 2), "01 支店一");
  EXPECT_EQ(Cell(6, 14), "6") << "the parent's place in the loaded list, hidden rows counted";
  EXPECT_EQ(Cell(6, 15), "2") << "the second member";
  // These columns hold bookkeeping values, such as the parent's place, the member number and the
  // damage flag. They stay hidden, while column 8 is shown in standalone operation.
  for (int c : {7, 9, 10, 11, 12, 13, 14, 15, 16}) EXPECT_TRUE(Grid().isColumnHidden(c)) << c;
  EXPECT_FALSE(Grid().isColumnHidden(8)) << "the share column of standalone operation";

  const int damaged = RowWithCode("1202");
  EXPECT_EQ(Grid().item(damaged, 2)->foreground().color(), QColor(Qt::red));
  EXPECT_EQ(Cell(damaged, 16), "1");
  EXPECT_FALSE(Grid().item(RowWithCode("0008"), 8)->icon().isNull()) << "held on the server";
  EXPECT_TRUE(Grid().item(RowWithCode("0001"), 8)->icon().isNull());

  for (int key = 1; key <= 8; ++key) EXPECT_EQ(Key(key), QStringLiteral("F%1:").arg(key));
  EXPECT_EQ(Key(12), "F12:選択");
  for (int key = 9; key <= 11; ++key)
    EXPECT_EQ(box_->findChild<QPushButton*>(QStringLiteral("btnF%1").arg(key)), nullptr)
        << "the band has no F9 to F11";
  EXPECT_FALSE(box_->findChild<QToolButton*>("btnSearch")->isEnabled());
  EXPECT_TRUE(box_->findChild<QCheckBox*>("cboxAutoKyoyu")->isVisible());
  testkit::SaveScreenshot(*box_, "data_sentaku_box");
  // setCurrentCell updates the function keys at once, so Key(12) can be read with no event
  // processing in between.
  Grid().setCurrentCell(damaged, 1);
  EXPECT_EQ(Key(12), "F12:");
  Grid().setCurrentCell(RowWithCode("0008"), 1);
  EXPECT_EQ(Key(12), "F12:") << "shared data by hand: take it first";
}

// The partner edition's three colour settings paint the grid: background and alternate rows.
TEST_F(DataSentakuBoxTest, TheEditionsColourSettingsPaintTheRows) {
  // The three integers are passed both to DataSentakuColors and, in the expectations, through
  // WindowsColor. So the test checks that row 0 gets the first value and row 1 the second, not the
  // conversion itself.
  Make(LinkProgramParamLines(),
       ui::DataSentakuColors(std::array<int, 3>{15925230, 14090184, 32768}));
  ASSERT_TRUE(box_->Prepare());
  EXPECT_EQ(Grid().item(0, 2)->background().color(), ui::WindowsColor(15925230));
  EXPECT_EQ(Grid().item(1, 2)->background().color(), ui::WindowsColor(14090184));
}

// Tab walks from the grid through every control that works and back to the grid.
TEST_F(DataSentakuBoxTest, TabReachesEveryWorkingControl) {
  Open();
  Grid().setCurrentCell(RowWithCode("0008"), 1);  // held on the shared server: 共有取得 works
  // With automatic sharing off, the take button works for the server-held row, as the sharing
  // switch test shows.
  box_->findChild<QCheckBox*>("cboxAutoKyoyu")->setChecked(false);
  Grid().setFocus();
  QStringList reached;
  // At most 12 Tab presses, so a focus chain that never returns to the grid ends the loop. The
  // names reached are kept for the failure message.
  for (int step = 0; step < 12; ++step) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    if (QApplication::focusWidget() == &Grid()) break;
    reached << QApplication::focusWidget()->objectName();
  }
  EXPECT_EQ(QApplication::focusWidget(), &Grid()) << reached.join(' ').toStdString();
  // Only that each control is reached is checked, not the order.
  for (const char* name : {"cboxAutoKyoyu", "btnKyoyuGet", "btnDataInfo", "btnListUpdate"})
    EXPECT_TRUE(reached.contains(name)) << name << " in " << reached.join(' ').toStdString();
}

TEST_F(DataSentakuBoxTest, AnUpdateLockedDataSetThatNeedsAnUpdateIsWrittenInGrey) {
  // Processing type 3 lists 11 rows against the default 8, including a free row at the end.
  Open("SyoriType=3");
  ASSERT_EQ(Grid().rowCount(), 11);
  // Row 1204 is drawn in grey (128,128,128) and column 12 holds 1. Row 0001 is not grey, so the
  // colour follows that flag.
  EXPECT_EQ(Grid().item(RowWithCode("1204"), 2)->foreground().color(), QColor(128, 128, 128));
  EXPECT_EQ(Cell(RowWithCode("1204"), 12), "1");
  EXPECT_NE(Grid().item(RowWithCode("0001"), 2)->foreground().color(), QColor(128, 128, 128));
  EXPECT_EQ(Cell(10, 6), "") << "a free row has no version";
  testkit::SaveScreenshot(*box_, "data_sentaku_box_all_rows");
}

TEST_F(DataSentakuBoxTest, AHeaderClickSortsAndASecondClickReversesKeepingTheRow) {
  Open();
  Grid().setCurrentCell(RowWithCode("1203"), 1);
  ClickHeader(1);
  // The header text gains ▲ after one click and ▼ after a second. The row follows its data set,
  // moving from index 7 to 0 as the order reverses.
  EXPECT_EQ(Grid().horizontalHeaderItem(1)->text(), "コード▲");
  EXPECT_EQ(Cell(0, 1), "0001");
  EXPECT_EQ(Cell(7, 1), "1203");
  EXPECT_EQ(Grid().currentRow(), 7) << "the selected data set stays selected";
  ClickHeader(1);
  EXPECT_EQ(Grid().horizontalHeaderItem(1)->text(), "コード▼");
  EXPECT_EQ(Cell(0, 1), "1203");
  EXPECT_EQ(Grid().currentRow(), 0);
}

TEST_F(DataSentakuBoxTest, ACodeTypedQuicklySelectsTheNextRowWhoseCodeStartsWithIt) {
  Open();
  Grid().setCurrentCell(RowWithCode("1203"), 1);
  auto* search = box_->findChild<QLineEdit*>("txtIncSerch");
  // Keys typed into the grid go to the search edit, which appears beside the grid.
  QTest::keyClicks(&Grid(), "12");
  EXPECT_TRUE(search->isVisible());
  EXPECT_EQ(search->text(), "12");
  const QRect grid = Grid().geometry();
  // The edit sits at the grid's left plus a tenth of its width plus 4, and 12 pixels above the
  // grid's top.
  EXPECT_EQ(search->x(), grid.left() + grid.width() / 10 + 4);
  EXPECT_EQ(search->y(), grid.top() - 12);
  testkit::SaveScreenshot(*box_, "data_sentaku_box_search");
  // The search runs when the edit hides again, within 3 seconds. From 1203 it moves forward to the
  // next code starting with 12, which is 1201.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !search->isVisible(); }, 3000));
  EXPECT_EQ(Cell(Grid().currentRow(), 1), "1201") << "searched from the row after the current";

  QTest::keyClicks(&Grid(), "000000007");  // the ninth character joins the search only
  // The edit keeps eight characters. With no code matching them, the current row stays on 1201.
  EXPECT_EQ(search->text(), "00000000");
  EXPECT_TRUE(QTest::qWaitFor([&] { return !search->isVisible(); }, 3000));
  EXPECT_EQ(Cell(Grid().currentRow(), 1), "1201") << "no code starts with nine characters";
}

TEST_F(DataSentakuBoxTest, EnterChoosesTheRowAndTheOrderIsStoredOnClosing) {
  // The box is built but not prepared or shown here; Execute runs modally, and the driver acts
  // once the dialog appears.
  Make();
  const int result = testkit::RunModal([&] { return box_->Execute(); }, [&](QWidget&) {
    ClickHeader(0);
    // After sorting by column 0 the members follow their parent, so two rows below 0007 is its
    // second member.
    Grid().setCurrentCell(RowWithCode("0007") + 2, 1);  // its second member, 支店二
    QTest::keyClick(&Grid(), Qt::Key_Return);
  });
  EXPECT_EQ(result, TDataSentaku::kResultSelected);
  EXPECT_EQ(sys_.DataDir, DataFolder(7) + "/0002");
  // On closing, the sort column 0 and the sort type from the single header click are stored in
  // KENSAKUJYOKEN.
  EXPECT_EQ(QueryText(SysDb(), "SELECT SORTCOL||'/'||SORTTYPE FROM KENSAKUJYOKEN"), "0/1");
  EXPECT_THAT(user_.messages, IsEmpty());
}

// A sizeable window: it opens with the size its operator left it with, and enters itself in the
// process history of an open data set while it shows.
TEST_F(DataSentakuBoxTest, TheWindowKeepsItsOperatorsSizeAndItsHistoryEntry) {
  // Opening data set 1 gives the window a process history database to enter itself into.
  ASSERT_TRUE(dm_->fnAccDatConnected("", DataFolder(1), false));
  const QSize left(1100, 700);
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening);
    // Each opening builds a new box, so the size on the second opening comes from storage, not
    // from the same widget.
    Make();
    QSize shown;
    testkit::RunModal([&] { return box_->Execute(); }, [&](QWidget& dialog) {
      shown = dialog.size();
      if (opening == 0) dialog.resize(left);
      EXPECT_EQ(QueryText(UserDb(1), "SELECT JOBNAME FROM OPINF"), "データ選択");
      QTest::keyClick(&Grid(), Qt::Key_Escape);
    });
    if (opening == 1) {
      // The second opening must show the 1100x700 left by the first.
      EXPECT_EQ(shown, left);
    }
  }
  // Both windows removed their history entries on closing.
  EXPECT_EQ(QueryText(UserDb(1), "SELECT COUNT(*) FROM OPINF"), "0");
}

TEST_F(DataSentakuBoxTest, ARefusedChoiceKeepsTheWindowAndEscReturnsToTheOpeningDataSet) {
  sys_.DataDir = DataFolder(5);  // in use by another operator
  Make();
  bool stayedOpen = false;
  const int result = testkit::RunModal([&] { return box_->Execute(); }, [&](QWidget& dialog) {
    const int damaged = RowWithCode("1202");
    // Double-clicking the damaged row raises no message and does not close the window.
    QTest::mouseDClick(Grid().viewport(), Qt::LeftButton, {}, CellCentre(damaged, 2));
    Grid().setCurrentCell(RowWithCode("1201"), 1);
    // F12 on 1201, in use by another operator, gives one message and keeps the window.
    QTest::keyClick(&Grid(), Qt::Key_F12);
    stayedOpen = dialog.isVisible() && user_.messages.size() == 1;
    // Esc checks the opening data set, folder 5, again; it is in use too, so a second message
    // follows and DataDir stays on folder 5.
    QTest::keyClick(&Grid(), Qt::Key_Escape);
  });
  EXPECT_TRUE(stayedOpen) << "a damaged row does nothing; a data set in use is told and stays";
  EXPECT_EQ(result, TDataSentaku::kResultCancelled);
  ASSERT_EQ(user_.messages.size(), 2u) << "the cancel checks the opening data set again";
  EXPECT_THAT(user_.messages[1].text, HasSubstr("使用中のため処理が行えません。"));
  EXPECT_EQ(sys_.DataDir, DataFolder(5));
}

TEST_F(DataSentakuBoxTest, TheDetailsDialogProposesTheCompanyNameAndClearsAStatusLeftInUse) {
  Open();
  Grid().setCurrentCell(RowWithCode("1201"), 1);
  QString status;
  bool valuesAligned = false;
  bool stayedOnEmptyName = false;
  testkit::RunModal(
      [&] {
        QTest::mouseClick(box_->findChild<QToolButton*>("btnDataInfo"), Qt::LeftButton);
        return 0;
      },
      [&](QWidget& dialog) {
        status = dialog.findChild<QLabel*>("lblStatus")->text();
        // Both groups' values in one column, clear of the widest label.
        const auto left = [&](const char* name) {
          // mapTo gives each label's left edge in dialog coordinates, so labels in different
          // groups compare directly.
          return dialog.findChild<QWidget*>(name)->mapTo(&dialog, QPoint()).x();
        };
        valuesAligned = left("lblStatus") == left("lblCode") &&
                        left("lblRestricted") == left("lblStatus");
        testkit::SaveScreenshot(dialog, "data_info_box");
        auto* name = dialog.findChild<QLineEdit*>("edtDataListName");
        name->clear();
        // OK with an empty name asks the question recorded below. The dialog stays open with the
        // company name put back in the field.
        QTest::mouseClick(dialog.findChild<QPushButton*>("btnOk"), Qt::LeftButton);
        stayedOnEmptyName = dialog.isVisible() && name->text() == "使用中商事株式会社";
        name->setText(QStringLiteral("使用中商事（本社）"));
        // Ticking the clear box makes OK write STATUS 1 to the data set's info file, which lets
        // the row be chosen with Enter.
        dialog.findChild<QCheckBox*>("chkStatusClear")->setChecked(true);
        QTest::mouseClick(dialog.findChild<QPushButton*>("btnOk"), Qt::LeftButton);
      });
  EXPECT_EQ(status, "使用中");
  EXPECT_TRUE(valuesAligned);
  EXPECT_TRUE(stayedOnEmptyName);
  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_EQ(user_.messages[0].text, "データリスト名が入力されていません。会社名を設定しますか？");
  EXPECT_EQ(IniValue(InfoFile(5), "DATASTS", "STATUS"), "1");
  EXPECT_EQ(Cell(Grid().currentRow(), 2), "使用中商事（本社）");
  QTest::keyClick(&Grid(), Qt::Key_Return);
  EXPECT_EQ(box_->result(), QDialog::Accepted) << "the cleared data set may be chosen";
}

TEST_F(DataSentakuBoxTest, TheAutomaticSharingSwitchLetsTheSharedRowBeChosen) {
  Open();
  Grid().setCurrentCell(RowWithCode("0008"), 1);
  EXPECT_TRUE(box_->findChild<QToolButton*>("btnKyoyuGet")->isEnabled());
  // The click switches on automatic sharing in SysDef. The shared row becomes choosable (F12 reads
  // 選択) and the take button is disabled.
  QTest::mouseClick(box_->findChild<QCheckBox*>("cboxAutoKyoyu"), Qt::LeftButton);
  EXPECT_TRUE(dm_->SysDef.AutoShareData());
  EXPECT_EQ(Key(12), "F12:選択");
  EXPECT_FALSE(box_->findChild<QToolButton*>("btnKyoyuGet")->isEnabled());
  EXPECT_TRUE(Grid().hasFocus()) << "the focus goes back to the grid";
}

TEST_F(DataSentakuBoxTest, InClientServerOperationTheLockCellLocksAndUnlocksTheRow) {
  // NetMode 1 with a host selects client/server operation. The title gains （サーバー）, column 7
  // replaces column 8, and the automatic sharing box gives way to the data place panel.
  sys_.NetMode = 1;
  sys_.HostName = "127.0.0.1";
  Open();
  EXPECT_EQ(box_->windowTitle(), "データ選択（サーバー）");
  EXPECT_FALSE(Grid().isColumnHidden(7));
  EXPECT_TRUE(Grid().isColumnHidden(8));
  EXPECT_FALSE(box_->findChild<QCheckBox*>("cboxAutoKyoyu")->isVisible());
  EXPECT_TRUE(box_->findChild<QWidget*>("pnlDataPlace")->isVisible());
  Grid().setCurrentCell(2, 1);
  ClickHeader(7);
  // A click on the lock column's header leaves the order, and so the current row, as it was.
  EXPECT_EQ(Grid().currentRow(), 2) << "the lock column's header does not sort";
  const int row = RowWithCode("0001");
  // A click on the lock cell writes 9999 to DATALOCK for record 1. The cell shows an icon with no
  // text, and hidden column 9 holds the value.
  QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, CellCentre(row, 7));
  EXPECT_EQ(QueryText(SysDb(), "SELECT DATALOCK FROM DATALIST WHERE REC=1"), "9999");
  EXPECT_FALSE(Grid().item(RowWithCode("0001"), 7)->icon().isNull()) << "the lock's icon";
  EXPECT_EQ(Cell(RowWithCode("0001"), 7), "");
  EXPECT_EQ(Cell(RowWithCode("0001"), 9), "9999");
  testkit::SaveScreenshot(*box_, "data_sentaku_box_server");
  // The row is looked up again by code, so the second click does not rely on the row index staying
  // put. It writes 0 and clears the icon.
  QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, CellCentre(RowWithCode("0001"), 7));
  EXPECT_EQ(QueryText(SysDb(), "SELECT DATALOCK FROM DATALIST WHERE REC=1"), "0");
  EXPECT_TRUE(Grid().item(RowWithCode("0001"), 7)->icon().isNull());
  EXPECT_THAT(user_.messages, IsEmpty());
}

TEST_F(DataSentakuBoxTest, TheModuleRefusesAProcessingTypeOutOfRangeAndOtherwiseRunsTheWindow) {
  // Parameters are separated by \r. A processing type of 9 is refused with -1 and one message,
  // before any window opens, so no driver is needed.
  EXPECT_EQ(ui::RunDataSentakuModule(*dm_, 120, "ledorazaimu", "SyoriType=9\rJyokenSet=1"), -1);
  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_EQ(user_.messages[0].text, "処理タイプに範囲外の値が設定されました。");

  const int result = testkit::RunModal(
      [&] { return ui::RunDataSentakuModule(*dm_, 120, "ledorazaimu", LinkProgramParamLines()); },
      [](QWidget& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
  EXPECT_EQ(result, TDataSentaku::kResultCancelled);
  // After Esc, DataDir is back on data folder 1, the data set of the opening.
  EXPECT_EQ(sys_.DataDir, DataFolder(1)) << "the data set of the opening, checked again";
}

// A shared data area "ledorazaimu" on a network drive of this machine with one data area.
class DataSentakuShareBoxTest : public DataSentakuBoxTest {
 protected:
  void SetUp() override {
    DataSentakuBoxTest::SetUp();
    // The environment overrides are created after the base SetUp, so scratch_ exists. As
    // unique_ptr members they are undone only when the fixture is destroyed.
    appdata_ = std::make_unique<testkit::ScopedEnv>("SUIREI_COMMON_APPDATA", scratch_ / "appdata");
    drives_ = std::make_unique<testkit::ScopedEnv>("SUIREI_NETWORK_DRIVES", scratch_ / "net");
    std::filesystem::create_directories(Area().parent_path());
    // The shared area holds a copy of data folder 1, so taking it gives the free row that data
    // set's company.
    std::filesystem::copy(DataFolder(1), Area(), std::filesystem::copy_options::recursive);
  }
  std::filesystem::path Area() const { return scratch_ / "net" / "ledorazaimu" / "sv0001"; }

  std::unique_ptr<testkit::ScopedEnv> appdata_, drives_;
};

// In processing type 3 the last row is free. Only a free row can take a shared area; a row with
// its own data set cannot.
TEST_F(DataSentakuShareBoxTest, AFreeRowTakesASharedAreaAndGivesItBackByHand) {
  Open("SyoriType=3");
  auto* get = box_->findChild<QToolButton*>("btnKyoyuGet");
  Grid().setCurrentCell(RowWithCode("0001"), 1);
  EXPECT_FALSE(get->isEnabled()) << "a row with its own data set";
  const int free = Grid().rowCount() - 1;
  Grid().setCurrentCell(free, 1);
  ASSERT_TRUE(get->isEnabled());
  QString title;
  testkit::RunModal(
      [&] {
        QTest::mouseClick(get, Qt::LeftButton);
        return 0;
      },
      [&](QWidget& servers) {
        title = servers.windowTitle();
        auto* grid = servers.findChild<QTableWidget*>("PerfectGrid1");
        // Enter on the first row of 共有データの選択 picks that area after the confirmation message.
        grid->setCurrentCell(0, 1);
        QTest::keyClick(grid, Qt::Key_Return);
      });
  EXPECT_EQ(title, "共有データの選択");
  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_EQ(user_.messages[0].text, "共有データの取得を行います。よろしいですか？");
  // Record 9, the free row, now points at the area on network drive 1 and is marked taken, with
  // KYOYULOCK 1.
  EXPECT_EQ(QueryText(SysDb(), "SELECT PASNAME||'/'||NETDRIVE||'/'||KYOYULOCK FROM DATALIST "
                               "WHERE REC=9"),
            Area().string() + "/1/1");
  // The area's database was copied into folder 0009 beside the other data sets.
  EXPECT_TRUE(std::filesystem::is_regular_file(DataFolder(1) + "/../0009/ldacc.fdb"));
  const int row = Grid().currentRow();
  EXPECT_EQ(Cell(row, 0), "9");
  EXPECT_EQ(Cell(row, 2), "翠嶺工業") << "the row takes the area's data set";
  EXPECT_EQ(Key(12), "F12:選択");

  // Given back by hand: asked, sent under its progress window, and no longer taken here.
  auto* put = box_->findChild<QToolButton*>("btnKyoyuPut");
  ASSERT_TRUE(put->isEnabled());
  // Giving the area back asks for confirmation and clears KYOYULOCK. The give-back button is
  // disabled, and both transfers, receive then send, ran under progress windows.
  QTest::mouseClick(put, Qt::LeftButton);
  ASSERT_EQ(user_.messages.size(), 2u);
  EXPECT_EQ(user_.messages[1].text, "共有データの保管を行います。よろしいですか？");
  EXPECT_EQ(QueryText(SysDb(), "SELECT KYOYULOCK FROM DATALIST WHERE REC=9"), "0");
  EXPECT_FALSE(put->isEnabled());
  ASSERT_EQ(user_.progress.size(), 2u);
  EXPECT_EQ(user_.progress[0].caption, "共有データ受信中");
  EXPECT_EQ(user_.progress[1].caption, "共有データ送信中");
}

}  // namespace
}  // namespace suirei::db::testing
