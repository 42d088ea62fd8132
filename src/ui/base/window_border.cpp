#include "ui/base/window_border.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace suirei::ui {

void SetFixedDialogBorder(QWidget& window) {
  window.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                        Qt::MSWindowsFixedSizeDialogHint);
}

void CentreOver(QWidget& window, const QWidget* owner) {
  const QScreen* screen = window.screen();
  const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 0, 0);
  const QWidget* ownerWindow = owner != nullptr ? owner->window() : nullptr;
  const QPoint centre = ownerWindow != nullptr ? ownerWindow->frameGeometry().center() : area.center();
  const QRect frame = window.frameGeometry();
  QPoint topLeft = centre - QPoint(frame.width() / 2, frame.height() / 2);
  topLeft.setX(std::max(topLeft.x(), area.left()));
  topLeft.setY(std::max(topLeft.y(), area.top()));
  window.move(topLeft);
}

}  // namespace suirei::ui
