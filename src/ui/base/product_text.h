#pragma once
// The product's texts on Qt: the core holds UTF-8 with a single carriage return as line break;
// Qt shows "\n".

#include <QColor>
#include <QString>
#include <string>
#include <string_view>

namespace suirei::ui {

// UTF-8 text of the core, its "\r" (and "\r\n") line breaks as "\n".
QString ProductText(std::string_view text);
// Back to the core's UTF-8, line breaks as they are.
std::string CoreText(const QString& text);

// A Windows colour value (0x00BBGGRR, 255 is red) as a Qt colour.
QColor WindowsColor(int value);

}  // namespace suirei::ui
