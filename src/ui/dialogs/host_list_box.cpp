/*
 * Shows the given host names in a list with OK and Cancel buttons; OK or a double click on a name
 * accepts the dialog. ChosenHost reads the current item only after an accepted result, so the
 * caller runs the dialog before asking.
 */
#include "ui/dialogs/host_list_box.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace suirei::ui {

THostListBox::THostListBox(const std::vector<std::string>& hosts, QWidget* parent)
    : QDialog(parent), lstHosts_(new QListWidget(this)) {
  setObjectName(QStringLiteral("THostListBox"));
  setWindowTitle(QStringLiteral("コンピュータの参照"));
  auto* prompt = new QLabel(
      QStringLiteral("サーバーのコンピュータを選択して下さい。サーバーのコンピュータがリストに無い場合は、"
                     "[ｷｬﾝｾﾙ]を押してコンピュータ名を入力して下さい。"),
      this);
  prompt->setWordWrap(true);
  lstHosts_->setObjectName(QStringLiteral("lstHosts"));
  for (const std::string& host : hosts) lstHosts_->addItem(QString::fromStdString(host));
  // Preselecting the first row means OK on an untouched list yields that name; an empty list has
  // no current item.
  if (lstHosts_->count() > 0) lstHosts_->setCurrentRow(0);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("btnOK"));
  QPushButton* cancel = buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("btnCancel"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(lstHosts_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(prompt);
  layout->addWidget(lstHosts_);
  layout->addWidget(buttons);
  setMinimumSize(360, 280);
}

std::optional<std::string> THostListBox::ChosenHost() const {
  // Both checks are needed: Cancel gives nothing, and OK on an empty list also gives nothing
  // because there is no current item to read.
  if (result() != QDialog::Accepted || lstHosts_->currentItem() == nullptr) return std::nullopt;
  return lstHosts_->currentItem()->text().toStdString();
}

}  // namespace suirei::ui
