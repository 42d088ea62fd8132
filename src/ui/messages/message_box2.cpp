/*
 * Builds TMessageBox2 from the record as Message2Shown returns it: the kind's icon on the left,
 * the text lines beside it, then the agreement box and the button row. Buttons are built before
 * the agreement, so that agreement mode 1 can disable the first button and tie it to the check
 * box, yet the agreement is placed above the buttons in the column. Execute runs the modal loop
 * and writes the tick back into the caller's record. Ctrl+C copies the text and neither closes the
 * box nor passes the key on.
 */
#include "ui/messages/message_box2.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/base/product_text.h"
#include "ui/base/window_border.h"

namespace suirei::ui {
namespace {

constexpr int kMinWidth = 500;
constexpr int kLineRightMargin = 30;
// At least this many line labels are laid out, even when the record has fewer non-empty lines.
constexpr int kMinShownLines = 2;
// One button sits in the centre, two stand 10 pixels left and right of it, three stand side by
// side 10 pixels apart.
constexpr int kGapOfTwo = 20;
constexpr int kGapOfThree = 10;

int ShownLineCount(const TMessage2InfoRec& rec) {
  int last = 0;
  for (int i = 0; i < kMsg2LineCount; ++i)
    if (!rec.Lines[i].Text.empty()) last = i + 1;
  return std::max(last, kMinShownLines);
}

QLabel* LineLabel(const TMessage2Line& line, int number) {
  auto* label = new QLabel(ProductText(line.Text));
  label->setObjectName(QStringLiteral("Line%1").arg(number));
  // Data set names and paths reach these lines: never read them as markup.
  label->setTextFormat(Qt::PlainText);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, WindowsColor(line.Color));
  label->setPalette(palette);
  return label;
}

// The system icon of a kind: exclamation, stop, information, question.
QLabel* IconLabel(std::uint8_t kind, const QStyle& style) {
  // Kind indexes this table from 0 to 3; a larger kind leaves the label without a pixmap.
  static constexpr QStyle::StandardPixmap kIcons[] = {
      QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxCritical,
      QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxQuestion};
  auto* label = new QLabel;
  label->setObjectName(QStringLiteral("Icon"));
  if (kind < std::size(kIcons)) label->setPixmap(style.standardIcon(kIcons[kind]).pixmap(32, 32));
  return label;
}

}  // namespace

// Every later step reads rec_, the Message2Shown form, not the caller's record.
TMessageBox2::TMessageBox2(const TMessage2InfoRec& rec, QWidget* parent)
    : QDialog(parent), rec_(Message2Shown(rec)) {
  setObjectName(QStringLiteral("MessageBox2"));
  setWindowTitle(ProductText(rec_.Caption));
  SetFixedDialogBorder(*this);

  auto* top = new QHBoxLayout;
  top->addWidget(IconLabel(rec_.Kind, *style()), 0, Qt::AlignTop);
  auto* lines = new QVBoxLayout;
  lines->setContentsMargins(0, 0, kLineRightMargin, 0);
  BuildLines(*lines);
  top->addLayout(lines, 1);

  auto* column = new QVBoxLayout(this);
  column->addLayout(top);
  auto* row = new QHBoxLayout;
  // BuildAgreement needs buttons_ filled, so the buttons are built first; the row is added after
  // the agreement so that it sits below it.
  BuildButtons(*row);
  BuildAgreement(*column);
  column->addSpacing(6);
  column->addLayout(row);
  // The box keeps its size; at least 500 pixels at the design resolution of 96 dots per inch.
  const QMargins margins = column->contentsMargins();
  // The strut is 500 scaled by the logical DPI, minus the column's side margins, so the whole box
  // reaches the minimum. At 144 dpi with 11-pixel margins: 500 * 144 / 96 - 22 = 728.
  column->addStrut(kMinWidth * logicalDpiX() / 96 - margins.left() - margins.right());
  column->setSizeConstraint(QLayout::SetFixedSize);
}

void TMessageBox2::BuildLines(QLayout& into) {
  const int shown = ShownLineCount(rec_);
  for (int i = 0; i < shown; ++i) into.addWidget(LineLabel(rec_.Lines[i], i + 1));
}

void TMessageBox2::BuildButtons(QHBoxLayout& row) {
  // Msg2ShownButtons decides which buttons appear and in what order. For spacing only the count
  // matters: two buttons get 20 pixels, any other count 10.
  const std::vector<TMsg2Button> kinds = Msg2ShownButtons(rec_.Buttons);
  row.setSpacing(kinds.size() == 2 ? kGapOfTwo : kGapOfThree);
  row.addStretch(1);
  for (size_t i = 0; i < kinds.size(); ++i) {
    const TMsg2ButtonFace face = Msg2ButtonFace(kinds[i]);
    auto* button = new QPushButton(QString::fromUtf8(face.Caption));
    button->setObjectName(QStringLiteral("Button%1").arg(i + 1));
    button->setMinimumSize(75, 25);
    // With autoDefault off, moving focus between buttons does not move the default away from the
    // first one.
    button->setAutoDefault(false);
    // A button without a modal result (Help) leaves the box open.
    if (face.ModalResult != 0)
      connect(button, &QPushButton::clicked, this, [this, r = face.ModalResult] { done(r); });
    row.addWidget(button);
    buttons_.push_back(button);
  }
  row.addStretch(1);
  // The first button is the default and takes the focus, so Enter answers it.
  if (!buttons_.empty()) {
    buttons_.front()->setDefault(true);
    buttons_.front()->setFocus();
  }
}

void TMessageBox2::BuildAgreement(QLayout& into) {
  if (!Msg2ShowsAgreement(rec_)) return;
  agree_ = new QCheckBox(ProductText(rec_.AgreeCaption));
  agree_->setObjectName(QStringLiteral("AgreeCheck"));
  into.addWidget(agree_);
  // Any mode other than 1 shows the box without tying a button to it.
  if (rec_.AgreeMode != 1) return;
  // Mode 1: the first button (the one that goes ahead) follows the box.
  if (buttons_.empty()) return;
  QPushButton* first = buttons_.front();
  first->setEnabled(false);
  connect(agree_, &QCheckBox::toggled, first, &QPushButton::setEnabled);
}

// False when the record shows no agreement box.
bool TMessageBox2::Agreed() const { return agree_ != nullptr && agree_->isChecked(); }

void TMessageBox2::keyPressEvent(QKeyEvent* event) {
  // Only the copy shortcut is taken here; every other key, Esc included, goes to QDialog, which
  // calls reject for Esc.
  if (event->matches(QKeySequence::Copy)) {
    QApplication::clipboard()->setText(QString::fromUtf8(Message2ClipboardText(rec_)));
    return;
  }
  QDialog::keyPressEvent(event);
}

void TMessageBox2::reject() { done(kMsg2ResultCancel); }

// rec.Agreed is written whichever button closed the box, and is 0 when no agreement box was shown.
int TMessageBox2::Execute(TMessage2InfoRec& rec, QWidget* parent) {
  TMessageBox2 box(rec, parent != nullptr ? parent : QApplication::activeWindow());
  const int result = box.exec();
  rec.Agreed = box.Agreed() ? 1 : 0;
  return result;
}

}  // namespace suirei::ui
