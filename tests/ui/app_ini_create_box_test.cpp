// The data server's settings dialog driven as a person uses it: the fields shown from the
// connection settings, OK writing the SERVER section, Cancel writing nothing, the checks that
// keep it open, and the list of known computers.
#include "ui/dialogs/app_ini_create_box.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "modal.h"
#include "modal_driver.h"
#include "support/screenshot.h"
#include "support/testkit.h"
#include "text/cp932.h"
#include "text/ini_file.h"

namespace suirei::ui {
namespace {

using testkit::RunModal;

// Each test gets a new scratch directory holding ldzaimu.ini and a dialog built over it. Members
// are initialised in declaration order, so dir_, appData_ and the drive table written through
// driveTable_ all exist before connection_ and box_ are constructed.
class AppIniCreateBoxTest : public ::testing::Test {
 protected:
  // The body runs after every member, box_ included, has been constructed. So the NetMode of 1 and
  // the starting SERVER section (HOSTNAME old-host, SYSDIR /ledorazaimu/data) are what the first
  // ShowModal of a test works from, unless the test writes the file again.
  AppIniCreateBoxTest() {
    sys_.NetMode = 1;
    WriteSettings("[SERVER]\r\nHOSTNAME=old-host\r\nSYSDIR=/ledorazaimu/data\r\n");
  }
  // The file is written as CP932 bytes. Tests write UTF-8 text here, and ReadString in Value reads
  // the converted file back.
  void WriteSettings(const std::string& utf8) {
    testkit::WriteFileBytes(File(), text::Utf8ToCp932(utf8));
  }
  std::filesystem::path File() const { return dir_ / "ldzaimu.ini"; }
  // Reads one SERVER key back from disk after the dialog closes. "?" is passed as the fallback, so
  // a missing key shows up distinctly rather than as an empty value.
  std::string Value(const char* key) const {
    return text::IniFile(File()).ReadString("SERVER", key, "?");
  }
  // findChild returns null when no child has the name, and callers dereference the result at once.
  // So these object names must match the dialog's widgets exactly.
  static QLineEdit* Edit(QWidget& box, const char* name) {
    return box.findChild<QLineEdit*>(QString::fromLatin1(name));
  }
  // Sends a real mouse click through QTest, so the button's clicked handling runs as it does for a
  // user.
  static void Click(QWidget& box, const char* name) {
    QTest::mouseClick(box.findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
  }
  // Clearing first makes the typed text replace the shown host instead of being appended to it.
  // keyClicks sends one key event per character, so the edit's own input handling sees each one.
  static void TypeHost(QWidget& box, const char* host) {
    Edit(box, "txtHostName")->clear();
    QTest::keyClicks(Edit(box, "txtHostName"), QString::fromUtf8(host));
  }

  testkit::ScratchDir dir_;
  testkit::ScopedEnv appData_{"SUIREI_COMMON_APPDATA", dir_ / "appdata"};
  // This machine has one network drive, D, at /srv/share.
  bool driveTable_ =
      (testkit::WriteFileBytes(dir_ / "appdata/suirei/network-drives", "D /srv/share\n"), true);
  db::ConnectionIni connection_{File()};
  TSysInfo sys_;
  testkit::RecordingUserPort user_;
  // user_ records every message the dialog raises instead of showing it. The tests check
  // user_.messages for both content and count.
  TAppIniCreateBox box_{connection_, sys_, "\\ledorazaimu\\data", user_};
};

// The same box_ is shown twice. The second showing must read back what OK wrote, proving the
// values reach disk and are not just kept in the widgets.
TEST_F(AppIniCreateBoxTest, OkWritesHostAndDriveAndTheNextShowingShowsThem) {
  std::string shownHost, shownDrive;
  const int result =
      RunModal([&] { return box_.ShowModal(); },
               [&](QWidget& box) {
                 shownHost = Edit(box, "txtHostName")->text().toStdString();
                 auto* drive = box.findChild<QComboBox*>(QStringLiteral("cmbDrive"));
                 shownDrive = drive->currentText().toStdString();
                 // SYSDIR from the file is shown read-only. The user changes the location only
                 // through the drive list.
                 EXPECT_EQ(Edit(box, "txtDataPath")->text(), QStringLiteral("/ledorazaimu/data"));
                 EXPECT_FALSE(Edit(box, "txtDataPath")->isEnabled());
                 EXPECT_FALSE(Edit(box, "txtUserName")->isVisible());
                 EXPECT_FALSE(Edit(box, "txtPassWord")->isVisible());
                 testkit::SaveScreenshot(box, "server_settings");
                 // Typed in mixed case; the file afterwards holds keiri-srv, so the host is
                 // lower-cased on the way to disk.
                 TypeHost(box, "Keiri-Srv");
                 // Down moves the drive list from the first entry (C:) to the next one, D from the
                 // drive table at /srv/share. The SYSDIR written then begins with /srv/share.
                 QTest::keyClick(drive, Qt::Key_Down);
                 Click(box, "btnOK");
               });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(shownHost, "old-host");
  // Only the first two characters are compared, the drive letter and colon, so whatever the entry
  // shows after them does not matter.
  EXPECT_EQ(shownDrive.substr(0, 2), "C:");
  EXPECT_TRUE(user_.messages.empty());
  EXPECT_EQ(Value("HOSTNAME"), "keiri-srv");
  EXPECT_EQ(Value("SYSDIR"), "/srv/share/ledorazaimu/data");
  // USER and PASSWORD were absent from the starting file, yet OK writes both with fixed values.
  EXPECT_EQ(Value("USER"), "LEDORA");
  EXPECT_EQ(Value("PASSWORD"), "qandix");

  RunModal([&] { return box_.ShowModal(); },
           [&](QWidget& box) {
             shownHost = Edit(box, "txtHostName")->text().toStdString();
             shownDrive =
                 box.findChild<QComboBox*>(QStringLiteral("cmbDrive"))->currentText().toStdString();
             Click(box, "btnCancel");
           });
  EXPECT_EQ(shownHost, "keiri-srv");
  // The drive shown on reopening is derived from the saved SYSDIR, /srv/share/..., which matches
  // drive D's root.
  EXPECT_EQ(shownDrive.substr(0, 2), "D:");
}

// Enter in the computer name confirms as OK does; it never opens the computer list beside it.
TEST_F(AppIniCreateBoxTest, EnterInTheComputerNameConfirmsTheDialog) {
  bool listOpened = false;
  const int result = RunModal([&] { return box_.ShowModal(); },
                              [&](QWidget& box) {
                                TypeHost(box, "Enter-Srv");
                                // The watcher is registered before Enter is pressed, so any dialog
                                // opened in response to the key is caught.
                                testkit::WhenModal(
                                    [&](QWidget& modal) {
                                      // The settings dialog itself is modal and is reported too,
                                      // so it is skipped here.
                                      if (&modal == &box) return;
                                      listOpened = true;
                                      // Rejecting a stray dialog ends its event loop; otherwise
                                      // the test would hang waiting on it.
                                      if (auto* list = qobject_cast<QDialog*>(&modal)) list->reject();
                                    },
                                    30);
                                QTest::keyClick(Edit(box, "txtHostName"), Qt::Key_Return);
                              });
  EXPECT_FALSE(listOpened);
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(Value("HOSTNAME"), "enter-srv");
}

TEST_F(AppIniCreateBoxTest, CancelWritesNothingAndTheEditIsForgotten) {
  // Raw bytes are kept so the comparison is byte-exact, not a parse of the file's values.
  const std::string before = testkit::ReadFileBytes(File());
  const int result = RunModal([&] { return box_.ShowModal(); },
                              [&](QWidget& box) {
                                TypeHost(box, "typed-host");
                                Click(box, "btnCancel");
                              });
  EXPECT_EQ(result, QDialog::Rejected);
  EXPECT_EQ(testkit::ReadFileBytes(File()), before);
  std::string shownHost;
  // Reopening shows old-host again, so the text typed before Cancel was not kept anywhere in the
  // box.
  RunModal([&] { return box_.ShowModal(); },
           [&](QWidget& box) {
             shownHost = Edit(box, "txtHostName")->text().toStdString();
             QTest::keyClick(&box, Qt::Key_Escape);
           });
  EXPECT_EQ(shownHost, "old-host");
}

TEST_F(AppIniCreateBoxTest, AnUnreadableSettingsFileIsNamedAndNotOffered) {
  // Written raw, bypassing WriteSettings' conversion, so this exact byte sequence reaches the
  // file.
  const std::string broken = "[SERVER]\r\nHOSTNAME=\x82\r\n";
  testkit::WriteFileBytes(File(), broken);
  // Called without RunModal, so the dialog must return without entering its event loop. If it
  // opened, nothing would close it and the test would hang.
  EXPECT_EQ(box_.ShowModal(), QDialog::Rejected);
  EXPECT_FALSE(box_.isVisible());
  ASSERT_EQ(user_.messages.size(), 1u);
  // The message must contain the file's path, so the user can tell which file could not be read.
  EXPECT_NE(user_.messages[0].text.find(File().string()), std::string::npos);
  EXPECT_EQ(testkit::ReadFileBytes(File()), broken);
}

TEST_F(AppIniCreateBoxTest, EachCheckOfOkKeepsTheDialogOpenWithItsMessage) {
  // Each case pairs a starting file with a typed host and the one message expected. A host of two
  // spaces counts as empty. A USER key present but empty fails, and so does a PASSWORD of one
  // space.
  const struct {
    const char* settings;
    const char* host;
    const char* message;
  } cases[] = {
      {"[SERVER]\r\nHOSTNAME=old-host\r\n", "  ",
       "コンピュータ名が指定されていません。\r入力してください。"},
      {"[SERVER]\r\nUSER=\r\n", "keiri-srv",
       "データベースのユーザーが指定されていません。\r入力してください。"},
      {"[SERVER]\r\nPASSWORD= \r\n", "keiri-srv",
       "データベースのパスワードが指定されていません。\r入力してください。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    WriteSettings(c.settings);
    const std::string before = testkit::ReadFileBytes(File());
    // user_ lives across the loop, so messages from the previous case are cleared first.
    user_.messages.clear();
    bool openAfterOk = false;
    const int result = RunModal([&] { return box_.ShowModal(); },
                                [&](QWidget& box) {
                                  TypeHost(box, c.host);
                                  Click(box, "btnOK");
                                  // Read straight after the click: the recorded message did not
                                  // block, and the box must still be showing.
                                  openAfterOk = box.isVisible();
                                  // Cancel ends the modal loop so RunModal can return Rejected.
                                  Click(box, "btnCancel");
                                });
    EXPECT_TRUE(openAfterOk);
    EXPECT_EQ(result, QDialog::Rejected);
    ASSERT_EQ(user_.messages.size(), 1u);
    EXPECT_EQ(user_.messages[0].text, c.message);
    EXPECT_EQ(user_.messages[0].buttons, MessageButtons::Yes);
    // A failed check writes nothing; the file keeps the bytes the case wrote.
    EXPECT_EQ(testkit::ReadFileBytes(File()), before);
  }
}

TEST_F(AppIniCreateBoxTest, TheBrowseButtonOffersTheKnownHostsAndCancelLeavesTheTypedName) {
  // Replacing HostSource gives the list a fixed three names, one of them non-ASCII.
  box_.HostSource = [] { return std::vector<std::string>{"this-pc", "keiri-srv", "経理サーバー"}; };
  std::string picked, afterCancel;
  RunModal([&] { return box_.ShowModal(); },
           [&](QWidget& box) {
             // Nested RunModal: the click that opens the host list runs inside the starter, and
             // the second lambda drives the list. The 0 returned is not used.
             RunModal(
                 [&] {
                   Click(box, "btnCompShow");
                   return 0;
                 },
                 [&](QWidget& list) {
                   auto* hosts = list.findChild<QListWidget*>(QStringLiteral("lstHosts"));
                   EXPECT_EQ(hosts->count(), 3);
                   testkit::SaveScreenshot(list, "server_settings_hosts");
                   // One Down from the list's starting row selects the second name, keiri-srv,
                   // which OK copies into the host field.
                   QTest::keyClick(hosts, Qt::Key_Down);
                   Click(list, "btnOK");
                 });
             picked = Edit(box, "txtHostName")->text().toStdString();
             TypeHost(box, "typed-name");
             RunModal(
                 [&] {
                   Click(box, "btnCompShow");
                   return 0;
                 },
                 [&](QWidget& list) { Click(list, "btnCancel"); });
             afterCancel = Edit(box, "txtHostName")->text().toStdString();
             Click(box, "btnCancel");
           });
  EXPECT_EQ(picked, "keiri-srv");
  EXPECT_EQ(afterCancel, "typed-name");
}

}  // namespace
}  // namespace suirei::ui
