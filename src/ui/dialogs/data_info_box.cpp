/*
 * Shows the details of one data set from a copy of TDataSentakuDetails: two form groups of
 * read-only values plus three editable controls, whose state Changes() reads back after OK. The
 * constructor builds both groups before calling AlignLabelColumns, because it needs their form
 * layouts, and only then adds them to the dialog. accept() is overridden so that an empty list
 * name never closes the dialog. Applying the changes is left to the caller, as ShowAndApplyDetails
 * in the header does.
 */
#include "ui/dialogs/data_info_box.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>
#include <vector>

#include "ui/base/product_text.h"

namespace suirei::ui {
namespace {

// Values can be selected with the mouse, so they can be copied but not edited.
QLabel* Value(const QString& text, const char* name, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

// The wording for the department and branch rows.
QString UseText(bool used) { return used ? QStringLiteral("使用する") : QStringLiteral("使用しない"); }

// One label column for all groups, as wide as the widest label, and clear space between a label
// and its value.
void AlignLabelColumns(std::initializer_list<QWidget*> groups) {
  constexpr int kLabelGap = 12;
  std::vector<QWidget*> labels;
  int widest = 0;
  for (QWidget* group : groups) {
    // Each group passed in must be laid out with a QFormLayout, because the cast result is used
    // without a check.
    auto* form = qobject_cast<QFormLayout*>(group->layout());
    form->setHorizontalSpacing(kLabelGap);
    for (int row = 0; row < form->rowCount(); ++row) {
      QLayoutItem* item = form->itemAt(row, QFormLayout::LabelRole);
      // Rows that have no label widget are skipped.
      if (item == nullptr || item->widget() == nullptr) continue;
      labels.push_back(item->widget());
      // Width is measured from size hints, before any minimum is set. For example, widest labels
      // of 80 and 150 pixels in the two groups give every label a minimum of 150, so both value
      // columns start at the same x.
      widest = std::max(widest, item->widget()->sizeHint().width());
    }
  }
  for (QWidget* label : labels) label->setMinimumWidth(widest);
}

}  // namespace

// details_ is a copy, so the dialog never changes the caller's details.
TDataInfoBox::TDataInfoBox(UserPort& user, const db::TDataSentakuDetails& details,
                           QWidget* parent)
    : QDialog(parent), user_(user), details_(details) {
  setObjectName(QStringLiteral("DataInfoBox"));
  setWindowTitle(QStringLiteral("データの詳細情報"));
  auto* layout = new QVBoxLayout(this);
  QWidget* management = BuildManagementGroup();
  QWidget* basic = BuildBasicGroup();
  // Must come after both groups exist and before they are shown; otherwise each group would size
  // its label column on its own.
  AlignLabelColumns({management, basic});
  layout->addWidget(management);
  layout->addWidget(basic);
  auto* buttons = new QDialogButtonBox(this);
  auto* ok = buttons->addButton(QStringLiteral("OK(&O)"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("btnOk"));
  auto* cancel = buttons->addButton(QStringLiteral("ｷｬﾝｾﾙ(&C)"), QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("btnCancel"));
  // Connecting to the overridden accept() means OK and Enter both go through the empty-name check.
  connect(buttons, &QDialogButtonBox::accepted, this, &TDataInfoBox::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TDataInfoBox::reject);
  layout->addWidget(buttons);
  // A minimum of 520 pixels, so the long folder text wraps within a usable width.
  setMinimumWidth(520);
}

QWidget* TDataInfoBox::BuildManagementGroup() {
  auto* group = new QGroupBox(QStringLiteral("管理情報"), this);
  auto* form = new QFormLayout(group);
  form->addRow(QStringLiteral("データの状態:"),
               Value(ProductText(details_.StatusName), "lblStatus", group));
  auto* folder = Value(ProductText(details_.Folder), "lblFolder", group);
  folder->setWordWrap(true);
  form->addRow(QStringLiteral("データフォルダ:"), folder);
  // Per-operator restriction is shown as text only; it cannot be changed here.
  form->addRow(QStringLiteral("オペレータ別のデータ選択:"),
               Value(details_.RestrictedPerOperator ? QStringLiteral("制限する")
                                                    : QStringLiteral("制限しない"),
                     "lblRestricted", group));
  chkUpdateLock_ = new QCheckBox(QStringLiteral("禁止する"), group);
  chkUpdateLock_->setObjectName(QStringLiteral("chkUpdateLock"));
  // Starts from the stored update lock, so leaving it untouched reports the same value back.
  chkUpdateLock_->setChecked(details_.UpdateLock);
  form->addRow(QStringLiteral("データの更新:"), chkUpdateLock_);
  chkStatusClear_ = new QCheckBox(QStringLiteral("データの状態をクリアする"), group);
  chkStatusClear_->setObjectName(QStringLiteral("chkStatusClear"));
  // Starts unchecked, and it is disabled when clearing is not offered, so Changes() then always
  // reports false for it.
  chkStatusClear_->setEnabled(details_.MayClearStatus);
  form->addRow(QString(), chkStatusClear_);
  return group;
}

QWidget* TDataInfoBox::BuildBasicGroup() {
  auto* group = new QGroupBox(QStringLiteral("基本情報"), this);
  auto* form = new QFormLayout(group);
  form->addRow(QStringLiteral("コード:"), Value(ProductText(details_.Code), "lblCode", group));
  form->addRow(QStringLiteral("データ区分:"),
               Value(ProductText(details_.DataTypeName), "lblDataType", group));
  form->addRow(QStringLiteral("会社名:"), Value(ProductText(details_.Company), "lblCompany", group));
  form->addRow(QStringLiteral("フリガナ:"),
               Value(ProductText(details_.CompanyKana), "lblKana", group));
  // The only editable text. It starts with the stored list name and is capped at 40 characters as
  // Qt counts them.
  edtDataListName_ = new QLineEdit(ProductText(details_.ListName), group);
  edtDataListName_->setObjectName(QStringLiteral("edtDataListName"));
  edtDataListName_->setMaxLength(40);
  form->addRow(QStringLiteral("データリスト名:"), edtDataListName_);
  // A fiscal year of 0 shows an empty value rather than "0 期".
  form->addRow(QStringLiteral("会計年度:"),
               Value(details_.Nendo != 0 ? QStringLiteral("%1 期").arg(details_.Nendo) : QString(),
                     "lblNendo", group));
  form->addRow(QStringLiteral("会計期間:"),
               Value(ProductText(details_.PeriodText), "lblPeriod", group));
  // The person-in-charge code is shown as a number, even when it is 0.
  form->addRow(QStringLiteral("担当者コード:"),
               Value(QString::number(details_.Tanto), "lblTanto", group));
  form->addRow(QStringLiteral("部門:"), Value(UseText(details_.UsesBumon), "lblBumon", group));
  form->addRow(QStringLiteral("支店:"), Value(UseText(details_.UsesSiten), "lblSiten", group));
  form->addRow(QStringLiteral("仕訳件数:"),
               Value(QStringLiteral("%1 件").arg(details_.EntryCount), "lblEntries", group));
  return group;
}

// The list name is trimmed before CoreText. Because accept() refuses an empty trimmed name, an
// accepted dialog never yields an empty name.
db::TDataSentakuDetailChanges TDataInfoBox::Changes() const {
  return {CoreText(edtDataListName_->text().trimmed()), chkUpdateLock_->isChecked(),
          chkStatusClear_->isChecked()};
}

// With an empty name the dialog stays open whatever the answer. A yes only fills in the company
// name, which the user must confirm with another OK. If the company name is blank too, the next OK
// asks again.
void TDataInfoBox::accept() {
  if (edtDataListName_->text().trimmed().isEmpty()) {
    // The list needs a name; the company's is the one the product proposes.
    if (db::AskCompanyNameForEmptyListName(user_))
      edtDataListName_->setText(ProductText(details_.Company));
    return;
  }
  QDialog::accept();
}

}  // namespace suirei::ui
