/*
 * Lets the user set the shared-data search conditions, with every control preset from the
 * conditions given. Conditions() reads the controls back into a fresh TServerSearch. Year and
 * month work as a pair: a year of 0 means no year, and then any chosen month is dropped. The combo
 * indexes are the condition values themselves, so the order of their items must match what
 * TServerSearch uses for Month and DataType.
 */
#include "ui/dialogs/data_list_kensaku_box.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ui/base/product_text.h"
#include "ui/base/window_border.h"

namespace suirei::ui {
namespace {

// The longest code prefix the code field accepts.
constexpr int kCodeLength = 8;

// Sets the object name and returns the same widget, so creation and naming fit on one line.
template <typename T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

}  // namespace

TDataListKensakuBox::TDataListKensakuBox(const db::TServerSearch& conditions, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("DataListKensakuBox"));
  setWindowTitle(QStringLiteral("データの検索"));
  SetFixedDialogBorder(*this);

  edtYear_ = Named(new QSpinBox(this), "edtYear");
  // 0 is the minimum, which is why it shows the special text. setValue clamps any stored year
  // outside 0–2999 into that range.
  edtYear_->setRange(0, 2999);
  edtYear_->setSpecialValueText(QStringLiteral("指定なし"));  // shown for 0
  edtYear_->setSuffix(QStringLiteral(" 年"));
  edtYear_->setValue(conditions.Year);
  // Sized to the special text plus 48 pixels, which leaves room for the arrows and the suffix.
  edtYear_->setMinimumWidth(edtYear_->fontMetrics().horizontalAdvance(QStringLiteral("指定なし")) + 48);
  cmbMonth_ = Named(new QComboBox(this), "cmbMonth");
  cmbMonth_->addItem(QStringLiteral("指定なし"));
  // Item 0 is "指定なし" and item n is month n, so a Month of 0–12 is used directly as the index.
  for (int month = 1; month <= 12; ++month) cmbMonth_->addItem(QStringLiteral("%1 月").arg(month));
  cmbMonth_->setCurrentIndex(conditions.Month);
  auto* period = new QHBoxLayout;
  period->addWidget(edtYear_);
  period->addWidget(cmbMonth_);
  period->addStretch(1);

  edtName_ = Named(new QLineEdit(ProductText(conditions.NamePart), this), "edtName");
  cmbDataType_ = Named(new QComboBox(this), "cmbDataType");
  // Index 0 is "すべて", meaning no data-type condition; the others follow in this order.
  for (const char* type : {"すべて", "法人", "個人", "医療法人"})
    cmbDataType_->addItem(QString::fromUtf8(type));
  cmbDataType_->setCurrentIndex(conditions.DataType);
  edtVersion_ = Named(new QLineEdit(ProductText(conditions.Version), this), "edtVersion");
  edtVersion_->setPlaceholderText(QStringLiteral("例: 8.1"));
  edtCode_ = Named(new QLineEdit(ProductText(conditions.CodePrefix), this), "edtCode");
  edtCode_->setMaxLength(kCodeLength);

  auto* form = new QFormLayout;
  form->setHorizontalSpacing(12);
  form->addRow(QStringLiteral("会計期間に含む月:"), period);
  form->addRow(QStringLiteral("データ名（一部）:"), edtName_);
  form->addRow(QStringLiteral("データ区分:"), cmbDataType_);
  form->addRow(QStringLiteral("バージョン（先頭）:"), edtVersion_);
  form->addRow(QStringLiteral("コード（先頭）:"), edtCode_);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("btnOK"));
  ok->setDefault(true);
  QPushButton* cancel = buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("btnCancel"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  // The size is fixed at the layout's preferred size, at least 420 pixels wide, so the dialog
  // cannot be resized.
  setFixedSize(sizeHint().expandedTo(QSize(420, 0)));
}

db::TServerSearch TDataListKensakuBox::Conditions() const {
  db::TServerSearch conditions;
  conditions.Year = edtYear_->value();
  // A month only counts with a year: a year of 0 with March chosen gives Month 0.
  conditions.Month = conditions.Year != 0 ? cmbMonth_->currentIndex() : 0;
  // Text fields are trimmed before CoreText, so a field of only spaces gives an empty condition.
  conditions.NamePart = CoreText(edtName_->text().trimmed());
  conditions.DataType = cmbDataType_->currentIndex();
  conditions.Version = CoreText(edtVersion_->text().trimmed());
  conditions.CodePrefix = CoreText(edtCode_->text().trimmed());
  return conditions;
}

}  // namespace suirei::ui
