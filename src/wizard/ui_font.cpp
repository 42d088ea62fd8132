/*
 * Makes the form font, at a fixed pixel size with antialiasing preferred, the default font of the
 * whole application.
 */
#include "wizard/ui_font.h"

#include <QApplication>
#include <QFont>

namespace suirei::wizard {

void ApplyFormFont(QApplication& app) {
  QFont font(QString::fromLatin1(kFormFontFamily));
  font.setPixelSize(kFormFontPixels);
  font.setStyleStrategy(QFont::PreferAntialias);
  app.setFont(font);
}

}  // namespace suirei::wizard
