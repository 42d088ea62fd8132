#pragma once
// How the product's dialogs stand: the fixed dialog border (a title bar with the system menu and
// the close button, no minimise or maximise button; without CustomizeWindowHint an X11 window
// manager adds its own to every dialog), centred over the window they belong to, and never
// beyond the screen.

class QWidget;

namespace suirei::ui {

void SetFixedDialogBorder(QWidget& window);
// The same border for a program's main window: an ordinary window to the window manager, so the
// desktop's task bar and window switcher list it (a dialog without an owner is left out of them
// by many desktops), with the same title bar and no minimise or maximise button.
void SetFixedMainWindowBorder(QWidget& window);

// Moves `window` so that its middle is the middle of `owner`'s window (no owner: of the screen's
// free area), never above or left of that area, where its title bar could not be reached. Asked
// for at the showing: the owner's place is settled then, unlike when the dialog is made.
void CentreOver(QWidget& window, const QWidget* owner);

// Makes `window`, frame and all, fit the screen's free area, smaller and moved in where it
// does not: a size or place kept from another screen or another scale would otherwise open it
// cut off, its title bar or its buttons out of reach.
void KeepOnScreen(QWidget& window);

}  // namespace suirei::ui
