#pragma once
// The font of every window: the platform's CJK font at the product's design size, so Japanese
// text renders in a Japanese face whatever the desktop's default is.

class QApplication;

namespace suirei::ui {

inline constexpr const char* kFormFontFamily = "Noto Sans CJK JP";
inline constexpr int kFormFontPixels = 12;

// Sets the application font; call once after the QApplication exists.
void ApplyFormFont(QApplication& app);

}  // namespace suirei::ui
