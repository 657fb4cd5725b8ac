// The 2-pixel grid of the tray sweep. Plain logic, no <windows.h>.
//
// Over a client area of width x height the sweep visits x = 2, 4, ... 2 x
// (width / 2) and y = 2, 4, ... 2 x (height / 2), row by row from the top and
// left to right within a row; the row y = 0 and the column x = 0 are skipped,
// and an even height puts the last row on the bottom edge. Both divisions cut
// toward zero, so a width or height of 0 or 1 gives no point.
#pragma once
#include <cstdint>

namespace tray {

struct SweepPoint {
  int x;
  int y;
};

// How many points the grid holds: (height / 2) x (width / 2).
inline std::int64_t sweep_point_count(int width, int height) {
  const int rows = height / 2, columns = width / 2;
  if (rows <= 0 || columns <= 0) return 0;
  return std::int64_t{rows} * columns;
}

// Calls visit(SweepPoint) for every point of the grid, in sweep order.
template <class Visit>
void for_each_sweep_point(int width, int height, Visit&& visit) {
  const int rows = height / 2, columns = width / 2;
  for (int i = 1; i <= rows; ++i) {
    for (int j = 1; j <= columns; ++j) visit(SweepPoint{2 * j, 2 * i});
  }
}

}  // namespace tray
