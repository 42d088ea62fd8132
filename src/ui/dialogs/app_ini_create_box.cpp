/*
 * Builds and runs the data-server settings dialog. The constructor lays out a top band and one
 * group of fields. ShowModal loads the SERVER section through settings_ and then runs the dialog,
 * and OK hands the fields back to settings_, which decides whether the dialog closes. The drive
 * combo is filled once from settings_.Drives(), so its index is the drive's position in that list
 * both when loading and when accepting. HostSource is only called when "参照" is clicked, so a
 * caller may replace it after construction.
 */
#include "ui/dialogs/app_ini_create_box.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/known_hosts.h"
#include "ui/base/band_dialog.h"
#include "ui/base/product_text.h"
#include "ui/dialogs/host_list_box.h"

namespace suirei::ui {
namespace {

// Handed to LayOutBandDialog as the dialog's design size.
constexpr QSize kDesignSize(506, 233);

// The name is read as Latin-1 and the hint as UTF-8; an empty hint, as for the user and password
// fields, gives an empty tooltip.
QLineEdit* NamedEdit(const char* name, const char* hint, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setToolTip(QString::fromUtf8(hint));
  return edit;
}

}  // namespace

// The window flags give a title bar with only a close button. settings_ receives the drive list
// from app::ServerDrives() here, and the combo box built from it is never refilled afterwards.
TAppIniCreateBox::TAppIniCreateBox(const db::ConnectionIni& connection, TSysInfo& sys,
                                   std::string serverDir, UserPort& user, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      HostSource([] { return platform::KnownHosts(); }),
      settings_(connection, sys, std::move(serverDir), app::ServerDrives()),
      user_(user) {
  setObjectName(QStringLiteral("TAppIniCreateBox"));
  setWindowTitle(QStringLiteral("データサーバーの設定"));

  auto* label1 = new QLabel(QStringLiteral("データサーバーを利用するための設定をおこないます。"));
  label1->setObjectName(QStringLiteral("Label1"));
  auto* label2 = new QLabel(QStringLiteral("データサーバーの情報を入力して下さい。"));
  label2->setObjectName(QStringLiteral("Label2"));
  // The two labels go into the top band with the standard network-drive icon, and LayOutBandDialog
  // puts that band above the server group.
  QWidget* band = DialogTopBand(this, QStyle::SP_DriveNetIcon, {label1, label2});
  const TBandDialogButtons buttons =
      LayOutBandDialog(*this, band, {ServerGroup()}, "btnOK", "btnCancel", kDesignSize);
  // OK is not wired to accept(): OkClick closes the dialog only when settings_ takes the fields.
  connect(buttons.ok, &QPushButton::clicked, this, [this] { OkClick(); });
  ready_ = true;
}

QWidget* TAppIniCreateBox::ServerGroup() {
  auto* group = new QGroupBox(QStringLiteral("データサーバー"), this);
  txtHostName_ =
      NamedEdit("txtHostName", "接続先のコンピューター名またはIPアドレスを入力して下さい。", group);
  // A computer name is never typed in kana.
  txtHostName_->setAttribute(Qt::WA_InputMethodEnabled, false);
  auto* btnCompShow = new QPushButton(QStringLiteral("参照"), group);
  btnCompShow->setObjectName(QStringLiteral("btnCompShow"));
  btnCompShow->setToolTip(QStringLiteral("ネットワークに接続されているコンピュータを表示します。"));
  // Click-only focus and no auto-default keep Tab and Enter on the fields, so pressing Enter in a
  // field never opens the host list.
  btnCompShow->setFocusPolicy(Qt::ClickFocus);
  btnCompShow->setAutoDefault(false);
  connect(btnCompShow, &QPushButton::clicked, this, [this] { CompShowClick(); });

  cmbDrive_ = new QComboBox(group);
  cmbDrive_->setObjectName(QStringLiteral("cmbDrive"));
  cmbDrive_->setToolTip(QStringLiteral("データを置いてあるドライブを選択して下さい。"));
  // The letter and what it stands for on this machine ("C:" is the server's root).
  for (const app::TServerDrive& drive : settings_.Drives())
    cmbDrive_->addItem(QString::fromStdString(drive.Name + "  " + drive.Folder.string()));
  // The data path shows what settings_ derived at construction. It is read-only and disabled, and
  // OkClick never reads it back.
  txtDataPath_ = NamedEdit("txtDataPath", "データパス名を入力して下さい。", group);
  txtDataPath_->setText(QString::fromStdString(settings_.DataPath()));
  txtDataPath_->setReadOnly(true);
  txtDataPath_->setEnabled(false);

  // The database user and password are the product's; the dialog keeps them unseen.
  auto* lblUserName = new QLabel(QStringLiteral("データベースのユーザー:"), group);
  txtUserName_ = NamedEdit("txtUserName", "", group);
  auto* lblPassWord = new QLabel(QStringLiteral("データベースのパスワード:"), group);
  txtPassWord_ = NamedEdit("txtPassWord", "", group);
  txtPassWord_->setEchoMode(QLineEdit::Password);
  // Hidden and disabled, these fields still receive the text from LoadFields, and OkClick reads
  // them back. This way the stored user and password pass through a save unchanged.
  for (QWidget* hidden :
       std::initializer_list<QWidget*>{lblUserName, txtUserName_, lblPassWord, txtPassWord_}) {
    hidden->setVisible(false);
    hidden->setEnabled(false);
  }

  // Four columns: label, drive combo, then the host name and data path, each spanning up to the
  // "参照" column. Column 2 takes any extra width.
  auto* grid = new QGridLayout(group);
  grid->addWidget(new QLabel(QStringLiteral("コンピュータ名:"), group), 0, 0);
  grid->addWidget(txtHostName_, 0, 1, 1, 2);
  grid->addWidget(btnCompShow, 0, 3);
  grid->addWidget(new QLabel(QStringLiteral("データの場所:"), group), 1, 0);
  grid->addWidget(cmbDrive_, 1, 1);
  grid->addWidget(txtDataPath_, 1, 2, 1, 2);
  grid->addWidget(lblUserName, 2, 0);
  grid->addWidget(txtUserName_, 2, 1, 1, 3);
  grid->addWidget(lblPassWord, 3, 0);
  grid->addWidget(txtPassWord_, 3, 1, 1, 3);
  grid->setColumnStretch(2, 1);
  return group;
}

// settings_.Load() may throw, and ShowModal catches it. fields.Drive is taken as a position in the
// drive list the combo was filled from.
void TAppIniCreateBox::LoadFields() {
  const app::TServerSettingsFields fields = settings_.Load();
  txtHostName_->setText(QString::fromStdString(fields.HostName));
  cmbDrive_->setCurrentIndex(static_cast<int>(fields.Drive));
  txtUserName_->setText(QString::fromStdString(fields.User));
  txtPassWord_->setText(QString::fromStdString(fields.Password));
}

// Reloads on every call, so values typed into an earlier, cancelled showing are replaced by the
// stored ones. If reading fails, the method returns Rejected without ever showing the dialog.
int TAppIniCreateBox::ShowModal() {
  try {
    LoadFields();
  } catch (const std::exception& error) {
    // A settings file that cannot be read is named; it is not offered for overwriting.
    user_.ShowMessage(MessageKind::Error, error.what(), MessageButtons::Ok);
    return QDialog::Rejected;
  }
  txtHostName_->setFocus();
  return exec();
}

// HostSource is called anew on each click. The host name changes only when the list is accepted
// and a host was chosen; otherwise the typed name stays.
void TAppIniCreateBox::CompShowClick() {
  THostListBox box(HostSource(), this);
  if (box.exec() != QDialog::Accepted) return;
  if (const auto host = box.ChosenHost()) txtHostName_->setText(QString::fromStdString(*host));
}

// A combo with no selection (index -1) is sent as drive 0. The texts pass through CoreText, and
// settings_.Accept is also given user_. When Accept returns false the dialog stays open with the
// fields as typed.
void TAppIniCreateBox::OkClick() {
  const app::TServerSettingsFields fields{
      CoreText(txtHostName_->text()),
      static_cast<std::size_t>(std::max(0, cmbDrive_->currentIndex())),
      CoreText(txtUserName_->text()), CoreText(txtPassWord_->text())};
  if (settings_.Accept(fields, user_)) accept();
}

}  // namespace suirei::ui
