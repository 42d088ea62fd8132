#pragma once
// The band of function-key buttons at the bottom of the selection dialogs: "ESC:ｷｬﾝｾﾙ",
// "F1:ヘルプ" ... "F8:印刷" and "F12:選択" (the product's band has no F9 to F11). A button whose
// caption is only its key name ("F5:") does nothing; the keys themselves, pressed anywhere in the
// window, act as their buttons.

#include <QWidget>
#include <array>
#include <functional>

class QPushButton;

namespace suirei::ui {

class FunctionKeyBar : public QWidget {
 public:
  // Key 0 is Esc, 1 to 8 and 12 the function keys. The buttons are named "btnEsc", "btnF1" ...
  explicit FunctionKeyBar(QWidget* parent = nullptr);

  // The caption of a key; "" shows the bare key name ("F3:"), which does nothing.
  void SetCaption(int key, const QString& caption);
  QString Caption(int key) const;
  // Whether the key does something now.
  bool Active(int key) const;

  // Raised for a click on an active button and by Press() for an active key.
  std::function<void(int key)> OnKey;
  // What a key press in the window does; false when the key is not an active one here.
  bool Press(int qtKey);

  static constexpr int kEsc = 0;
  static constexpr int kKeys = 13;

 private:
  std::array<QPushButton*, kKeys> buttons_{};
};

// The key number (0 Esc, 1..12) of a Qt key code; -1 for other keys.
int FunctionKeyOf(int qtKey);

}  // namespace suirei::ui
