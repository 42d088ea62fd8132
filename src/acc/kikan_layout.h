#pragma once
// Where the period selector's 16 cells sit: equal cells across the control's width inside its
// bevel, the pixels that do not divide evenly going to the leftmost cells.

#include <array>

namespace suirei::acc {

struct TCellRect {
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
  bool operator==(const TCellRect&) const = default;
};

using TKikanCellRects = std::array<TCellRect, 16>;

TKikanCellRects KikanCellRects(int controlWidth, int controlHeight);

// The width a resized control takes: the 16 cells and the bevel, with nothing left over.
int KikanSnappedWidth(int controlWidth);

// The cell whose column contains x; -1 left of the first cell and right of the last.
int KikanColumnAt(const TKikanCellRects& rects, int x);

// The cell that contains the point; -1 on the bevel or outside the control.
int KikanCellAt(const TKikanCellRects& rects, int x, int y);

}  // namespace suirei::acc
