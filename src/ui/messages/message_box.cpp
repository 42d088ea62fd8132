/*
 * Builds and shows TMessageBox. The constructor lays out the main text, the list (hidden when
 * Lines is empty), the agreement check box and the button row in one fixed-size column. Kind
 * selects the variant: 1 is a single OK, 2 an agreement that must be ticked before OK is enabled,
 * 3 an optional agreement, and any other value OK and Cancel without agreement. Execute applies
 * focus and position before the modal loop, so SetFocusOnOk and SetAgreed take effect only when
 * called before it. Show wraps construction and Execute.
 */
#include "ui/messages/message_box.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "ui/base/product_text.h"
#include "ui/base/window_border.h"

namespace suirei::ui {
namespace {

constexpr int kSingleOk = 1;
constexpr int kAgreementRequired = 2;
constexpr int kAgreementOptional = 3;
// A short text alone must not squeeze the box below a readable width.
constexpr int kMinContentWidth = 360;

// Agreed relies on this too, so it answers false for any other kind.
bool ShowsAgreement(int kind) { return kind == kAgreementRequired || kind == kAgreementOptional; }

// Each line goes through ProductText and the lines are joined with newlines, one entry per row;
// NoWrap keeps a long entry on its row with horizontal scrolling.
QString ListText(const std::vector<std::string>& lines) {
  QStringList shown;
  for (const std::string& line : lines) shown << ProductText(line);
  return shown.join(QLatin1Char('\n'));
}

QPushButton* Button(const char* name, const QString& caption) {
  auto* button = new QPushButton(caption);
  button->setObjectName(QString::fromLatin1(name));
  button->setMinimumSize(75, 25);
  return button;
}

}  // namespace

TMessageBox::TMessageBox(const TMessageBoxParams& params, QWidget* parent)
    : TBSDI(nullptr, /*dialogBorder=*/true, parent), params_(params) {
  setObjectName(QStringLiteral("MessageBox"));
  setWindowTitle(ProductText(params_.Caption));
  SetFixedDialogBorder(*this);
  auto* column = new QVBoxLayout(this);
  // The strut gives the column a minimum width of kMinContentWidth.
  column->addStrut(kMinContentWidth);

  main_ = new QLabel(ProductText(params_.MainText));
  main_->setObjectName(QStringLiteral("lblMessage"));
  main_->setTextFormat(Qt::PlainText);
  // MainColor is converted by WindowsColor; only this label's text colour changes.
  QPalette palette = main_->palette();
  palette.setColor(QPalette::WindowText, WindowsColor(params_.MainColor));
  main_->setPalette(palette);
  column->addWidget(main_);

  list_ = new QPlainTextEdit(ListText(params_.Lines));
  list_->setObjectName(QStringLiteral("memoList"));
  list_->setReadOnly(true);
  list_->setLineWrapMode(QPlainTextEdit::NoWrap);
  list_->setMinimumSize(420, 140);
  list_->setVisible(!params_.Lines.empty());
  column->addWidget(list_);

  agree_ = new QCheckBox(ProductText(params_.AgreementCaption));
  agree_->setObjectName(QStringLiteral("chkAgree"));
  agree_->setVisible(ShowsAgreement(params_.Kind));
  column->addWidget(agree_);

  auto* row = new QHBoxLayout;
  BuildButtons(*row);
  column->addLayout(row);
  // Hidden parts give their room back: an empty list makes the window shorter.
  column->setSizeConstraint(QLayout::SetFixedSize);
}

// `into` must be a QBoxLayout, as the constructor's QHBoxLayout is, since the cast is unchecked.
// Stretches on both sides centre the buttons.
void TMessageBox::BuildButtons(QLayout& into) {
  auto& row = static_cast<QBoxLayout&>(into);
  ok_ = Button("btnOK", QStringLiteral("OK"));
  cancel_ = Button("btnCancel", QStringLiteral("キャンセル"));
  connect(ok_, &QPushButton::clicked, this, [this] { done(kBoxResultOk); });
  connect(cancel_, &QPushButton::clicked, this, [this] { done(kBoxResultCancel); });
  row.addStretch(1);
  row.addWidget(ok_);
  row.addWidget(cancel_);
  row.addStretch(1);
  cancel_->setVisible(params_.Kind != kSingleOk);
  // With kind 2, OK follows the check box from here on, so a later SetAgreed(true) enables it.
  if (params_.Kind == kAgreementRequired) {
    ok_->setEnabled(agree_->isChecked());
    connect(agree_, &QCheckBox::toggled, ok_, &QPushButton::setEnabled);
  }
}

void TMessageBox::SetFocusOnOk(bool onOk) { focusOnOk_ = onOk; }

void TMessageBox::ApplyFocus() {
  // A single OK takes the focus whatever was asked; an OK that waits for the agreement cannot.
  const bool onOk = params_.Kind == kSingleOk || (focusOnOk_ && ok_->isEnabled());
  QPushButton* target = onOk ? ok_ : cancel_;
  // Only the target is the default button, so Enter answers it.
  for (QPushButton* b : {ok_, cancel_}) b->setDefault(b == target);
  target->setFocus();
}

void TMessageBox::SetAgreed(bool agreed) { agree_->setChecked(agreed); }

bool TMessageBox::Agreed() const { return ShowsAgreement(params_.Kind) && agree_->isChecked(); }

// Esc and the window's close request answer Cancel through the same done call as the Cancel
// button.
void TMessageBox::reject() { done(kBoxResultCancel); }

// adjustSize comes first so that rect() holds the final size used for centring. OwnerCenter with
// an owner centres on the owner's top-level frame; otherwise the box centres on the owner's
// screen, or on the primary screen without an owner.
void TMessageBox::PlaceAtPosition() {
  adjustSize();
  QWidget* owner = parentWidget();
  if (params_.Position == TBoxPosition::OwnerCenter && owner != nullptr) {
    move(owner->window()->frameGeometry().center() - rect().center());
    return;
  }
  const QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
  if (screen != nullptr) move(screen->availableGeometry().center() - rect().center());
}

int TMessageBox::Execute() {
  ApplyFocus();
  PlaceAtPosition();
  return exec();
}

// Any result other than kBoxResultOk is reported as Cancel.
MessageAnswer TMessageBox::Show(const TMessageBoxParams& params, QWidget* parent) {
  TMessageBox box(params, parent != nullptr ? parent : QApplication::activeWindow());
  return box.Execute() == kBoxResultOk ? MessageAnswer::Ok : MessageAnswer::Cancel;
}

}  // namespace suirei::ui
