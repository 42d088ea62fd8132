#include "ui/base/window_border.h"

#include <QWidget>

namespace suirei::ui {

void SetFixedDialogBorder(QWidget& window) {
  window.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                        Qt::MSWindowsFixedSizeDialogHint);
}

}  // namespace suirei::ui
