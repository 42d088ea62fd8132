/*
 * Builds the logon dialog: a top band, an operator group with the code and a star-masked password,
 * and a mode group with standalone, client/server and the server-settings button, all placed by
 * LayOutBandDialog. The constructor reads the last connect mode from the connection settings and
 * preselects it. Each mode change is written into the module's NetMode at once. OK gathers the
 * code, password and setup values into a logon request for app::LogOnOperator and maps its outcome
 * onto accept, reject, refocusing the code, or staying open. Enter in the password field only
 * moves the focus to OK.
 */
#include "ui/dialogs/logon_box.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QVBoxLayout>

#include "app/startup/operator_logon.h"
#include "core/display_name.h"
#include "db/module/data_module.h"
#include "ui/base/band_dialog.h"
#include "ui/base/product_text.h"
#include "ui/base/window_border.h"
#include "ui/dialogs/app_ini_create_box.h"

namespace suirei::ui {
namespace {

// Passed to LayOutBandDialog as the dialog's design size.
constexpr QSize kDesignSize(378, 300);

// Sets the object name, the length limit and the tooltip in one call; the name is read as Latin-1
// and the hint as UTF-8.
QLineEdit* NamedEdit(const char* name, int maxLength, const char* hint, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setMaxLength(maxLength);
  edit->setToolTip(QString::fromUtf8(hint));
  return edit;
}

// The validator lets only ASCII digits through, and an empty field is allowed. The input method is
// switched off so that characters are typed straight into the field.
void DigitsOnly(QLineEdit* edit) {
  edit->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
  edit->setAttribute(Qt::WA_InputMethodEnabled, false);
}

// The product masks secrets with "*", not the platform's bullet.
void MaskWithStars(QLineEdit* edit) {
  edit->setEchoMode(QLineEdit::Password);
  // The style sheet property takes the masking character as a character code, and 42 is '*'.
  edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
}

}  // namespace

// connection_ is initialised from setup_ after setup_ has taken the moved value; this works only
// while setup_ is declared before connection_.
TLogonBox::TLogonBox(db::TDM& dm, TLogonBoxSetup setup, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      dm_(dm),
      setup_(std::move(setup)),
      connection_(setup_.connectionIni) {
  setObjectName(QStringLiteral("TLogonBox"));
  setWindowTitle(QStringLiteral("ログイン"));
  // The server-settings dialog is built once with connection_ and the module's system and user
  // ports, and the mode group's button shows it modally.
  serverSettings_ =
      new TAppIniCreateBox(connection_, dm_.Sys(), setup_.serverDir, dm_.User(), this);

  auto* label1 = new QLabel(QString::fromUtf8(kDisplayName) + QStringLiteral(" を利用するには、"));
  label1->setObjectName(QStringLiteral("Label1"));
  auto* label2 = new QLabel(QStringLiteral("オペレータコードとパスワードを入力して下さい。"));
  label2->setObjectName(QStringLiteral("Label2"));
  auto* label3 = new QLabel;
  label3->setObjectName(QStringLiteral("Label3"));
  label3->setVisible(false);  // empty in this program
  QWidget* band = DialogTopBand(this, QStyle::SP_ComputerIcon, {label1, label2, label3});
  QWidget* operatorGroup = OperatorGroup();
  QWidget* modeGroup = ModeGroup();
  // LayOutBandDialog places the band above the two groups and creates OK and Cancel under the
  // given object names; only OK is connected here.
  const TBandDialogButtons buttons = LayOutBandDialog(
      *this, band, {operatorGroup, modeGroup}, "OKBtn", "CancelBtn", kDesignSize);
  okBtn_ = buttons.ok;
  connect(okBtn_, &QPushButton::clicked, this, [this] { OkClick(); });

  int lastMode = 0;
  try {
    lastMode = connection_.LoadConnectMode();
  } catch (const std::exception&) {
    // Start-up has read the file already; should it have become unreadable since, the logon
    // itself names it. Standalone is the safe preselection.
  }
  // Any stored mode other than 1 preselects standalone, so a stored 2 becomes 0. SelectMode also
  // writes that mode into NetMode before the user does anything.
  SelectMode(lastMode == 1 ? 1 : 0);
  ready_ = true;
}

TLogonBox::~TLogonBox() = default;

QWidget* TLogonBox::OperatorGroup() {
  auto* group = new QGroupBox(this);
  group->setObjectName(QStringLiteral("GroupBox1"));
  txtOpCode_ = NamedEdit("txtOpCode", 9, "オペレータコードを入力します。", group);
  DigitsOnly(txtOpCode_);
  txtPassword_ = NamedEdit("txtPassword", 16, "パスワードを入力します。", group);
  MaskWithStars(txtPassword_);
  txtPassword_->installEventFilter(this);
  auto* txtGroupID = NamedEdit("txtGroupID", 16, "", group);
  DigitsOnly(txtGroupID);
  MaskWithStars(txtGroupID);
  auto* lblGroupID = new QLabel(QStringLiteral("グループ:"), group);
  // Group logon is not offered by this program.
  txtGroupID->setVisible(false);
  lblGroupID->setVisible(false);

  auto* grid = new QGridLayout(group);
  grid->addWidget(new QLabel(QStringLiteral("コード:"), group), 0, 0);
  grid->addWidget(txtOpCode_, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("パスワード:"), group), 1, 0);
  grid->addWidget(txtPassword_, 1, 1);
  grid->addWidget(lblGroupID, 2, 0);
  grid->addWidget(txtGroupID, 2, 1);
  grid->setColumnStretch(1, 1);
  return group;
}

QWidget* TLogonBox::ModeGroup() {
  auto* group = new QGroupBox(this);
  group->setObjectName(QStringLiteral("GroupBox2"));
  btnSA_ = new QRadioButton(QStringLiteral("スタンドアロン"), group);
  btnSA_->setObjectName(QStringLiteral("btnSA"));
  btnSA_->setToolTip(QStringLiteral("このコンピュータで管理しているデータを処理します。"));
  btnCS_ = new QRadioButton(QStringLiteral("クライアント(C/S)"), group);
  btnCS_->setObjectName(QStringLiteral("btnCS"));
  btnCS_->setToolTip(
      QStringLiteral("ネットワークに接続して、サーバーで管理しているデータを処理します。"));
  btnServerSettei_ = new QPushButton(QStringLiteral("サーバー設定"), group);
  btnServerSettei_->setObjectName(QStringLiteral("btnServerSettei"));
  btnServerSettei_->setToolTip(QStringLiteral("データサーバーの情報を設定します。"));
  // Click-only focus keeps Tab moving between the fields and radio buttons. Turning off
  // auto-default stops the button from becoming the default one, so Enter does not open the server
  // settings.
  btnServerSettei_->setFocusPolicy(Qt::ClickFocus);
  btnServerSettei_->setAutoDefault(false);
  // Only the button being checked reacts, so each switch calls SelectMode once. Its setChecked on
  // an already checked button emits no toggle, so there is no loop.
  connect(btnSA_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) SelectMode(0);
  });
  connect(btnCS_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) SelectMode(1);
  });
  connect(btnServerSettei_, &QPushButton::clicked, this, [this] { serverSettings_->ShowModal(); });

  auto* modes = new QVBoxLayout;
  modes->addWidget(btnSA_);
  modes->addWidget(btnCS_);
  auto* layout = new QHBoxLayout(group);
  layout->addLayout(modes, 1);
  layout->addWidget(btnServerSettei_, 0, Qt::AlignBottom);
  return group;
}

// Checks the matching radio button, stores the mode as the module's NetMode right away, and
// enables the server settings only for client/server (1); every other value counts as standalone.
void TLogonBox::SelectMode(int mode) {
  (mode == 1 ? btnCS_ : btnSA_)->setChecked(true);
  dm_.Sys().NetMode = mode;
  btnServerSettei_->setEnabled(mode == 1);
}

void TLogonBox::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // shown_ limits the centring over the parent, the raising and the focus on the code field to the
  // first showing.
  if (shown_) return;
  shown_ = true;
  CentreOver(*this, parentWidget());
  raise();
  activateWindow();
  txtOpCode_->setFocus();
}

bool TLogonBox::eventFilter(QObject* watched, QEvent* event) {
  // Enter after the password goes to OK rather than pressing it: the user sees where the
  // logon starts and confirms it with a second Enter.
  if (watched == txtPassword_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      okBtn_->setFocus();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TLogonBox::OkClick() {
  db::TLogonRequest request;
  // The mode is read from the radio button; SelectMode keeps NetMode equal to it.
  request.mode = btnCS_->isChecked() ? 1 : 0;
  request.opCodeText = CoreText(txtOpCode_->text());
  request.password = CoreText(txtPassword_->text());
  request.terminalName = setup_.terminalName;
  request.serverTempDir = setup_.serverTempDir;
  // Refused is the starting value, so an exception that has already been reported leaves the
  // dialog open for another try.
  db::TLogonOutcome outcome = db::TLogonOutcome::Refused;
  try {
    outcome = app::LogOnOperator(dm_, connection_, request);
  } catch (const std::exception& error) {
    // The connection settings could not be read or written: the user may repair them and
    // try again.
    dm_.User().ShowMessage(MessageKind::Error,
                           std::string("ログイン処理に失敗しました。\r") + error.what(),
                           MessageButtons::Ok);
  }
  // LoggedOn closes with accept and Failed closes with reject. WrongCode selects the code so it
  // can be typed again. Refused leaves the fields as they are.
  switch (outcome) {
    case db::TLogonOutcome::LoggedOn:
      accept();
      break;
    case db::TLogonOutcome::Failed:
      reject();
      break;
    case db::TLogonOutcome::WrongCode:
      txtOpCode_->setFocus();
      txtOpCode_->selectAll();
      break;
    case db::TLogonOutcome::Refused:
      break;
  }
}

}  // namespace suirei::ui
