/*
 * Tests CellPaint, which picks a cell's background and text colour from the model's selection, the
 * TKikanColors settings and whether the control is enabled. A model with cells 2 to 5 selected
 * gives sample cells on both sides of each edge of the selection: 1, 2, 5 and 6. The second test
 * shows that during a drag the model's pending range, not Stno/Edno, decides which cells are
 * painted as selected.
 */
#include "acc/kikan_paint.h"

#include <gtest/gtest.h>

#include <string>

#include "acc/kikan_model.h"
#include "acc_test_dates.h"

namespace suirei::acc {
namespace {

// Colours are in 0x00BBGGRR order, so 0x0000FF is red and 0x00FFFF is yellow.
constexpr int kRed = 0x0000FF;
constexpr int kYellow = 0x00FFFF;

// A twelve-month year from April with cells 2 to 5 selected.
TKikanModel SelectedTwoToFive() {
  TKikanModel m;
  m.SetPeriod(99, Ymd(2020, 4, 1), Ymd(2021, 3, 31), Ymd(2020, 4, 1));
  m.SetStno(2);
  m.SetEdno(5);
  return m;
}

TEST(KikanPaint, CellColoursFollowSelectionConfirmationAndEnabledState) {
  const TKikanModel m = SelectedTwoToFive();
  const TCellPaint face{kColorBtnFace, kColorWindowText};
  const TCellPaint selected{kColorNavy, kColorWhite};
  const TCellPaint confirmed{kColorOrange, kColorWhite};
  const TCellPaint greyFace{kColorBtnFace, kColorGray};
  const TCellPaint greySelected{kColorSilver, kColorGray};

  TKikanColors confirming;
  confirming.KakuteiMode = true;
  // KakuteiMNo 4 with KakuteiMode marks cells 0 to 3 as confirmed. Cells 2 and 3 are also
  // selected, and the selection colours win, so only cell 1 of the sampled cells turns orange.
  confirming.KakuteiMNo = 4;
  TKikanColors countOnly;  // a count without the mode shows nothing confirmed
  countOnly.KakuteiMNo = 4;
  TKikanColors custom;
  custom.BackColor = kRed;
  custom.FontColor = kYellow;
  // BackColor and FontColor replace only the selection colours. When the control is disabled,
  // DisabelColor replaces the silver background of a selected cell, while the text stays grey.
  custom.DisabelColor = kYellow;

  struct Case {
    const char* name;
    TKikanColors colors;
    bool enabled;
    TCellPaint cell1, cell2, cell5, cell6;
  } cases[] = {
      {"enabled", {}, true, face, selected, selected, face},
      {"disabled", {}, false, greyFace, greySelected, greySelected, greyFace},
      // Selected months stay in the selection colours even when confirmed.
      {"confirmed months", confirming, true, confirmed, selected, selected, face},
      {"confirmed months, disabled", confirming, false, greyFace, greySelected, greySelected,
       greyFace},
      {"count without the mode", countOnly, true, face, selected, selected, face},
      {"own colours", custom, true, face, {kRed, kYellow}, {kRed, kYellow}, face},
      {"own colours, disabled", custom, false, greyFace, {kYellow, kColorGray},
       {kYellow, kColorGray}, greyFace},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CellPaint(m, c.colors, 1, c.enabled), c.cell1);
    EXPECT_EQ(CellPaint(m, c.colors, 2, c.enabled), c.cell2);
    EXPECT_EQ(CellPaint(m, c.colors, 5, c.enabled), c.cell5);
    EXPECT_EQ(CellPaint(m, c.colors, 6, c.enabled), c.cell6);
  }
}

// While the mouse is held, the cells show the range being dragged, not the one before it.
TEST(KikanPaint, ADragPaintsOnlyTheRangeBeingMade) {
  TKikanModel m = SelectedTwoToFive();
  TKikanColors colors;
  colors.KakuteiMode = true;
  colors.KakuteiMNo = 3;
  // Pressing at 9 and moving to 8 makes a pending range 8..9, so the earlier 2..5 is no longer
  // painted, while KakuteiMNo 3 paints cells 0 to 2 orange.
  m.MouseDown(9);
  m.MouseMove(8);
  std::string shown;
  for (int cell = 0; cell < TKikanModel::kCellCount; ++cell) {
    const int back = CellPaint(m, colors, cell, true).Back;
    shown += back == kColorNavy ? '#' : back == kColorOrange ? 'o' : '.';
  }
  EXPECT_EQ(shown, "ooo.....##......");
}

}  // namespace
}  // namespace suirei::acc
