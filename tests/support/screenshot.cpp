/*
 * Saves a PNG of a widget into the screenshot folder, creating the folder and showing the widget
 * first if it is hidden.
 */
#include "support/screenshot.h"

#include <QApplication>
#include <QPixmap>
#include <QWidget>
#include <stdexcept>

namespace suirei::testkit {

std::filesystem::path SaveScreenshot(QWidget& widget, const std::string& name) {
  const std::filesystem::path folder = SUIREI_SCREENSHOT_DIR;
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / (name + ".png");
  if (!widget.isVisible()) widget.show();
  // Pending show and layout events run here, so grab() renders the laid-out widget rather than an
  // empty one.
  QApplication::processEvents();
  if (!widget.grab().save(QString::fromStdString(file.string()), "PNG"))
    throw std::runtime_error("cannot write " + file.string());
  return file;
}

}  // namespace suirei::testkit
