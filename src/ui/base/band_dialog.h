#pragma once
// The frame of the small dialogs of the logon and the server settings: a white band at the top
// with an icon and a few lines of text, the groups below it, and OK and Cancel at the lower
// right. A fixed size, at least the design size, so that no text is cut.

#include <QSize>
#include <QStyle>
#include <initializer_list>

class QDialog;
class QLabel;
class QPushButton;
class QWidget;

namespace suirei::ui {

// The band with the icon and the (named) labels, one a line.
QWidget* DialogTopBand(QWidget* parent, QStyle::StandardPixmap icon,
                       std::initializer_list<QLabel*> lines);

struct TBandDialogButtons {
  QPushButton* ok;
  QPushButton* cancel;  // closes the dialog with Cancel
};

// Lays `dialog` out: the band, the groups, the buttons (object names `okName`, `cancelName`).
TBandDialogButtons LayOutBandDialog(QDialog& dialog, QWidget* band,
                                    std::initializer_list<QWidget*> groups, const char* okName,
                                    const char* cancelName, QSize designSize);

}  // namespace suirei::ui
