#pragma once
// "ログイン": the operator's logon at the first showing of the main window. The user chooses
// standalone or client/server operation, gives the operator code and password, and may edit
// the data server's settings. The checks, the connection and the messages are the core's
// (app::LogOnOperator, through the module's user port); the dialog closes with OK only after
// a logon, with Cancel when the logon failed for good or the user cancelled.

#include <QDialog>
#include <filesystem>
#include <string>

#include "db/settings/connection_ini.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace suirei::db {
class TDM;
}  // namespace suirei::db

namespace suirei::ui {

class TAppIniCreateBox;

struct TLogonBoxSetup {
  std::filesystem::path connectionIni;  // the accounting product's connection settings
  std::string terminalName;            // PCNAME of the logon entry
  std::string serverDir;               // ServerDir of AppInfo.ini
  std::string serverTempDir;           // ServerTempDir of AppInfo.ini
};

class TLogonBox final : public QDialog {
 public:
  TLogonBox(db::TDM& dm, TLogonBoxSetup setup, QWidget* parent = nullptr);
  ~TLogonBox() override;

  bool Ready() const { return ready_; }

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* OperatorGroup();
  QWidget* ModeGroup();
  void SelectMode(int mode);
  void OkClick();

  db::TDM& dm_;
  TLogonBoxSetup setup_;
  db::ConnectionIni connection_;
  TAppIniCreateBox* serverSettings_ = nullptr;
  QLineEdit* txtOpCode_ = nullptr;
  QLineEdit* txtPassword_ = nullptr;
  QRadioButton* btnSA_ = nullptr;
  QRadioButton* btnCS_ = nullptr;
  QPushButton* btnServerSettei_ = nullptr;
  QPushButton* okBtn_ = nullptr;
  bool shown_ = false;
  bool ready_ = false;
};

}  // namespace suirei::ui
