#include "ui/widgets/kikan_panel16.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QResizeEvent>

#include "ui/base/product_text.h"

namespace suirei::ui {
namespace {

constexpr int kCreatedWidth = 242;
constexpr int kCreatedHeight = 22;
constexpr int kLargestCellFontPixels = 12;
constexpr int kSmallestCellFontPixels = 6;
// Pixels a cell keeps free beside its text, so that "10", "11" and "12" side by side read as
// three numbers and not as one.
constexpr int kTextClearance = 3;
// Every text a cell can show; the widest and the tallest decide the font.
const QString kCellTexts[] = {QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12"),
                              QStringLiteral("決"), QStringLiteral("・")};

QColor ResolveColor(int value) {
  if (value == acc::kColorBtnFace) return QApplication::palette().color(QPalette::Button);
  if (value == acc::kColorWindowText) return QApplication::palette().color(QPalette::WindowText);
  return WindowsColor(value);
}

// One colour for the role whether the widget, the control or the window is enabled or active:
// the colours of a disabled control are chosen by the paint rule, not by the style.
void SetColor(QWidget& widget, QPalette::ColorRole role, int value) {
  QPalette palette = widget.palette();
  for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    palette.setColor(group, role, ResolveColor(value));
  widget.setPalette(palette);
}

// Whether every cell text, centred as a label centres it, keeps one pixel clear of the cell's
// edges; the CJK font's tall line box would otherwise push the ink out of a short cell.
bool TextsFit(const QFont& font, int width, int height) {
  const QFontMetrics metrics(font);
  const int baseline = (height - metrics.height()) / 2 + metrics.ascent();
  for (const QString& text : kCellTexts) {
    const QRect ink = metrics.tightBoundingRect(text);
    if (ink.width() > width - kTextClearance) return false;
    if (baseline + ink.top() < 1 || baseline + ink.bottom() > height - 2) return false;
  }
  return true;
}

QFont CellFont(const QFont& base, int width, int height) {
  QFont font = base;
  for (int pixels = kLargestCellFontPixels; pixels > kSmallestCellFontPixels; --pixels) {
    font.setPixelSize(pixels);
    if (TextsFit(font, width, height)) return font;
  }
  font.setPixelSize(kSmallestCellFontPixels);
  return font;
}

bool EndsSelectionOnLeaving(Qt::FocusReason reason) {
  // Switching to another window or opening a menu does not leave the control.
  return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

}  // namespace

TxKikanPanel16::TxKikanPanel16(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(2);
  setFocusPolicy(Qt::StrongFocus);
  setAutoFillBackground(true);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  for (int i = 0; i < acc::TKikanModel::kCellCount; ++i) {
    auto* cell = new QLabel(this);
    cell->setObjectName(QStringLiteral("No%1").arg(i + 1));
    cell->setAlignment(Qt::AlignCenter);
    cell->setAutoFillBackground(true);
    // The control decides what a press means from where it lands, disabled cells included.
    cell->setAttribute(Qt::WA_TransparentForMouseEvents);
    cells_[i] = cell;
  }
  resize(kCreatedWidth, kCreatedHeight);
  LayOutCells();
  ShowCells();
}

QSize TxKikanPanel16::sizeHint() const { return {kCreatedWidth, kCreatedHeight}; }

void TxKikanPanel16::SetPeriod(int closingDay, const Date& dataStart, const Date& yearEnd,
                               const Date& yearStart) {
  if (!model_.SetPeriod(closingDay, dataStart, yearEnd, yearStart)) QApplication::beep();
  ShowCells();
}

void TxKikanPanel16::SetStno(int cell) {
  model_.SetStno(cell);
  ShowCells();
}

void TxKikanPanel16::SetEdno(int cell) {
  model_.SetEdno(cell);
  ShowCells();
}

void TxKikanPanel16::SetKikanMove(bool on) {
  model_.SetKikanMove(on);
  ShowCells();
}

void TxKikanPanel16::SetKESSAN(bool on) {
  model_.SetKESSAN(on);
  ShowCells();
}

void TxKikanPanel16::SetKakuteiMode(bool on) {
  colors_.KakuteiMode = on;
  ShowCells();
}

void TxKikanPanel16::SetPaintSetting(int& field, int value) {
  field = value;
  ShowCells();
}

void TxKikanPanel16::ChangeSelection(const std::function<void(acc::TKikanModel&)>& change) {
  change(model_);
  ShowCells();
}

void TxKikanPanel16::mousePressEvent(QMouseEvent* event) {
  event->accept();
  const QPoint pos = event->position().toPoint();
  if (event->button() == Qt::LeftButton) {
    setFocus(Qt::MouseFocusReason);
    leftPressed_ = true;
    const int cell = acc::KikanCellAt(rects_, pos.x(), pos.y());
    if (cell >= 0) model_.MouseDown(cell);  // cells that cannot be selected keep the selection
    ShowCells();
  }
  if (OnMouseDown) OnMouseDown(event->button(), event->modifiers(), pos);
}

void TxKikanPanel16::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  // A drag whose release never came (a box the form opened on the press took it) must not
  // follow a pointer that no longer holds the button.
  if (!model_.Dragging() || !event->buttons().testFlag(Qt::LeftButton)) return;
  // The column decides, so a drag that strays above or below the cells still follows the pointer.
  const int cell = acc::KikanColumnAt(rects_, event->position().toPoint().x());
  if (cell < 0) return;
  model_.MouseMove(cell);
  ShowCells();
}

void TxKikanPanel16::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  const QPoint pos = event->position().toPoint();
  const bool leftClick = event->button() == Qt::LeftButton && leftPressed_;
  if (leftClick) {
    leftPressed_ = false;
    model_.MouseUp();
    ShowCells();
    if (rect().contains(pos) && OnClick) OnClick();
  }
  if (OnMouseUp) OnMouseUp(event->button(), event->modifiers(), pos);
}

void TxKikanPanel16::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  if (OnKeyDown) OnKeyDown(key, event->modifiers());
  if (key == 0 || HandleKey(key, event->modifiers()))
    event->accept();
  else
    QFrame::keyPressEvent(event);
}

bool TxKikanPanel16::HandleKey(int key, Qt::KeyboardModifiers modifiers) {
  const bool shift = modifiers.testFlag(Qt::ShiftModifier);
  switch (key) {
    case Qt::Key_Right:
      model_.ArrowRight(shift);
      ShowCells();
      return true;
    case Qt::Key_Left:
      model_.ArrowLeft(shift);
      ShowCells();
      return true;
    case Qt::Key_Up:
      focusNextPrevChild(false);
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Swallowed, so that a default button of the window does not take it as well.
      EndKeyboardSelection();
      focusNextPrevChild(true);
      return true;
    default:
      return false;
  }
}

void TxKikanPanel16::EndKeyboardSelection() {
  model_.Enter();
  ShowCells();
  if (OnMouseUp) OnMouseUp(Qt::LeftButton, Qt::NoModifier, QPoint());
}

void TxKikanPanel16::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Shift && !event->isAutoRepeat()) {
    model_.ShiftReleased();
    ShowCells();
  }
  QFrame::keyReleaseEvent(event);
}

void TxKikanPanel16::focusInEvent(QFocusEvent* event) {
  QFrame::focusInEvent(event);
  ShowCells();
}

void TxKikanPanel16::focusOutEvent(QFocusEvent* event) {
  QFrame::focusOutEvent(event);
  // Enter has already ended the selection and cleared KBDMOUSE: no second end here.
  if (EndsSelectionOnLeaving(event->reason()) && model_.KBDMOUSE()) {
    EndKeyboardSelection();
    return;
  }
  ShowCells();
}

void TxKikanPanel16::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  // Each change of the width snaps it to whole cells; a width the control is held to (fixed by
  // a form) keeps its leftover pixels in the leftmost cells.
  if (width() != laidOutWidth_) {
    const int snapped = acc::KikanSnappedWidth(width());
    if (snapped != width()) resize(snapped, height());
  }
  LayOutCells();
}

void TxKikanPanel16::changeEvent(QEvent* event) {
  QFrame::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) ShowCells();
}

void TxKikanPanel16::LayOutCells() {
  laidOutWidth_ = width();
  rects_ = acc::KikanCellRects(width(), height());
  const QFont font = CellFont(this->font(), rects_.back().Width, rects_.back().Height);
  for (int i = 0; i < acc::TKikanModel::kCellCount; ++i) {
    const acc::TCellRect& r = rects_[i];
    cells_[i]->setGeometry(r.X, r.Y, r.Width, r.Height);
    cells_[i]->setFont(font);
  }
}

void TxKikanPanel16::ShowCells() {
  SetColor(*this, QPalette::Window, acc::KikanBackground(hasFocus()));
  for (int i = 0; i < acc::TKikanModel::kCellCount; ++i) {
    const acc::TKikanCell& cell = model_.Cell(i);
    QLabel& label = *cells_[i];
    label.setText(QString::fromStdString(cell.Text));
    label.setEnabled(cell.Enabled);
    const acc::TCellPaint paint = acc::CellPaint(model_, colors_, i, isEnabled());
    SetColor(label, QPalette::Window, paint.Back);
    SetColor(label, QPalette::WindowText, paint.Font);
  }
}

}  // namespace suirei::ui
