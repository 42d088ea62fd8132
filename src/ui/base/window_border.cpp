/*
 * Sets fixed borders that offer only a title and a system menu, and places windows. CentreOver
 * puts a window's frame in the middle of its owner's top-level window, or of the screen's free
 * area when there is no owner. KeepOnScreen shrinks the window to fit the free area and then moves
 * it inside that area. Both work on frame geometry, so the title bar and borders are counted.
 */
#include "ui/base/window_border.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace suirei::ui {

namespace {

// CustomizeWindowHint switches off the default decorations, so only the hints listed here appear,
// with no minimise or maximise button.
constexpr Qt::WindowFlags kFixedBorderHints = Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                              Qt::WindowSystemMenuHint |
                                              Qt::WindowCloseButtonHint |
                                              Qt::MSWindowsFixedSizeDialogHint;

}  // namespace

void SetFixedDialogBorder(QWidget& window) { window.setWindowFlags(Qt::Dialog | kFixedBorderHints); }

void SetFixedMainWindowBorder(QWidget& window) {
  window.setWindowFlags(Qt::Window | kFixedBorderHints);
}

void CentreOver(QWidget& window, const QWidget* owner) {
  const QScreen* screen = window.screen();
  const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 0, 0);
  const QWidget* ownerWindow = owner != nullptr ? owner->window() : nullptr;
  const QPoint centre = ownerWindow != nullptr ? ownerWindow->frameGeometry().center() : area.center();
  const QRect frame = window.frameGeometry();
  // Only the left and top are clamped: an owner centred at (100, 100) with a 400x300 frame gives
  // (-100, -50), which is moved to the area's corner.
  QPoint topLeft = centre - QPoint(frame.width() / 2, frame.height() / 2);
  topLeft.setX(std::max(topLeft.x(), area.left()));
  topLeft.setY(std::max(topLeft.y(), area.top()));
  window.move(topLeft);
}

void KeepOnScreen(QWidget& window) {
  const QScreen* screen = window.screen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  // The difference between the frame and the client size is the thickness of the border and title
  // bar.
  const QSize frame = window.frameGeometry().size() - window.size();
  const QSize fitting(std::min(window.width(), area.width() - frame.width()),
                      std::min(window.height(), area.height() - frame.height()));
  if (fitting != window.size()) window.resize(fitting);
  // The move below adds 1 to right() and bottom() because QRect gives these as one less than left
  // plus width and top plus height.
  const QSize outer = window.size() + frame;
  // A window whose least size is larger than the screen keeps its title bar on the screen.
  window.move(std::max(area.left(), std::min(window.x(), area.right() + 1 - outer.width())),
              std::max(area.top(), std::min(window.y(), area.bottom() + 1 - outer.height())));
}

}  // namespace suirei::ui
