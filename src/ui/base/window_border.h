#pragma once
// The fixed dialog border of the product's dialogs: a title bar with the system menu and the
// close button, no minimise or maximise button. Without CustomizeWindowHint an X11 window
// manager adds its own minimise and maximise buttons to every dialog.

class QWidget;

namespace suirei::ui {

void SetFixedDialogBorder(QWidget& window);

}  // namespace suirei::ui
