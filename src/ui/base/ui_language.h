#pragma once
// The language of every window: Japanese, whatever the desktop's locale. Qt's own texts (the
// file dialog's columns and buttons, the context menu of a text field, the standard buttons)
// come from Qt's Japanese translation; dates and numbers follow the Japanese locale.

class QApplication;

namespace suirei::ui {

// Sets the Japanese locale and installs Qt's Japanese translation; call once after the
// QApplication exists. False when the translation is not installed (Qt's texts stay English).
bool ApplyJapanese(QApplication& app);

}  // namespace suirei::ui
