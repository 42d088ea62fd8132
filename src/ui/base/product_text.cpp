/*
 * Converts the core's UTF-8 strings to and from QString, changing line breaks only on the way in.
 */
#include "ui/base/product_text.h"

#include <QColor>

namespace suirei::ui {

QString ProductText(std::string_view text) {
  QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  // "\r\n" must go first: replacing lone "\r" first would turn each pair into two line breaks.
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return shown;
}

std::string CoreText(const QString& text) { return text.toStdString(); }

QColor WindowsColor(int value) {
  return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

}  // namespace suirei::ui
