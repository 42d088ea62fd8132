#pragma once
// The dialog "データの詳細情報": what the list and the information file know of one data set,
// with the three things the user may change there: the list name, the update lock and the
// clearing of a status left behind by an abnormal end (where offered). The selection that opened
// it applies the changes.

#include <QDialog>

#include "db/data_list/data_sentaku.h"

class QCheckBox;
class QLineEdit;

namespace suirei::ui {

class TDataInfoBox : public QDialog {
 public:
  // `user` asks the question of an empty list name.
  TDataInfoBox(UserPort& user, const db::TDataSentakuDetails& details, QWidget* parent = nullptr);

  // The values of the controls (after OK).
  db::TDataSentakuDetailChanges Changes() const;

  void accept() override;

 private:
  QWidget* BuildManagementGroup();
  QWidget* BuildBasicGroup();

  UserPort& user_;
  db::TDataSentakuDetails details_;
  QLineEdit* edtDataListName_ = nullptr;
  QCheckBox* chkUpdateLock_ = nullptr;
  QCheckBox* chkStatusClear_ = nullptr;
};

}  // namespace suirei::ui
