/*
 * Lays out the period selector's 16 cells in pixels and maps a point back to a cell. KikanColumnAt
 * and KikanCellAt search the rectangles that KikanCellRects produces.
 */
#include "acc/kikan_layout.h"

#include <algorithm>

namespace suirei::acc {
namespace {

constexpr int kCells = 16;
constexpr int kLeft = 4;
constexpr int kTop = 3;
// Bevel and margin on both sides together.
constexpr int kHorizontalFrame = 2 * kLeft;
constexpr int kVerticalFrame = 2 * kTop;

// A control narrower than the frame gives width 0.
int CellWidth(int controlWidth) { return std::max(0, (controlWidth - kHorizontalFrame) / kCells); }

}  // namespace

TKikanCellRects KikanCellRects(int controlWidth, int controlHeight) {
  const int width = CellWidth(controlWidth);
  const int height = std::max(0, controlHeight - kVerticalFrame);
  // The leftover pixels are handed out one each to the leftmost cells. For example, width 205
  // gives cell width (205-8)/16 = 12 and extra 205-(192+8) = 5, so cells 0 to 4 are 13 pixels
  // wide.
  int extra = std::max(0, controlWidth - (kCells * width + kHorizontalFrame));
  TKikanCellRects rects;
  int x = kLeft;
  for (TCellRect& rect : rects) {
    const int given = extra > 0 ? 1 : 0;
    extra -= given;
    rect = {x, kTop, width + given, height};
    x += rect.Width;
  }
  return rects;
}

int KikanSnappedWidth(int controlWidth) {
  return kCells * CellWidth(controlWidth) + kHorizontalFrame;
}

int KikanColumnAt(const TKikanCellRects& rects, int x) {
  for (int cell = 0; cell < kCells; ++cell)
    if (x >= rects[cell].X && x < rects[cell].X + rects[cell].Width) return cell;
  return -1;
}

int KikanCellAt(const TKikanCellRects& rects, int x, int y) {
  const int cell = KikanColumnAt(rects, x);
  if (cell < 0 || y < rects[cell].Y || y >= rects[cell].Y + rects[cell].Height) return -1;
  return cell;
}

}  // namespace suirei::acc
