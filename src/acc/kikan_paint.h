#pragma once
// The colours of the period selector: which colour each cell takes for the selection, the
// confirmed (closed) months and a disabled control, and the control's own background. Colours
// are Windows colour values (0x00BBGGRR) as the forms store them, plus two system colours that
// the widget resolves to the desktop's own button face and window text.

namespace suirei::acc {

class TKikanModel;

inline constexpr int kColorNavy = 0x800000;
inline constexpr int kColorWhite = 0xFFFFFF;
inline constexpr int kColorSilver = 0xC0C0C0;
inline constexpr int kColorGray = 0x808080;
inline constexpr int kColorOrange = 0x4080FF;
// System colours, in the encoding the forms use for them (high byte set).
inline constexpr int kColorBtnFace = static_cast<int>(0xFF00000Fu);
inline constexpr int kColorWindowText = static_cast<int>(0xFF000008u);

struct TKikanColors {
  int BackColor = kColorNavy;  // selected cells
  int FontColor = kColorWhite;
  int DisabelColor = kColorSilver;  // selected cells of a disabled control
  bool KakuteiMode = false;         // show the confirmed months in their own colours
  int KakuteiMNo = 0;               // number of leading cells that are confirmed
  int KakuteiBackColor = kColorOrange;
  int KakuteiFontColor = kColorWhite;
};

struct TCellPaint {
  int Back = kColorBtnFace;
  int Font = kColorWindowText;
  bool operator==(const TCellPaint&) const = default;
};

// The colours of one cell: selected cells (the range being made, otherwise Stno to Edno) in the
// selection colours, the others in button face, confirmed months in theirs while the control is
// enabled; a disabled control greys all text.
TCellPaint CellPaint(const TKikanModel& model, const TKikanColors& colors, int cell,
                     bool controlEnabled);

// The control's background around the cells: grey while it has the focus, so that a keyboard
// user sees where the arrows go.
int KikanBackground(bool focused);

}  // namespace suirei::acc
