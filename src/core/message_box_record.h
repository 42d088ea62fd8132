#pragma once
// The product's own message box: a caption, a main text in its colour (red as a rule), a list
// of lines in a scrolling area below it, and one or two buttons with an optional agreement box.

#include <string>
#include <vector>

namespace suirei {

// Where the box opens: the centre of the screen, or the centre of the window it belongs to.
enum class TBoxPosition { ScreenCenter, OwnerCenter };

struct TMessageBoxParams {
  // 0 OK and Cancel; 1 a single OK; 2 OK and Cancel, OK only while the agreement box is ticked;
  // 3 OK and Cancel with the agreement box shown but not required.
  int Kind = 1;
  TBoxPosition Position = TBoxPosition::ScreenCenter;
  std::string Caption;
  std::string MainText;
  int MainColor = 255;  // a Windows colour value: 255 is red
  std::vector<std::string> Lines;
  std::string AgreementCaption = "同意する";
};

// The box the shared-data steps use: one OK, the caption "選択データの状態", a red main text.
inline TMessageBoxParams DataStatusBox(std::string mainText, std::vector<std::string> lines) {
  TMessageBoxParams box;
  box.Caption = "選択データの状態";
  box.MainText = std::move(mainText);
  box.Lines = std::move(lines);
  return box;
}

}  // namespace suirei
