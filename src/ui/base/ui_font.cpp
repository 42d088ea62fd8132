/*
 * Sets the application-wide font to the design family at a fixed pixel size, preferring
 * antialiasing.
 */
#include "ui/base/ui_font.h"

#include <QApplication>
#include <QFont>

namespace suirei::ui {

void ApplyFormFont(QApplication& app) {
  QFont font(QString::fromLatin1(kFormFontFamily));
  font.setPixelSize(kFormFontPixels);
  font.setStyleStrategy(QFont::PreferAntialias);
  app.setFont(font);
}

}  // namespace suirei::ui
