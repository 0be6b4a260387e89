/*
 * Tests crowded_windows on small grid-shaped clusters: how many windows come back for each most
 * and fewest, that the largest cluster fills the first window whole at the asked size, and the
 * next one a separate window; empty input or points outside the area give none.
 */
#include "chart/map_insets.h"

#include <gtest/gtest.h>

#include <vector>

namespace roriro {

namespace {

void add_cluster(std::vector<PagePoint>* points, double x, double y,
                 int count) {
  for (int i = 0; i < count; ++i) {
    // Four points to a row, 0.3 apart: 12 points reach x+0.9 and y+0.6, and 6 points reach x+0.3
    // on their second row at y+0.3.
    points->push_back({x + 0.3 * (i % 4), y + 0.3 * (i / 4)});
  }
}

int held(const Box& window, double x, double y) {
  return x >= window.left && x <= window.right && y >= window.top &&
                 y <= window.bottom
             ? 1
             : 0;
}

TEST(CrowdedWindows, TheFullestRegionFirstThenTheNextApart) {
  std::vector<PagePoint> points;
  add_cluster(&points, 70, 30, 12);  // the most crowded
  add_cluster(&points, 20, 80, 6);
  add_cluster(&points, 90, 90, 3);  // too few for an inset
  const Box area = {0, 0, 120, 120};
  const struct {
    int most;
    int fewest;
    std::size_t windows;
  } rows[] = {{2, 4, 2}, {1, 4, 1}, {3, 4, 2}, {3, 3, 3}, {2, 13, 0}};
  for (const auto& row : rows) {
    std::vector<Box> windows =
        crowded_windows(points, 16, 10, area, row.most, row.fewest);
    ASSERT_EQ(windows.size(), row.windows) << row.most << " " << row.fewest;
    if (windows.empty()) continue;
    // Whole clusters, each in its own window of the size asked for.
    EXPECT_EQ(held(windows[0], 70, 30) + held(windows[0], 70.9, 30.6), 2);
    EXPECT_DOUBLE_EQ(windows[0].right - windows[0].left, 16);
    EXPECT_DOUBLE_EQ(windows[0].bottom - windows[0].top, 10);
    if (windows.size() < 2) continue;
    EXPECT_EQ(held(windows[1], 20, 80) + held(windows[1], 20.3, 80.3), 2);
    EXPECT_FALSE(windows[0].left < windows[1].right &&
                 windows[1].left < windows[0].right &&
                 windows[0].top < windows[1].bottom &&
                 windows[1].top < windows[0].bottom);
  }
}

TEST(CrowdedWindows, NoneWithoutCrowding) {
  EXPECT_TRUE(crowded_windows({}, 16, 10, {0, 0, 100, 100}, 2, 4).empty());
  // Points outside the area count for nothing.
  std::vector<PagePoint> outside;
  add_cluster(&outside, 150, 150, 10);
  EXPECT_TRUE(crowded_windows(outside, 16, 10, {0, 0, 100, 100}, 2, 4).empty());
}

}  // namespace

}  // namespace roriro
