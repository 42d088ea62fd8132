// The logon dialog driven as a person uses it, on a real installation built by zaimudb:
// standalone on the embedded engine, client/server through a loopback server.
#include "ui/dialogs/logon_box.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "dm/dm_fixture.h"
#include "fb_server.h"
#include "modal_driver.h"
#include "support/screenshot.h"
#include "text/ini_file.h"

namespace suirei::db::testing {
namespace {

// The refusal text for a wrong code or password: two lines joined by \r, compared whole against
// the recorded message texts by several tests.
constexpr const char* kWrongCode =
    "コードまたはパスワードが違います。\r正しいコードまたはパスワードを入力して下さい。";
// Passed to the dialog as the terminal name, and the PCNAME that LogonEntries counts by default.
constexpr const char* kTerminal = "TEST-PC";

// The procedure's signature with another body, for answers the sample's operators never give.
std::string LogonUserTestAnswering(const std::string& body) {
  // Keeps the parameter list and the three returned columns, so the dialog's call still fits; only
  // the body changes. For example, the body "NUM = 2; LOGINCODE = 10; JOBLEVEL = 1; SUSPEND;"
  // makes the procedure return one row with NUM 2.
  return "ALTER PROCEDURE LOGONUSERTEST (PCNAME VARCHAR(200), GROUPID INTEGER, OPCODE INTEGER, "
         "APPVERSION INTEGER, PASWORD VARCHAR(16)) RETURNS (NUM INTEGER, LOGINCODE INTEGER, "
         "JOBLEVEL INTEGER) AS BEGIN " + body + " END";
}

// Each test starts with an opened copy, an empty sys_ and a connection ini whose LOCAL SYSDIR
// names this copy's system folder; the helpers below find the dialog's widgets by object name and
// drive them with real key and mouse events.
class LogonBoxTest : public DmTest {
 protected:
  void SetUp() override {
    // A folder name in Japanese with a quote and a blank, as an office may name it.
    Open("a_corporation", 1, "財務 'データ'");
    sys_ = TSysInfo{};  // nobody is logged on before the dialog
    // The copy's settings still name the folders of the installation it was copied from.
    SetSetting("LOCAL", "SYSDIR", layout_->sysDir.string());
  }

  void SetSetting(const char* section, const char* key, const std::string& value) {
    text::IniFile ini(layout_->connectionIni);
    ini.WriteString(section, key, value);
    ini.UpdateFile();
  }
  // Reads back what the dialog itself wrote, such as APPLICATION CONNECT after a logon.
  std::string Setting(const char* section, const char* key) const {
    return IniValue(layout_->connectionIni, section, key);
  }

  // Shows the dialog without a modal loop and waits until it is active, so focus checks and key
  // clicks reach it. The default server folder is a server-side path; the client/server round
  // passes the system folder instead.
  std::unique_ptr<ui::TLogonBox> ShownBox(const std::string& serverDir = "\\ledorazaimu\\data") {
    auto box = std::make_unique<ui::TLogonBox>(
        *dm_,
        ui::TLogonBoxSetup{layout_->connectionIni, kTerminal, serverDir, "\\ledorazaimu\\temp"});
    box->show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(box.get()));
    return box;
  }
  // A missing widget is recorded as a failure carrying the object name, and null is returned.
  template <class T = QLineEdit>
  static T* Find(QWidget& box, const char* name) {
    T* widget = box.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  static void Type(QWidget& box, const char* name, const char* text) {
    Find(box, name)->clear();
    QTest::keyClicks(Find(box, name), QString::fromUtf8(text));
  }
  // On the button's left, where a radio button's circle and text are.
  static void Click(QWidget& box, const char* name) {
    QAbstractButton* button = Find<QAbstractButton>(box, name);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
  }
  // Tests check the outcome right after this returns, so the dialog's whole logon attempt runs
  // within the click on OK.
  static void LogOn(QWidget& box, const char* code, const char* password) {
    Type(box, "txtOpCode", code);
    Type(box, "txtPassword", password);
    Click(box, "OKBtn");
  }
  int LogonEntries(const std::string& terminal = kTerminal) const {
    return std::stoi(QueryText(SysDb(), "SELECT COUNT(*) FROM LOGONUSERLIST WHERE PCNAME='" +
                                            terminal + "'"));
  }
  // Only the texts, in order, so a whole message list is compared in one check; an empty vector
  // means no message was shown.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& message : user_.messages) texts.push_back(message.text);
    return texts;
  }

  // Fixture members, so both variables are set in the constructor before SetUp runs, under the
  // base's scratch_ folder.
  testkit::ScopedEnv appData_{"SUIREI_COMMON_APPDATA", scratch_ / "appdata"};
  testkit::ScopedEnv lockDir_{"SUIREI_LOCK_DIR", scratch_ / "locks"};
};

TEST_F(LogonBoxTest, AWrongPasswordKeepsTheDialogOpenAndTheRetryLogsOn) {
  auto box = ShownBox();
  // The code field has the focus as soon as the dialog is up.
  EXPECT_EQ(QApplication::focusWidget(), Find(*box, "txtOpCode"));
  LogOn(*box, "10", "wrong");
  EXPECT_TRUE(box->isVisible());
  // Exactly one message: the refusal, with no connection error beside it.
  EXPECT_EQ(Texts(), std::vector<std::string>{kWrongCode});
  // After a refusal the focus goes back to the code field, for a retype.
  EXPECT_EQ(QApplication::focusWidget(), Find(*box, "txtOpCode"));
  EXPECT_EQ(LogonEntries(), 0);

  // Enter after the password moves to OK; a second Enter logs on.
  Type(*box, "txtPassword", "keiri");
  // The code field still holds "10" from the first try, so only the password is retyped.
  QTest::keyClick(Find(*box, "txtPassword"), Qt::Key_Return);
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), Find<QPushButton>(*box, "OKBtn"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_FALSE(box->isVisible());
  EXPECT_EQ(box->result(), QDialog::Accepted);
  // Still one message: the successful logon adds none.
  EXPECT_EQ(user_.messages.size(), 1u);
  // The typed code "10" arrives in sys_ as 100000010.
  EXPECT_EQ(sys_.OpCode, 100000010);
  EXPECT_EQ(sys_.OpName, "経理担当");
  EXPECT_EQ(LogonEntries(), 1);
  EXPECT_EQ(Setting("APPLICATION", "CONNECT"), "0");
}

// None of these reaches the database: its folder is made to be missing, so a connection
// attempt would add a message of its own.
TEST_F(LogonBoxTest, RefusalsBeforeTheConnectionKeepTheDialogOpenWithOneMessage) {
  const std::string serverSettings =
      "\r[サーバー設定]ボタンを押して正しい情報を入力して下さい。";
  // One refusal per row: the mode's radio button, the typed code, the HOSTNAME to write, and the
  // one message expected.
  const struct {
    const char* mode;
    const char* code;
    const char* serverHost;
    std::string message;
  } cases[] = {
      {"btnSA", "5", "", kWrongCode},
      {"btnSA", "", "", kWrongCode},
      {"btnCS", "0000009", "dbhost", kWrongCode},
      {"btnCS", "10", "", "データサーバーのコンピュータ名が設定されていません。" + serverSettings},
      {"btnCS", "10", "dbhost", "データサーバー上のデータパスが設定されていません。" + serverSettings},
  };
  // A missing system folder, so any attempt that did go on to connect would add its own message
  // and break the one-message check.
  SetSetting("LOCAL", "SYSDIR", (scratch_ / "missing").string());
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + c.code);
    // user_ outlives the loop, so each case starts from no messages.
    user_.messages.clear();
    // Written in every case, empty included, so one case's host never carries into the next.
    SetSetting("SERVER", "HOSTNAME", c.serverHost);
    // A new dialog per case, created after the ini is written.
    auto box = ShownBox();
    Click(*box, c.mode);
    LogOn(*box, c.code, "keiri");
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(Texts(), std::vector<std::string>{c.message});
    EXPECT_FALSE(dm_->IBDatabaseDEF.IsConnected());
  }
}

// A row for the same operator (100000010, what code "10" becomes) on another terminal makes the
// logon a refusal.
TEST_F(LogonBoxTest, AnOperatorLoggedOnElsewhereIsRefused) {
  ExecSql(SysDb(), "INSERT INTO LOGONUSERLIST (OPCODE, PCNAME, GROUPID, APPVERSION) "
                   "VALUES (100000010, 'OTHER-PC', 10000, 2)");
  auto box = ShownBox();
  LogOn(*box, "10", "keiri");
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(Texts(), std::vector<std::string>{
                         "指定したユーザーは既にシステムへログインしているため、ログインできませんでした。"});
  EXPECT_EQ(LogonEntries(), 0);
  // The other terminal's row is left as it was.
  EXPECT_EQ(LogonEntries("OTHER-PC"), 1);
}

// NUM 2 leaves the dialog open, silent and still Rejected. The second body divides by OPCODE -
// OPCODE, which is 0, so the procedure fails, and the dialog closes Rejected with one message.
TEST_F(LogonBoxTest, OtherAnswersOfTheProcedureStayOpenSilentlyAndItsFailureEndsTheLogon) {
  const struct {
    const char* body;
    bool open;
    std::size_t messages;
  } cases[] = {
      {"NUM = 2; LOGINCODE = 10; JOBLEVEL = 1; SUSPEND;", true, 0},
      {"NUM = 1 / (OPCODE - OPCODE); SUSPEND;", false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    user_.messages.clear();
    // The ALTER stays in the system database, so each case replaces the previous case's body.
    ExecSql(SysDb(), LogonUserTestAnswering(c.body));
    auto box = ShownBox();
    LogOn(*box, "10", "keiri");
    EXPECT_EQ(box->isVisible(), c.open);
    EXPECT_EQ(box->result(), QDialog::Rejected);
    // ASSERT, so messages[0] is never read when no message came.
    ASSERT_EQ(user_.messages.size(), c.messages);
    if (c.messages > 0) {
      // rfind from position 0 returns 0 only when the text starts with the prefix: only the
      // opening lines are checked.
      EXPECT_EQ(user_.messages[0].text.rfind(
                    "ログイン処理に失敗しました。\r翠嶺連動コンポーネントを終了します。", 0),
                0u);
    }
    // The procedure ran, so the dialog had connected; disconnecting lets the next case start
    // unconnected.
    dm_->IBDatabaseDEF.Disconnect();
  }
}

TEST_F(LogonBoxTest, TheCodeTakesNineDigitsThePasswordShowsStarsAndTheWindowIsFixed) {
  auto box = ShownBox();
  Type(*box, "txtOpCode", "1a2b34567890123");
  Type(*box, "txtPassword", "keiri-password-too-long");
  // Letters are dropped and only nine digits kept: "1a2b34567890123" gives 123456789.
  EXPECT_EQ(Find(*box, "txtOpCode")->text(), QStringLiteral("123456789"));
  // The password keeps its first 16 characters, and displayText shows all 16 as stars.
  EXPECT_EQ(Find(*box, "txtPassword")->text(), QStringLiteral("keiri-password-t"));
  EXPECT_EQ(Find(*box, "txtPassword")->displayText(), QString(16, QLatin1Char('*')));
  EXPECT_FALSE(Find(*box, "txtGroupID")->isVisible());
  // A fixed dialog with the system menu only: the window manager is told to add no minimise
  // or maximise button.
  const Qt::WindowFlags flags = box->windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  // Equal minimum and maximum sizes: the dialog cannot be resized.
  EXPECT_EQ(box->minimumSize(), box->maximumSize());
}

TEST_F(LogonBoxTest, ServerSettingsAreOfferedOnlyForClientServer) {
  auto box = ShownBox();
  auto* settings = Find<QPushButton>(*box, "btnServerSettei");
  // Standalone is preselected, with the server settings button off.
  EXPECT_TRUE(Find<QRadioButton>(*box, "btnSA")->isChecked());
  EXPECT_FALSE(settings->isEnabled());
  testkit::SaveScreenshot(*box, "logon_standalone");
  Click(*box, "btnCS");
  EXPECT_TRUE(settings->isEnabled());
  // The radio buttons set sys_.NetMode right away, 1 for client/server and 0 for standalone,
  // before any logon.
  EXPECT_EQ(sys_.NetMode, 1);
  testkit::SaveScreenshot(*box, "logon_client_server");
  Click(*box, "btnSA");
  EXPECT_FALSE(settings->isEnabled());
  EXPECT_EQ(sys_.NetMode, 0);
}

TEST_F(LogonBoxTest, AServerThatDoesNotAnswerIsExplainedAndTheRetryWorksOnceItIsThere) {
  // A free port on the loopback address, where nothing answers, so the connection attempt fails.
  SetSetting("SERVER", "HOSTNAME", "127.0.0.1/" + std::to_string(fb::testing::FreePort()));
  SetSetting("SERVER", "SYSDIR", layout_->sysDir.string());
  SetSetting("APPLICATION", "CONNECT", "1");
  auto box = ShownBox();
  LogOn(*box, "10", "keiri");
  EXPECT_TRUE(box->isVisible());
  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_EQ(user_.messages[0].text.rfind(
                "ログイン処理に失敗しました。以下の理由が考えられます。\r"
                "１）サーバー上でFireBirdサービスが起動しているか確認して下さい。",
                0),
            0u);

  // The host is changed while the dialog stays open; OK is clicked again without retyping, and the
  // retry succeeds with the new host.
  SetSetting("SERVER", "HOSTNAME", fb::testing::LoopbackHost());
  Click(*box, "OKBtn");
  EXPECT_EQ(box->result(), QDialog::Accepted);
  EXPECT_EQ(sys_.OpCode, 100000010);
  // The logon left the connection open; disconnecting it ends the test unconnected.
  dm_->IBDatabaseDEF.Disconnect();
}

// The whole round: the server entered in the settings dialog, a client/server logon through
// it, and the mode preselected by the next dialog.
TEST_F(LogonBoxTest, AClientServerLogonThroughTheServerSettingsIsPreselectedNextTime) {
  // The loopback address where the test server answers.
  const std::string host = fb::testing::LoopbackHost();
  // C: stands for the root: the data folder of AppInfo.ini names the system database's folder.
  auto box = ShownBox(layout_->sysDir.string());
  Click(*box, "btnCS");
  // The click opens the settings dialog's own event loop; the zero-delay timer RunModal queued
  // fires inside that loop and fills in the dialog.
  testkit::RunModal([&] { Click(*box, "btnServerSettei"); return 0; }, [&](QWidget& settings) {
    Type(settings, "txtHostName", host.c_str());
    Click(settings, "btnOK");
  });
  EXPECT_EQ(Setting("SERVER", "HOSTNAME"), host);
  // SERVER SYSDIR receives the folder the dialog was created with.
  EXPECT_EQ(Setting("SERVER", "SYSDIR"), layout_->sysDir.string());
  LogOn(*box, "10", "keiri");
  // An empty list: no message at all on the way in.
  EXPECT_EQ(Texts(), std::vector<std::string>{});
  EXPECT_EQ(box->result(), QDialog::Accepted);
  EXPECT_EQ(sys_.HostName, host);
  EXPECT_EQ(Setting("APPLICATION", "CONNECT"), "1");
  dm_->IBDatabaseDEF.Disconnect();

  // A new dialog reads the CONNECT "1" the logon wrote and opens in client/server mode.
  auto next = ShownBox();
  EXPECT_TRUE(Find<QRadioButton>(*next, "btnCS")->isChecked());
  EXPECT_TRUE(Find<QPushButton>(*next, "btnServerSettei")->isEnabled());
}

}  // namespace
}  // namespace suirei::db::testing
