#include "acc/kikan_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace suirei::acc {
namespace {

std::vector<int> Lefts(const TKikanCellRects& rects) {
  std::vector<int> xs;
  for (const TCellRect& r : rects) xs.push_back(r.X);
  return xs;
}

std::vector<int> Widths(const TKikanCellRects& rects) {
  std::vector<int> ws;
  for (const TCellRect& r : rects) ws.push_back(r.Width);
  return ws;
}

TEST(KikanLayout, CellsShareTheWidthAndTheLeftoverGoesToTheLeftmostCells) {
  struct Case {
    int width, height;
    std::vector<int> lefts, widths;
    int cellHeight, snapped;
  } cases[] = {
      // The wizard's design size: 15-pixel cells, nothing left over.
      {248, 22,
       {4, 19, 34, 49, 64, 79, 94, 109, 124, 139, 154, 169, 184, 199, 214, 229},
       {15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15}, 16, 248},
      // The size a new control has: 14-pixel cells and 10 pixels for the first ten.
      {242, 22,
       {4, 19, 34, 49, 64, 79, 94, 109, 124, 139, 154, 168, 182, 196, 210, 224},
       {15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 14, 14, 14, 14, 14, 14}, 16, 232},
      {250, 30,
       {4, 20, 36, 51, 66, 81, 96, 111, 126, 141, 156, 171, 186, 201, 216, 231},
       {16, 16, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15}, 24, 248},
      // Too small for any cell: nothing negative.
      {5, 4, std::vector<int>(16, 4), std::vector<int>(16, 0), 0, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    const TKikanCellRects rects = KikanCellRects(c.width, c.height);
    EXPECT_EQ(Lefts(rects), c.lefts);
    EXPECT_EQ(Widths(rects), c.widths);
    for (const TCellRect& r : rects) {
      EXPECT_EQ(r.Y, 3);
      EXPECT_EQ(r.Height, c.cellHeight);
    }
    EXPECT_EQ(KikanSnappedWidth(c.width), c.snapped);
    // A snapped control lays out without leftover: it is the same control as before.
    EXPECT_EQ(KikanSnappedWidth(c.snapped), c.snapped);
  }
}

TEST(KikanLayout, PointsFindTheirCell) {
  const TKikanCellRects rects = KikanCellRects(242, 22);
  struct Case {
    int x, y, column, cell;
  } cases[] = {
      {3, 10, -1, -1},   {4, 10, 0, 0},     {18, 10, 0, 0},     {19, 10, 1, 1},
      {153, 10, 9, 9},   {154, 10, 10, 10}, {237, 10, 15, 15},  {238, 10, -1, -1},
      {100, 2, 6, -1},   {100, 3, 6, 6},    {100, 18, 6, 6},    {100, 19, 6, -1},
      {-20, -5, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(KikanColumnAt(rects, c.x), c.column);
    EXPECT_EQ(KikanCellAt(rects, c.x, c.y), c.cell);
  }
}

}  // namespace
}  // namespace suirei::acc
