#pragma once
// "データサーバーの設定": the data server of client/server operation (its computer name and
// the drive of its data folder), written to the SERVER section of the connection settings.
// The form only shows and collects; app::TServerSettings checks and writes.

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "app/startup/server_settings.h"

class QComboBox;
class QLineEdit;

namespace suirei::ui {

class TAppIniCreateBox final : public QDialog {
 public:
  // `serverDir`: ServerDir of AppInfo.ini. Messages go to `user`.
  TAppIniCreateBox(const db::ConnectionIni& connection, TSysInfo& sys, std::string serverDir,
                   UserPort& user, QWidget* parent = nullptr);

  // Reloads the SERVER section into the fields and shows the dialog modally.
  int ShowModal();
  bool Ready() const { return ready_; }

  // The computers offered by "参照" (the names this machine knows).
  std::function<std::vector<std::string>()> HostSource;

 private:
  QWidget* ServerGroup();
  void LoadFields();
  void CompShowClick();
  void OkClick();

  app::TServerSettings settings_;
  UserPort& user_;
  QLineEdit* txtHostName_ = nullptr;
  QComboBox* cmbDrive_ = nullptr;
  QLineEdit* txtDataPath_ = nullptr;
  QLineEdit* txtUserName_ = nullptr;
  QLineEdit* txtPassWord_ = nullptr;
  bool ready_ = false;
};

}  // namespace suirei::ui
