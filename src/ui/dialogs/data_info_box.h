#pragma once
// The dialog "データの詳細情報": what the list and the information file know of one data set,
// with the three things the user may change there: the list name, the update lock and the
// clearing of a status left behind by an abnormal end (where offered). The selection that opened
// it applies the changes.

#include <QDialog>
#include <optional>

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

// Shows the details of the list's `row` (the data selection's or the shared-data selection's
// `list`) and applies what the user changed with OK; false for a row without details.
template <typename DetailsList>
bool ShowAndApplyDetails(UserPort& user, DetailsList& list, int row, QWidget* parent) {
  const std::optional<db::TDataSentakuDetails> details = list.Details(row);
  if (!details) return false;
  TDataInfoBox box(user, *details, parent);
  if (box.exec() == QDialog::Accepted) list.ApplyDetails(row, box.Changes());
  return true;
}

}  // namespace suirei::ui
