#pragma once
// Screenshots of real widgets for a person to look at: PNG files in the build folder's
// "screenshots" folder, named after the case.

#include <filesystem>
#include <string>

class QWidget;

namespace suirei::testkit {

// Lays the widget out, grabs it and writes <build>/screenshots/<name>.png; answers the path.
std::filesystem::path SaveScreenshot(QWidget& widget, const std::string& name);

}  // namespace suirei::testkit
