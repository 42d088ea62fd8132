// The dialog "共有データの選択" as a user works it: the grid of a shared area, sorting by a header
// click, the keys that follow the row, choosing with Enter, the code typed into the grid, a new
// area through the input dialog, the search, and Esc that first drops a pending copy.
#include "ui/dialogs/server_sentaku_box.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include "db/shared_data/server_sentaku.h"
#include "modal_driver.h"
#include "shared_area_fixture.h"
#include "support/screenshot.h"
#include "text/ini_file.h"

namespace suirei::db::testing {
namespace {

using ::testing::HasSubstr;

class ServerSentakuBoxTest : public SharedAreaTest {
 protected:
  void SetUp() override {
    SharedAreaTest::SetUp();
    // The dialog is built after the base SetUp has run and before any test body, so a test can
    // still change the shared area (one removes it) before Open fills the grid.
    box_ = std::make_unique<ui::TServerSentakuBox>(*dm_, "ledorazaimu");
  }
  // Prepare must succeed before the dialog is shown; processEvents lets the show be handled so the
  // grid and the key captions can be read at once. An ASSERT in this void helper ends only the
  // helper, not the calling test.
  void Open() {
    ASSERT_TRUE(box_->Prepare());
    box_->show();
    QApplication::processEvents();
  }
  QTableWidget& Grid() { return *box_->findChild<QTableWidget*>("PerfectGrid1"); }
  // Reads the caption of the button named btnF plus the number, e.g. Key(12) reads btnF12: "F12:"
  // followed by the action, or "F12:" alone when the key does nothing for the current row.
  QString Key(int key) {
    return box_->findChild<QPushButton*>(QStringLiteral("btnF%1").arg(key))->text();
  }
  QString Cell(int row, int column) { return Grid().item(row, column)->text(); }

  std::unique_ptr<ui::TServerSentakuBox> box_;
};

TEST_F(ServerSentakuBoxTest, TheGridShowsTheAreasAndSortsByAHeaderClick) {
  Open();
  // The fixture's area is expected on drive D:, which the drive list shows when it is found.
  EXPECT_EQ(box_->findChild<QComboBox*>("cmbDrive")->currentText(), "D:");
  ASSERT_EQ(Grid().rowCount(), 5);
  EXPECT_EQ(Cell(0, 0), "1");
  // A used area shows its term in column 3 with " 期" and its period in column 4 as a range with "
  // ～ ".
  EXPECT_THAT(Cell(0, 3).toStdString(), HasSubstr(" 期"));
  EXPECT_THAT(Cell(0, 4).toStdString(), HasSubstr(" ～ "));
  // Row 1 is a free area: its period is a bare "～".
  EXPECT_EQ(Cell(1, 2), "空き領域");
  EXPECT_EQ(Cell(1, 4), "～");
  // Row 4 is a member of an area: no number in column 0, and its name indented with an ideographic
  // space.
  EXPECT_EQ(Cell(4, 0), "") << "a member has no number";
  EXPECT_TRUE(Cell(4, 2).startsWith(QStringLiteral("　"))) << "indented";
  // The ▲ after the header text marks the column the list is sorted by at opening.
  EXPECT_EQ(Grid().horizontalHeaderItem(5)->text(), "データフォルダ▲");
  testkit::SaveScreenshot(*box_, "server_sentaku_box");

  const QRect header = Grid().horizontalHeader()->geometry();
  // A point 20 pixels into the sixth section and halfway down the header, so the click lands on
  // column 5's header.
  const int x = Grid().horizontalHeader()->sectionViewportPosition(5) + 20;
  QTest::mouseClick(Grid().horizontalHeader()->viewport(), Qt::LeftButton, {},
                    QPoint(x, header.height() / 2));
  // A second sort on the same column turns the order round; the member is still listed right under
  // its area, not sorted among the others.
  EXPECT_EQ(Grid().horizontalHeaderItem(5)->text(), "データフォルダ▼");
  EXPECT_THAT(Cell(0, 5).toStdString(), HasSubstr("sv0004"));
  EXPECT_THAT(Cell(1, 5).toStdString(), HasSubstr("sv0004/0001")) << "the member stays below";
}

TEST_F(ServerSentakuBoxTest, TheKeysFollowTheRowAndEnterChoosesIt) {
  Open();
  // Row 4 is the member row, where F12 offers nothing.
  Grid().setCurrentCell(4, 1);
  EXPECT_EQ(Key(12), "F12:") << "a member";
  Grid().setCurrentCell(1, 1);
  EXPECT_EQ(Key(2), "F2:") << "nothing to copy in a free area";
  EXPECT_EQ(Key(12), "F12:選択");
  EXPECT_EQ(Key(4), "F4:領域追加");
  // Row 2 is a used area, which can be copied; Enter on it accepts the dialog with that row's
  // folder.
  Grid().setCurrentCell(2, 1);
  EXPECT_EQ(Key(2), "F2:コピー");
  QTest::keyClick(&Grid(), Qt::Key_Return);
  EXPECT_EQ(box_->result(), QDialog::Accepted);
  // In the opening order row 2 is the area sv0003.
  EXPECT_EQ(std::filesystem::path(box_->ChosenFolder()), Area("sv0003"));
}

TEST_F(ServerSentakuBoxTest, ACodeTypedIntoTheGridFocusesTheNextRowWithIt) {
  Open();
  // The code of row 0. It is typed in lower case, so the match must ignore case.
  const QString code = Cell(0, 1);
  ASSERT_FALSE(code.isEmpty());
  Grid().setCurrentCell(1, 1);
  QTest::keyClicks(&Grid(), code.toLower());
  // Waits up to 3 seconds, as the current row need not move on the keystrokes themselves.
  EXPECT_TRUE(QTest::qWaitFor([&] { return Grid().currentRow() != 1; }, 3000));
  EXPECT_EQ(Grid().currentRow(), 2) << "searched from the row after the current one";
}

TEST_F(ServerSentakuBoxTest, F4AddsTheAreaNamedInTheInputDialog) {
  Open();
  QString proposed;
  // Queued before F4 is pressed, so it runs inside the input dialog's own event loop while that
  // dialog is modal.
  QTimer::singleShot(0, [&] {
    auto* input = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(input, nullptr);
    proposed = input->textValue();
    testkit::SaveScreenshot(*input, "server_sentaku_box_add_area");
    input->setTextValue(QStringLiteral("Kessan2026"));
    input->accept();
  });
  QTest::keyClick(&Grid(), Qt::Key_F4);
  // The dialog proposes sv0005 as the next area name.
  EXPECT_EQ(proposed, "sv0005");
  // The typed "Kessan2026" is created as the folder "kessan2026", in lower case.
  EXPECT_TRUE(std::filesystem::is_directory(Area("kessan2026")));
  // The new area becomes the current row and is labelled 新しい領域.
  EXPECT_EQ(Cell(Grid().currentRow(), 2), "新しい領域");
  EXPECT_THAT(Cell(Grid().currentRow(), 5).toStdString(), HasSubstr("kessan2026"));
}

TEST_F(ServerSentakuBoxTest, EscFirstDropsAPendingCopyThenCloses) {
  Open();
  Grid().setCurrentCell(0, 1);
  // F2 on a used area starts a copy and turns F2 into 貼り付け.
  QTest::keyClick(&Grid(), Qt::Key_F2);
  EXPECT_TRUE(box_->Model().CopyPending());
  EXPECT_EQ(Key(2), "F2:貼り付け");
  testkit::SaveScreenshot(*box_, "server_sentaku_box_copy_pending");
  // The first Esc only drops the pending copy; the dialog stays open, and only the second Esc
  // rejects it.
  QTest::keyClick(&Grid(), Qt::Key_Escape);
  EXPECT_FALSE(box_->Model().CopyPending());
  EXPECT_TRUE(box_->isVisible());
  QTest::keyClick(&Grid(), Qt::Key_Escape);
  EXPECT_FALSE(box_->isVisible());
  EXPECT_EQ(box_->result(), QDialog::Rejected);
}

// 検索 asks for the conditions and lists what meets them; 検索解除 lists everything again; the next
// opening starts unfiltered, its search dialog proposing the conditions given last.
TEST_F(ServerSentakuBoxTest, TheSearchFiltersTheListUntilItIsLifted) {
  Open();
  auto* search = box_->findChild<QAbstractButton*>("btnSearch");
  auto* lift = box_->findChild<QAbstractButton*>("btnSearchCancel");
  ASSERT_TRUE(search->isEnabled());
  // 検索解除 stays disabled while no search is in force.
  EXPECT_FALSE(lift->isEnabled());
  // The first function opens the modal conditions window; the second is called with that window to
  // fill it and press OK.
  testkit::RunModal([&] { QTest::mouseClick(search, Qt::LeftButton); return 0; },
                    [&](QWidget& conditions) {
                      EXPECT_EQ(conditions.windowTitle(), "データの検索");
                      QTest::keyClicks(conditions.findChild<QLineEdit*>("edtCode"), "0001");
                      conditions.findChild<QSpinBox*>("edtYear")->setValue(2024);
                      // Index 3 of the month list is kept as Month 3, March.
                      conditions.findChild<QComboBox*>("cmbMonth")->setCurrentIndex(3);
                      testkit::SaveScreenshot(conditions, "data_list_kensaku_box");
                      QTest::mouseClick(conditions.findChild<QPushButton*>("btnOK"),
                                        Qt::LeftButton);
                    });
  EXPECT_EQ(Grid().rowCount(), 0) << "no fiscal year of the areas holds March 2024";
  EXPECT_TRUE(lift->isEnabled());
  QTest::mouseClick(lift, Qt::LeftButton);
  EXPECT_EQ(Grid().rowCount(), 5);
  EXPECT_FALSE(lift->isEnabled());

  // Kept carries the last conditions; Prepare with them must still start unfiltered.
  const db::TServerSentakuKept kept = box_->Kept();
  EXPECT_EQ(kept.search.CodePrefix, "0001");
  EXPECT_EQ(kept.search.Month, 3);
  ASSERT_TRUE(box_->Prepare(kept));
  EXPECT_EQ(Grid().rowCount(), 5) << "each opening starts without a search";
}

// 情報 shows the details of an area's data set; a new list name goes into the area's information
// file and the list. The status clearing is not offered for a shared area.
TEST_F(ServerSentakuBoxTest, TheDetailsOfAnAreaChangeItsListName) {
  Open();
  auto* info = box_->findChild<QAbstractButton*>("btnDataInfo");
  Grid().setCurrentCell(1, 1);
  // With a free area current the button is disabled, so there is no dialog to wait for.
  EXPECT_FALSE(info->isEnabled()) << "a free area has no details";
  Grid().setCurrentCell(0, 1);
  ASSERT_TRUE(info->isEnabled());
  // Starts true so the check below fails if the details dialog never ran the callback.
  bool clearingOffered = true;
  testkit::RunModal([&] { QTest::mouseClick(info, Qt::LeftButton); return 0; },
                    [&](QWidget& details) {
                      clearingOffered = details.findChild<QCheckBox*>("chkStatusClear")->isEnabled();
                      auto* name = details.findChild<QLineEdit*>("edtDataListName");
                      name->setText(QStringLiteral("共有の翠嶺"));
                      QTest::mouseClick(details.findChild<QPushButton*>("btnOk"), Qt::LeftButton);
                    });
  EXPECT_FALSE(clearingOffered);
  // Row 0 is area sv0001; the new name must land in its ldacc.ini under DATAINFO.
  text::IniFile ini(Area("sv0001") / "ldacc.ini");
  EXPECT_EQ(ini.ReadString("DATAINFO", "DATALISTNAME", ""), "共有の翠嶺");
  EXPECT_EQ(Cell(0, 2), "共有の翠嶺");
}

TEST_F(ServerSentakuBoxTest, TheUpdateButtonRebuildsTheListOnConsent) {
  Open();
  // A new folder made after the dialog opened; it shows only when the list is rebuilt.
  std::filesystem::create_directories(Area("sv0009"));
  // One answer per question: the first click is declined, the second is consented to.
  user_.answers = {MessageAnswer::No, MessageAnswer::Yes};
  auto* update = box_->findChild<QAbstractButton*>("btnListUpdate");
  QTest::mouseClick(update, Qt::LeftButton);
  EXPECT_EQ(Grid().rowCount(), 5) << "declined";
  QTest::mouseClick(update, Qt::LeftButton);
  ASSERT_EQ(Grid().rowCount(), 6);
  EXPECT_THAT(Cell(5, 5).toStdString(), HasSubstr("sv0009"));
  EXPECT_TRUE(box_->isEnabled()) << "given back after the progress window";
  // The rebuild shows exactly one progress window, captioned 更新中.
  ASSERT_EQ(user_.progress.size(), 1u);
  EXPECT_EQ(user_.progress[0].caption, "更新中");
}

TEST_F(ServerSentakuBoxTest, TheListPrintsAsTheGridShowsIt) {
  Open();
  EXPECT_EQ(Key(8), "F8:印刷");
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  const std::filesystem::path pdf = scratch_ / "list.pdf";
  printer.setOutputFileName(QString::fromStdString(pdf.string()));
  box_->PrintList(printer);
  const std::string bytes = testkit::ReadFileBytes(pdf);
  // The file must start as a PDF and hold more than 2000 bytes, so the list was drawn into it.
  EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
  EXPECT_GT(bytes.size(), 2000u);

  // The page for a person to look at.
  const auto document = box_->ListDocument();
  // Laid out 900 pixels wide; the image then takes the document's resulting size.
  document->setTextWidth(900);
  QImage page(document->size().toSize(), QImage::Format_RGB32);
  page.fill(Qt::white);
  QPainter painter(&page);
  document->drawContents(&painter);
  painter.end();
  page.save(QString::fromStdString((std::filesystem::path(SUIREI_SCREENSHOT_DIR) /
                                    "server_sentaku_box_printed.png").string()));
}

TEST_F(ServerSentakuBoxTest, WithoutASharedAreaTheDriveListSaysSo) {
  // The shared area is gone before Open, so Prepare finds nothing to list.
  std::filesystem::remove_all(Area());
  Open();
  EXPECT_EQ(box_->findChild<QComboBox*>("cmbDrive")->currentText(),
            "[ledorazaimu]が見つかりません");
  EXPECT_EQ(Grid().rowCount(), 0);
  EXPECT_EQ(Key(4), "F4:");
  testkit::SaveScreenshot(*box_, "server_sentaku_box_no_drive");
  // Printing with no list shown gives the user one message and nothing else.
  QTest::keyClick(&Grid(), Qt::Key_F8);
  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_EQ(user_.messages[0].text, "共有データリストが表示されていません。");
}

}  // namespace
}  // namespace suirei::db::testing
