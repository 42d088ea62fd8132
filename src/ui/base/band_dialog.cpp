/*
 * Builds the band dialog in two calls: DialogTopBand makes the white band with a 32-pixel standard
 * icon beside the given labels, and LayOutBandDialog puts that band flush against the frame, the
 * groups below it inside margins, and a right-aligned OK and Cancel row at the bottom. It then
 * sets the fixed border and the size. The band must exist before the layout call, which only
 * places it.
 */
#include "ui/base/band_dialog.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/base/window_border.h"

namespace suirei::ui {

QWidget* DialogTopBand(QWidget* parent, QStyle::StandardPixmap icon,
                       std::initializer_list<QLabel*> lines) {
  auto* band = new QWidget(parent);
  // Without auto fill the palette's white is never painted and the band shows the dialog's own
  // background.
  band->setAutoFillBackground(true);
  QPalette palette = band->palette();
  palette.setColor(QPalette::Window, Qt::white);
  band->setPalette(palette);
  auto* iconLabel = new QLabel(band);
  iconLabel->setPixmap(parent->style()->standardIcon(icon).pixmap(32, 32));
  auto* texts = new QVBoxLayout;
  for (QLabel* line : lines) {
    // Reparenting puts the labels in the band, so they are deleted with it whoever created them.
    line->setParent(band);
    texts->addWidget(line);
  }
  auto* layout = new QHBoxLayout(band);
  layout->setContentsMargins(12, 10, 12, 10);
  layout->addWidget(iconLabel);
  layout->addSpacing(8);
  // Stretch factor 1 gives the text column all the width beyond the icon.
  layout->addLayout(texts, 1);
  return band;
}

TBandDialogButtons LayOutBandDialog(QDialog& dialog, QWidget* band,
                                    std::initializer_list<QWidget*> groups, const char* okName,
                                    const char* cancelName, QSize designSize) {
  // Only Cancel is connected here; what OK does is left to the caller through the returned
  // pointers.
  TBandDialogButtons buttons{new QPushButton(QStringLiteral("OK"), &dialog),
                             new QPushButton(QStringLiteral("キャンセル"), &dialog)};
  buttons.ok->setObjectName(QString::fromLatin1(okName));
  buttons.cancel->setObjectName(QString::fromLatin1(cancelName));
  QObject::connect(buttons.cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  // Enter in any field is OK, whichever button was made first.
  buttons.ok->setDefault(true);
  // The dialog's own layout has no spacing (the band meets the frame); nested layouts would
  // take that over and let OK and Cancel touch.
  constexpr int kSpacing = 6;
  auto* row = new QHBoxLayout;
  row->setSpacing(kSpacing);
  row->addStretch();
  row->addWidget(buttons.ok);
  row->addWidget(buttons.cancel);

  auto* body = new QVBoxLayout;
  body->setContentsMargins(12, 8, 12, 12);
  body->setSpacing(kSpacing);
  for (QWidget* group : groups) body->addWidget(group);
  // The stretch keeps the button row at the bottom when the design size is taller than the
  // contents.
  body->addStretch();
  body->addLayout(row);
  auto* layout = new QVBoxLayout(&dialog);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(band);
  layout->addLayout(body);
  SetFixedDialogBorder(dialog);
  // Each side takes the larger value: a hint of 300x180 and a design size of 360x160 give 360x180.
  dialog.setFixedSize(dialog.sizeHint().expandedTo(designSize));
  return buttons;
}

}  // namespace suirei::ui
