#pragma once
// The search conditions of the shared-data selection ("データの検索"): the month the fiscal
// period must hold, a part of the name, the data type, the start of the version and of the code.
// It opens with the conditions given last; OK hands them back.

#include <QDialog>

#include "db/shared_data/server_sentaku.h"

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace suirei::ui {

class TDataListKensakuBox final : public QDialog {
 public:
  explicit TDataListKensakuBox(const db::TServerSearch& conditions, QWidget* parent = nullptr);

  db::TServerSearch Conditions() const;

 private:
  QSpinBox* edtYear_ = nullptr;
  QComboBox* cmbMonth_ = nullptr;
  QLineEdit* edtName_ = nullptr;
  QComboBox* cmbDataType_ = nullptr;
  QLineEdit* edtVersion_ = nullptr;
  QLineEdit* edtCode_ = nullptr;
};

}  // namespace suirei::ui
