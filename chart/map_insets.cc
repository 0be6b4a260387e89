#include "chart/map_insets.h"

#include <algorithm>
#include <cmath>

namespace roriro {

namespace {

// A window is this many cells of the counting grid each way: it can sit at
// a quarter of its size from anywhere, and counting it is a sum of cells.
constexpr int kCellsPerWindow = 4;

bool inside(const Box& box, const PagePoint& point) {
  return point.x >= box.left && point.x <= box.right && point.y >= box.top &&
         point.y <= box.bottom;
}

bool overlaps(const Box& a, const Box& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom &&
         b.top < a.bottom;
}

struct Count {
  Box window;
  int points = 0;
};

// The grid-aligned window with the most points that overlaps none of
// `taken`; in a tie the one nearest the top left.
Count fullest_window(const std::vector<PagePoint>& points, double width,
                     double height, const Box& area,
                     const std::vector<Box>& taken) {
  double cell_width = width / kCellsPerWindow;
  double cell_height = height / kCellsPerWindow;
  int columns =
      static_cast<int>(std::ceil((area.right - area.left) / cell_width));
  int rows =
      static_cast<int>(std::ceil((area.bottom - area.top) / cell_height));
  // Sums of the cells above and to the left, one row and column of zeros
  // first.
  std::vector<int> sums(static_cast<std::size_t>(rows + 1) * (columns + 1), 0);
  auto at = [&](int row, int column) -> int& {
    return sums[static_cast<std::size_t>(row) * (columns + 1) + column];
  };
  for (const PagePoint& point : points) {
    if (!inside(area, point)) continue;
    int column = std::min(columns - 1,
                          static_cast<int>((point.x - area.left) / cell_width));
    int row = std::min(rows - 1,
                       static_cast<int>((point.y - area.top) / cell_height));
    ++at(row + 1, column + 1);
  }
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= columns; ++column) {
      at(row, column) +=
          at(row - 1, column) + at(row, column - 1) - at(row - 1, column - 1);
    }
  }
  Count best;
  for (int row = 0; row + kCellsPerWindow <= rows; ++row) {
    for (int column = 0; column + kCellsPerWindow <= columns; ++column) {
      int bottom = row + kCellsPerWindow;
      int right = column + kCellsPerWindow;
      int count = at(bottom, right) - at(row, right) - at(bottom, column) +
                  at(row, column);
      if (count <= best.points) continue;
      Box window = {
          area.left + column * cell_width, area.top + row * cell_height,
          area.left + right * cell_width, area.top + bottom * cell_height};
      bool clear = std::none_of(taken.begin(), taken.end(), [&](const Box& b) {
        return overlaps(b, window);
      });
      if (clear) best = {window, count};
    }
  }
  return best;
}

// The window moved to be centred on the points it holds, which all stay in
// it, so that a cluster is not cut by the grid's lines.
Box centred(const Box& window, const std::vector<PagePoint>& points) {
  Box held = {window.right, window.bottom, window.left, window.top};
  for (const PagePoint& point : points) {
    if (!inside(window, point)) continue;
    held = {std::min(held.left, point.x), std::min(held.top, point.y),
            std::max(held.right, point.x), std::max(held.bottom, point.y)};
  }
  double shift_x = (held.left + held.right - window.left - window.right) / 2;
  double shift_y = (held.top + held.bottom - window.top - window.bottom) / 2;
  return {window.left + shift_x, window.top + shift_y, window.right + shift_x,
          window.bottom + shift_y};
}

}  // namespace

std::vector<Box> crowded_windows(const std::vector<PagePoint>& points,
                                 double width, double height, const Box& area,
                                 int most, int fewest) {
  std::vector<Box> windows;
  std::vector<PagePoint> left = points;
  while (static_cast<int>(windows.size()) < most) {
    Count fullest = fullest_window(left, width, height, area, windows);
    if (fullest.points < fewest) break;
    Box window = centred(fullest.window, left);
    // A centred window may now overlap an earlier one; it then stays put.
    bool clear =
        std::none_of(windows.begin(), windows.end(),
                     [&](const Box& b) { return overlaps(b, window); });
    windows.push_back(clear ? window : fullest.window);
    std::erase_if(left, [&](const PagePoint& point) {
      return inside(windows.back(), point);
    });
  }
  return windows;
}

}  // namespace roriro
