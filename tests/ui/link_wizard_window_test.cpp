// The wizard window as a user goes through it on sample (a): the data page's check and
// selection, a period chosen on the selector, tax excluded, a file named, the summary and the
// finish that writes the intermediate file; and the ways out (cancel, the file page's refusals).
#include "ui/wizard/link_wizard_window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include "app/run/breakdown_choice.h"
#include "app/run/link_run.h"
#include "app/startup/startup.h"
#include "dm_fixture.h"
#include "export/gaikyosyo_data_export.h"
#include "link/link_settings_file.h"
#include "support/screenshot.h"
#include "ui/widgets/kikan_panel16.h"
#include "ui/widgets/tx_wizard.h"

namespace suirei::ui::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class MainFormTest : public db::testing::DmTest {
 protected:
  void SetUp() override {
    Open();
    ASSERT_TRUE(dm_->fnAccDefConnected("", true));
    sys_.DataDir.clear();
    state_.pages = app::WizardPages("UG_G", false);
    state_.environment.initialFileDir = scratch_ / "documents";
    state_.environment.workTempDir = scratch_ / "work";
    state_.environment.dataDir = layout_->sysDir.parent_path();
    fs::create_directories(state_.environment.initialFileDir);
    fs::create_directories(state_.environment.workTempDir);
    state_.exporter =
        std::make_unique<exporting::TGaikyosyoDataExport>(0, "", exporting::ProductKeys{});
    state_.exporter->programName = "レドラ財務";
    run_ = std::make_unique<app::TLinkRun>(
        *dm_, *state_.exporter, link::WorkingFilePath(state_.environment.workTempDir));
    MakeForm();
  }
  // The window on the state as it stands; the data selection chooses data set 1.
  void MakeForm() {
    LinkWizardPorts ports;
    ports.ShowDataSelection = [this] {
      sys_.DataDir = DataFolder(1);
      return true;
    };
    form_ = std::make_unique<LinkWizardWindow>(state_, *dm_, *run_, std::move(ports));
    form_->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    form_.reset();
    run_->Shutdown();
    DmTest::TearDown();
  }

  template <typename T>
  T* Find(const char* name) {
    T* widget = form_->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  void Click(const char* name) { QTest::mouseClick(Find<QAbstractButton>(name), Qt::LeftButton); }
  void Next() { Click("Button2"); }
  QString Page() { return form_->Wizard().currentWidget()->objectName(); }
  void Shot(const std::string& name) { testkit::SaveScreenshot(*form_, "wizard_" + name); }

  app::MainFormState state_;
  std::unique_ptr<app::TLinkRun> run_;
  std::unique_ptr<LinkWizardWindow> form_;
};

TEST_F(MainFormTest, AWholeRunWritesTheFileWithTheChosenConditions) {
  Shot("page1");
  Next();
  ASSERT_EQ(Page(), "page2");
  Next();
  EXPECT_EQ(Page(), "page2") << "no data set chosen yet";
  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_THAT(user_.messages[0].text, HasSubstr("会計データの選択が行われていません。"));
  EXPECT_TRUE(Find<QPushButton>("btnDataSentaku")->hasFocus());
  user_.messages.clear();

  Click("btnDataSentaku");
  auto* list = Find<QTableWidget>("listDataInfo");
  ASSERT_EQ(list->rowCount(), 4);
  EXPECT_EQ(list->item(1, 0)->text(), "会社名");
  Shot("page2");
  Next();
  ASSERT_EQ(Page(), "page3");
  // The ninth fiscal month: the quarter's closing period after it comes along.
  QTest::mouseClick(Find<QLabel>("No11"), Qt::LeftButton);
  auto* kikan = Find<ui::TxKikanPanel16>("xKikanPanel3a");
  EXPECT_EQ(kikan->Stno(), run_->StartSlotIndex());
  EXPECT_EQ(kikan->Edno(), 11);
  EXPECT_EQ(Find<QLabel>("lblPeriodRange")->text().toStdString(), "2024年 4月 ～ 24年12月")
      << "the range in words, as the summary gives it";
  Click("RadioButton3b");
  Shot("page3");
  Next();
  ASSERT_EQ(Page(), "page10");
  Shot("page10");
  Next();
  ASSERT_EQ(Page(), "page4");
  const fs::path out = scratch_ / "documents" / "概況書.xml";
  Find<QLineEdit>("Edit4a")->setText(QString::fromStdString(out.string()));
  Shot("page4");
  Next();
  ASSERT_EQ(Page(), "page5");
  const QString summary = Find<QPlainTextEdit>("Memo5b")->toPlainText();
  EXPECT_THAT(summary.toStdString(), HasSubstr(" 消費税計算区分: 税抜き"));
  EXPECT_THAT(summary.toStdString(), HasSubstr("【中間ﾌｧｲﾙ】\n " + out.string()));
  EXPECT_EQ(Find<QPushButton>("Button2")->text(), "完了(&F)");
  Shot("page5");
  EXPECT_THAT(user_.messages, IsEmpty());

  Next();
  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_EQ(user_.messages[0].text, "中間ファイルが作成されました。\r");
  EXPECT_EQ(state_.returnCode, 0);
  EXPECT_FALSE(form_->isVisible());
  EXPECT_EQ(testkit::XmlText(out, "name(/*)"), "REPORT");
}

TEST_F(MainFormTest, TheFilePageRefusesWhatCannotBeWritten) {
  Next();
  Click("btnDataSentaku");
  for (int page = 0; page < 3; ++page) Next();
  ASSERT_EQ(Page(), "page4");
  struct Case {
    const char* path;
    const char* told;
  };
  for (const Case& c : {Case{"", "中間ﾌｧｲﾙが指定されていません。"},
                        Case{"/out.xml", "ｼｽﾃﾑﾄﾞﾗｲﾌﾞ(/)直下にﾌｧｲﾙは指定できません。"}}) {
    SCOPED_TRACE(c.path);
    user_.messages.clear();
    Find<QLineEdit>("Edit4a")->setText(QString::fromUtf8(c.path));
    Next();
    EXPECT_EQ(Page(), "page4");
    ASSERT_EQ(user_.messages.size(), 1u);
    EXPECT_THAT(user_.messages[0].text, HasSubstr(c.told));
    EXPECT_EQ(Find<QPushButton>("Button2")->text(), "次へ(&N) >");
  }
  // A bare name goes into the folder for files, as the summary shows it.
  user_.messages.clear();
  Find<QLineEdit>("Edit4a")->setText(QStringLiteral("bare.xml"));
  Next();
  ASSERT_EQ(Page(), "page5");
  EXPECT_EQ(fs::path(state_.exporter->exportFilePath), scratch_ / "documents" / "bare.xml");
}

// The breakdown is off until the operator asks for it; the choice is the operator's next time,
// and the finish writes it beside the file.
TEST_F(MainFormTest, TheBreakdownChoiceIsTheOperatorsAndLandsBesideTheFile) {
  ASSERT_FALSE(app::BreakdownChosen(*dm_));
  Next();
  Click("btnDataSentaku");
  for (int page = 0; page < 3; ++page) Next();
  ASSERT_EQ(Page(), "page4");
  auto* breakdown = Find<QCheckBox>("CheckBox4b");
  EXPECT_FALSE(breakdown->isChecked());
  QTest::mouseClick(breakdown, Qt::LeftButton, {}, QPoint(8, breakdown->height() / 2));
  ASSERT_TRUE(breakdown->isChecked());
  const fs::path out = scratch_ / "documents" / "内訳つき.xml";
  Find<QLineEdit>("Edit4a")->setText(QString::fromStdString(out.string()));
  Shot("page4_breakdown");
  Next();
  ASSERT_EQ(Page(), "page5");
  EXPECT_THAT(Find<QPlainTextEdit>("Memo5b")->toPlainText().toStdString(),
              HasSubstr("【内訳】\n " + (scratch_ / "documents" / "内訳つき_内訳.html").string()));
  EXPECT_TRUE(app::BreakdownChosen(*dm_));
  Shot("page5_breakdown");
  Next();
  EXPECT_EQ(state_.returnCode, 0);
  EXPECT_TRUE(fs::exists(scratch_ / "documents" / "内訳つき_内訳.csv"));
}

TEST_F(MainFormTest, CancelAsksAndEndsWithReturnCodeOne) {
  user_.answers = {MessageAnswer::No, MessageAnswer::Yes};
  Click("btnCancel");
  EXPECT_TRUE(form_->isVisible()) << "the user said no";
  QTest::keyClick(form_.get(), Qt::Key_Escape);
  ASSERT_EQ(user_.messages.size(), 2u);
  EXPECT_THAT(user_.messages[1].text, HasSubstr("[キャンセル]ボタンが押されました。"));
  EXPECT_FALSE(form_->isVisible());
  EXPECT_EQ(state_.returnCode, 1);
}

// The window keeps the size its texts need: the user cannot make it larger or smaller.
TEST_F(MainFormTest, TheWindowKeepsItsSize) {
  // The program's main window, not a dialog: the desktop lists it in its task bar.
  EXPECT_EQ(form_->windowHandle()->type(), Qt::Window);
  EXPECT_FALSE(form_->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(form_->windowFlags() & Qt::WindowMaximizeButtonHint);
  const QSize shown = form_->size();
  EXPECT_GE(shown.width(), 677);
  EXPECT_GE(shown.height(), 439);
  for (const QSize tried : {QSize(1200, 900), QSize(300, 200)}) {
    form_->resize(tried);
    QApplication::processEvents();
    EXPECT_EQ(form_->size(), shown);
  }
}

// On every page Tab reaches every control the user can work: the page's buttons, check boxes,
// fields and the chosen radio button of each group, and Back, Next and Cancel.
TEST_F(MainFormTest, TabReachesEveryWorkingControlOnEveryPage) {
  const auto reachable = [this] {
    QStringList wanted;
    for (QWidget* w : form_->findChildren<QWidget*>()) {
      if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus)) continue;
      if (!qobject_cast<QAbstractButton*>(w) && !qobject_cast<QLineEdit*>(w)) continue;
      // An exclusive group is entered at its chosen button; the arrow keys move inside it.
      if (auto* radio = qobject_cast<QRadioButton*>(w); radio && !radio->isChecked()) continue;
      wanted << w->objectName();
    }
    return wanted;
  };
  const auto walk = [] {
    QWidget* start = QApplication::focusWidget();
    QStringList reached{start->objectName()};
    for (int step = 0; step < 40; ++step) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      if (QApplication::focusWidget() == start) break;
      reached << QApplication::focusWidget()->objectName();
    }
    return reached;
  };
  for (const char* page : {"page1", "page2", "page3", "page10", "page4", "page5"}) {
    SCOPED_TRACE(page);
    ASSERT_EQ(Page(), page);
    if (Page() == "page2") Click("btnDataSentaku");
    const QStringList reached = walk();
    for (const QString& name : reachable())
      EXPECT_TRUE(reached.contains(name)) << name.toStdString() << " not in "
                                          << reached.join(' ').toStdString();
    if (Page() == "page4")
      Find<QLineEdit>("Edit4a")->setText(QString::fromStdString((scratch_ / "tab.xml").string()));
    if (Page() != "page5") Next();
  }
}

// Once a data set is chosen, Enter goes on to the next page; it does not open the selection again.
TEST_F(MainFormTest, AfterChoosingADataSetEnterGoesOn) {
  int selections = 0;
  LinkWizardPorts ports;
  ports.ShowDataSelection = [this, &selections] {
    ++selections;
    sys_.DataDir = DataFolder(1);
    return true;
  };
  form_->SetPorts(std::move(ports));
  Next();
  ASSERT_EQ(Page(), "page2");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  ASSERT_EQ(selections, 1) << "Enter on the page opens the selection first";
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(Page(), "page3");
  EXPECT_EQ(selections, 1);
}

// A parent names the file in its launch: the window goes without the file page, and the run
// still writes that file with the conditions chosen on the pages it shows.
TEST_F(MainFormTest, ARunLaunchedByAParentWritesTheFileItNamed) {
  const fs::path out = scratch_ / "documents" / "親の指定.xml";
  form_.reset();
  state_.launch.launchedByParent = true;
  state_.pages = app::WizardPages("UG_G", true);
  state_.exporter->exportFilePath = out.string();
  MakeForm();
  Next();
  Click("btnDataSentaku");
  Next();
  ASSERT_EQ(Page(), "page3");
  Click("RadioButton3b");
  Next();
  ASSERT_EQ(Page(), "page10");
  Next();
  ASSERT_EQ(Page(), "page5") << "no file page under a parent";
  EXPECT_THAT(Find<QPlainTextEdit>("Memo5b")->toPlainText().toStdString(),
              HasSubstr(" 消費税計算区分: 税抜き"));
  Next();
  EXPECT_EQ(state_.returnCode, 0);
  EXPECT_EQ(testkit::XmlText(out, "name(/*)"), "REPORT");
}

// The progress window is gone before the outcome is told: its box must not stand over the
// progress window that has nothing left to show.
TEST_F(MainFormTest, TheOutcomeIsToldAfterTheProgressWindowClosed) {
  Next();
  Click("btnDataSentaku");
  for (int page = 0; page < 3; ++page) Next();
  ASSERT_EQ(Page(), "page4");
  Find<QLineEdit>("Edit4a")->setText(QString::fromStdString((scratch_ / "told.xml").string()));
  Next();
  ASSERT_EQ(Page(), "page5");
  Next();
  ASSERT_FALSE(user_.progress.empty());
  EXPECT_EQ(user_.progress.back().caption, "連動データの作成中");
  EXPECT_EQ(user_.progress.back().messagesAfter, 0u);
  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_EQ(user_.messages[0].text, "中間ファイルが作成されました。\r");
  EXPECT_EQ(state_.returnCode, 0);
}

// Storing the link settings is the last step; when it fails after the file was written, the
// window tells both, as the command line does, and the run counts as written.
TEST_F(MainFormTest, AFileWrittenWhoseSettingsCouldNotBeStoredIsToldSo) {
  db::testing::ExecSql(UserDb(), "CREATE EXCEPTION E_STORE_LOST 'connection lost'");
  db::testing::ExecSql(UserDb(), "CREATE TRIGGER T_STORE_LOST FOR SISETUMST BEFORE INSERT OR "
                                 "UPDATE AS BEGIN EXCEPTION E_STORE_LOST; END");
  Next();
  Click("btnDataSentaku");
  for (int page = 0; page < 3; ++page) Next();
  ASSERT_EQ(Page(), "page4");
  const fs::path out = scratch_ / "stored.xml";
  Find<QLineEdit>("Edit4a")->setText(QString::fromStdString(out.string()));
  Next();
  ASSERT_EQ(Page(), "page5");
  Next();
  // The database error as the error handler shows it, the file, the error again as the
  // standard error display shows it, and what it means for the next run.
  ASSERT_EQ(user_.messages.size(), 4u);
  EXPECT_THAT(user_.messages[0].text, HasSubstr("connection lost"));
  EXPECT_EQ(user_.messages[1].text, "中間ファイルが作成されました。\r");
  EXPECT_THAT(user_.messages[3].text, HasSubstr("連動設定を会計データに保存できませんでした"));
  EXPECT_EQ(state_.returnCode, 0);
  EXPECT_EQ(testkit::XmlText(out, "name(/*)"), "REPORT");
}

}  // namespace
}  // namespace suirei::ui::testing
