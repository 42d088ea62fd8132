#pragma once
// The per-operator memory of window sizes: one FORMRSIZE row in the system database per operator
// and window name, written when a sizeable window closes and applied when it opens again. The
// rules for what a window opens with and what a closing window stores are plain functions, so
// the window classes stay thin.

#include <optional>
#include <string>

namespace suirei::db {

class TDM;

// A window's place and size in pixels.
struct TFormRect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  bool operator==(const TFormRect&) const = default;
};

// A FORMRSIZE row: the last place and size, and the size the window first opened with.
struct TFormSize {
  TFormRect Rect;
  int DefHeight = 0;
  int DefWidth = 0;
  bool operator==(const TFormSize&) const = default;
};

// What a window opens with when its operator has no row yet: 1012 x 648 pixels at the design
// resolution of 96 dots per inch, scaled to the screen's, at 0,0.
TFormSize FirstFormSize(int dotsPerInch);

// What a closing window stores. A maximised window stores the main window's client size less
// the frame at 0,0; a position that is negative or lies beyond the main window's client area
// stores 0, so that the window cannot open out of reach next time.
TFormRect FormRectToStore(const TFormRect& window, bool maximised, const TFormRect& mainClient,
                          int frameWidth, int frameHeight);

class TFormSizeStore {
 public:
  explicit TFormSizeStore(TDM& dm) : dm_(dm) {}

  // The logged-on operator's row for the window; nothing when there is none. A database error
  // is logged ("TBSDI.GetFormSize") and answers nothing: the window opens as on first use.
  std::optional<TFormSize> Get(const std::string& formName);
  // Writes the row (inserted when missing). A database error is logged ("TBSDI.PutFormSize")
  // and answers false: a size that cannot be kept never stops the window from closing.
  bool Put(const std::string& formName, const TFormSize& size);

 private:
  TDM& dm_;
};

}  // namespace suirei::db
