#include "chart/label_placement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace roriro {

namespace {

bool overlaps(const Box& a, const Box& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom &&
         b.top < a.bottom;
}

double distance_to_box(double x, double y, const Box& box) {
  double dx = std::max({box.left - x, 0.0, x - box.right});
  double dy = std::max({box.top - y, 0.0, y - box.bottom});
  return std::hypot(dx, dy);
}

TEST(FreeSpace, ATakenBoxBlocksWhatTouchesItAndNothingWellClear) {
  FreeSpace space = make_free_space({0, 0, 100, 50});
  take_box(&space, {40, 20, 50, 25});
  const struct {
    const char* name;
    Box box;
    bool free;
  } rows[] = {
      {"the same box", {40, 20, 50, 25}, false},
      {"inside it", {44, 21, 45, 22}, false},
      {"over its corner", {49, 24, 55, 30}, false},
      {"touching its right edge", {50, 20, 55, 25}, false},
      {"a hair off its right edge", {50.05, 20, 55, 25}, false},
      {"half a millimetre right", {50.5, 20, 55, 25}, true},
      {"half a millimetre above", {40, 15, 50, 19.5}, true},
      {"far off", {0, 0, 5, 5}, true},
      {"out over the area's edge", {98, 10, 101, 12}, false},
      {"above the area", {10, -1, 12, 2}, false},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(is_free(space, row.box), row.free) << row.name;
  }
}

TEST(FreeSpace, WorksAcrossTheWordsOfARow) {
  // Rows longer than 64 cells span several words: a box taken across a
  // word's edge is seen from either side.
  FreeSpace space = make_free_space({0, 0, 200, 10});
  take_box(&space, {15.5, 2, 16.5, 3});  // cells 62 to 66
  EXPECT_FALSE(is_free(space, {16.2, 2, 17, 3}));
  EXPECT_FALSE(is_free(space, {15, 2, 15.6, 3}));
  EXPECT_TRUE(is_free(space, {17.2, 2, 30, 3}));
  EXPECT_TRUE(is_free(space, {0, 2, 15, 3}));
}

TEST(PlaceBeside, TakesTheFirstFreePlaceRoundTheDotOrNothing) {
  FreeSpace space = make_free_space({0, 0, 100, 100});
  LabelledDot dot{50, 50, 0.7, 2};
  LabelSpot spot;
  ASSERT_TRUE(place_beside(&space, dot, 2.2, &spot));
  EXPECT_FALSE(spot.leader);
  Box first = text_box(spot.left, spot.baseline, 2.2, 2);
  EXPECT_GT(first.left, 50.7);  // right of the dot
  EXPECT_LT(first.top, 50);
  EXPECT_GT(first.bottom, 50);
  // The place taken is gone for the next label of the same spot.
  LabelSpot second;
  ASSERT_TRUE(place_beside(&space, dot, 2.2, &second));
  Box next = text_box(second.left, second.baseline, 2.2, 2);
  EXPECT_FALSE(overlaps(first, next));
  EXPECT_LT(next.right, 49.3);  // left of the dot
  // With everything round the dot taken there is no place, and nothing
  // more is taken.
  FreeSpace full = make_free_space({0, 0, 100, 100});
  take_box(&full, {40, 40, 49, 60});
  take_box(&full, {51, 40, 60, 60});
  take_box(&full, {40, 40, 60, 49});
  take_box(&full, {40, 51, 60, 60});
  FreeSpace before = full;
  EXPECT_FALSE(place_beside(&full, dot, 2.2, &spot));
  EXPECT_EQ(full.cells, before.cells);
}

TEST(PlaceWithLeader, GoesToFreeSpaceByALineThatCrossesNoText) {
  FreeSpace space = make_free_space({0, 0, 100, 100});
  LabelledDot dot{50, 50, 0.7, 3};
  // Text all round the dot but a gap to the lower left, and a dot's box
  // in the way, which a line may cross.
  take_text_box(&space, {40, 40, 60, 49});
  take_text_box(&space, {51, 40, 60, 60});
  take_text_box(&space, {40, 51, 51, 60});
  take_text_box(&space, {40, 40, 49, 49.5});
  take_box(&space, {45, 50, 46, 51});
  LabelSpot spot;
  ASSERT_TRUE(place_with_leader(&space, dot, 2.2, &spot));
  EXPECT_TRUE(spot.leader);
  Box label = text_box(spot.left, spot.baseline, 2.2, 3);
  EXPECT_LT(label.right, 50);
  EXPECT_NEAR(std::hypot(spot.from_x - 50, spot.from_y - 50), 0.8, 0.01);
  EXPECT_LT(distance_to_box(spot.to_x, spot.to_y, label), 0.01);
  // The line leaves through the gap, left of the dot and level with it.
  for (double t = 0.2; t < 1; t += 0.1) {
    double x = spot.from_x + t * (spot.to_x - spot.from_x);
    double y = spot.from_y + t * (spot.to_y - spot.from_y);
    EXPECT_FALSE(x > 40 && x < 60 && y > 40 && y < 49.4 && x > 49)
        << x << " " << y;
  }
  // The label and its line are taken.
  EXPECT_FALSE(is_free(space, label));
  // With text everywhere round it there is no place at all.
  FreeSpace walled = make_free_space({0, 0, 100, 100});
  take_text_box(&walled, {45, 45, 55, 49});
  take_text_box(&walled, {45, 51, 55, 55});
  take_text_box(&walled, {45, 45, 49, 55});
  take_text_box(&walled, {51, 45, 55, 55});
  EXPECT_FALSE(place_with_leader(&walled, dot, 2.2, &spot));
}

}  // namespace

}  // namespace roriro
