/*
 * Places map labels beside their dots without overlaps, using a grid of quarter-unit cells stored
 * one bit each in 64-bit words per row. Taking a box marks its cells, grown by a small clearance,
 * and is_free tests them. Text boxes are also marked in a second grid that leader lines must not
 * cross. place_beside tries eight spots right around a dot. place_with_leader tries spots further
 * out in 24 directions, joined to the dot by a line whose own cells are then taken. Whatever is
 * placed or taken first wins, so the order of calls decides which label gets a contested spot.
 */
#include "chart/label_placement.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace roriro {

namespace {

// Fine enough that a label fits between dots a few millimetres apart.
constexpr double kCellSize = 0.25;
// Taken boxes grow by this much each way, so that what is found free stays
// clear of them even once every position is rounded to tenths.
constexpr double kClearance = 0.1;
// From a dot's edge to its label: more than a cell, so that the label's
// cells and the dot's never meet.
constexpr double kLabelGap = 0.45;
// How far a label may move off its dot, nearest first, and in how many
// directions it looks at each distance.
constexpr double kLeaderLengths[] = {2.5, 3.5, 5, 6.5, 8.5, 11, 14, 18, 23, 29};
// 24 directions means one every 15 degrees, starting toward +x.
constexpr int kLeaderDirections = 24;
// The leader is sampled every 0.1 units, both when testing it and when taking its cells.
constexpr double kLeaderStep = 0.1;

// Inclusive cell indices.
struct CellRange {
  int first_column, last_column, first_row, last_row;
};

// The cells a box touches, or false when it reaches outside the area.
bool cells_of(const FreeSpace& space, const Box& box, CellRange* range) {
  // A box that reaches outside the area is never free.
  if (box.left < space.area.left || box.top < space.area.top ||
      box.right > space.area.right || box.bottom > space.area.bottom) {
    return false;
  }
  range->first_column =
      static_cast<int>(std::floor((box.left - space.area.left) / kCellSize));
  // The clamp keeps a right or bottom edge lying exactly on the area's edge inside the grid.
  range->last_column = std::min(
      space.columns - 1,
      static_cast<int>(std::floor((box.right - space.area.left) / kCellSize)));
  range->first_row =
      static_cast<int>(std::floor((box.top - space.area.top) / kCellSize));
  range->last_row = std::min(
      space.rows - 1,
      static_cast<int>(std::floor((box.bottom - space.area.top) / kCellSize)));
  return true;
}

// The bits of columns first..last that fall in word number `word`.
std::uint64_t word_mask(int first, int last, int word) {
  // For columns 10 to 70: word 0 gets bits 10 to 63, and word 1 gets low 0, high 6, so (2 << 6) -
  // 1 = 127, bits 0 to 6. high == 63 is handled separately so the shift stays within 64 bits.
  int low = std::max(first, word * 64) - word * 64;
  int high = std::min(last, word * 64 + 63) - word * 64;
  std::uint64_t upper = high == 63 ? ~0ull : (2ull << high) - 1;
  return upper & ~((1ull << low) - 1);
}

bool point_is_free(const std::vector<std::uint64_t>& cells,
                   const FreeSpace& space, double x, double y) {
  if (x < space.area.left || y < space.area.top || x >= space.area.right ||
      y >= space.area.bottom) {
    return false;
  }
  // Truncation here equals floor, because x and y have already been checked not to lie before the
  // area's top-left corner.
  int column = static_cast<int>((x - space.area.left) / kCellSize);
  int row = static_cast<int>((y - space.area.top) / kCellSize);
  if (column >= space.columns || row >= space.rows) return false;
  return (cells[row * space.words_per_row + column / 64] >> (column % 64) &
          1) == 0;
}

// A point becomes a zero-size box, which the clearance then grows to cover the cells within 0.1 of
// it.
void take_point(FreeSpace* space, double x, double y) {
  take_box(space, {x, y, x, y});
}

void place_at(FreeSpace* space, double left, double baseline, double size,
              std::size_t length, LabelSpot* spot) {
  take_text_box(space, text_box(left, baseline, size, length));
  spot->placed = true;
  spot->left = left;
  spot->baseline = baseline;
}

void take_cells(std::vector<std::uint64_t>* cells, const FreeSpace* space,
                const Box& box) {
  // The grown box is clipped to the area so cells_of accepts boxes at the edge. A box wholly
  // outside the area turns inverted after clipping and is dropped.
  Box grown = {std::max(box.left - kClearance, space->area.left),
               std::max(box.top - kClearance, space->area.top),
               std::min(box.right + kClearance, space->area.right),
               std::min(box.bottom + kClearance, space->area.bottom)};
  if (grown.left > grown.right || grown.top > grown.bottom) return;
  CellRange range;
  if (!cells_of(*space, grown, &range)) return;
  for (int row = range.first_row; row <= range.last_row; ++row) {
    for (int word = range.first_column / 64; word <= range.last_column / 64;
         ++word) {
      (*cells)[row * space->words_per_row + word] |=
          word_mask(range.first_column, range.last_column, word);
    }
  }
}

}  // namespace

Box text_box(double left, double baseline, double size, std::size_t length) {
  // Height is 0.8 size above the baseline and width 0.62 size per character: size 3 with length 5
  // gives 9.3 wide by 2.4 high.
  return {left, baseline - 0.8 * size,
          left + 0.62 * size * static_cast<double>(length), baseline};
}

FreeSpace make_free_space(const Box& area) {
  FreeSpace space;
  space.area = area;
  // The extra column and row give coordinates lying exactly on the right or bottom edge a cell of
  // their own.
  space.columns =
      static_cast<int>(std::ceil((area.right - area.left) / kCellSize)) + 1;
  space.rows =
      static_cast<int>(std::ceil((area.bottom - area.top) / kCellSize)) + 1;
  space.words_per_row = (space.columns + 63) / 64;
  space.cells.assign(static_cast<std::size_t>(space.rows) * space.words_per_row,
                     0);
  // text_cells starts empty and receives only label boxes, so a leader may cross dots and other
  // leaders but never text.
  space.text_cells = space.cells;
  return space;
}

void take_box(FreeSpace* space, const Box& box) {
  take_cells(&space->cells, space, box);
}

void take_text_box(FreeSpace* space, const Box& box) {
  take_cells(&space->cells, space, box);
  take_cells(&space->text_cells, space, box);
}

bool is_free(const FreeSpace& space, const Box& box) {
  CellRange range;
  if (!cells_of(space, box, &range)) return false;
  for (int row = range.first_row; row <= range.last_row; ++row) {
    for (int word = range.first_column / 64; word <= range.last_column / 64;
         ++word) {
      if (space.cells[row * space.words_per_row + word] &
          word_mask(range.first_column, range.last_column, word)) {
        return false;
      }
    }
  }
  return true;
}

bool place_beside(FreeSpace* space, const LabelledDot& dot, double size,
                  LabelSpot* spot) {
  double width = 0.62 * size * static_cast<double>(dot.length);
  double height = 0.8 * size;
  double gap = dot.radius + kLabelGap;
  double slant = gap * 0.75;
  // Tried in order: right, left, centred above, centred below, then the four diagonals at three
  // quarters of the gap. The first free spot wins.
  const double lefts[] = {dot.x + gap,           dot.x - gap - width,
                          dot.x - width / 2,     dot.x - width / 2,
                          dot.x + slant,         dot.x + slant,
                          dot.x - slant - width, dot.x - slant - width};
  const double baselines[] = {dot.y + height / 2, dot.y + height / 2,
                              dot.y - gap,        dot.y + gap + height,
                              dot.y - slant,      dot.y + slant + height,
                              dot.y - slant,      dot.y + slant + height};
  for (int choice = 0; choice < 8; ++choice) {
    if (!is_free(*space, text_box(lefts[choice], baselines[choice], size,
                                  dot.length))) {
      continue;
    }
    place_at(space, lefts[choice], baselines[choice], size, dot.length, spot);
    spot->leader = false;
    return true;
  }
  return false;
}

bool place_with_leader(FreeSpace* space, const LabelledDot& dot, double size,
                       LabelSpot* spot) {
  double width = 0.62 * size * static_cast<double>(dot.length);
  double height = 0.8 * size;
  double start = dot.radius + 0.5;
  for (double length : kLeaderLengths) {
    for (int direction = 0; direction < kLeaderDirections; ++direction) {
      // y grows downward, since a text box's top lies above its baseline; direction 0 points right
      // and direction 6 points down.
      double angle = 2 * std::numbers::pi * direction / kLeaderDirections;
      double across = std::cos(angle);
      double down = std::sin(angle);
      double end_x = dot.x + length * across;
      double end_y = dot.y + length * down;
      // The line meets the label's nearest edge or corner.
      double left = across > 0.3    ? end_x
                    : across < -0.3 ? end_x - width
                                    : end_x - width / 2;
      double baseline = down > 0.3    ? end_y + height
                        : down < -0.3 ? end_y
                                      : end_y + height / 2;
      if (!is_free(*space, text_box(left, baseline, size, dot.length))) {
        continue;
      }
      bool clear = true;
      // The leader is tested only against text_cells, so it may pass over dots and over earlier
      // leaders.
      for (double along = start; along < length && clear;
           along += kLeaderStep) {
        clear = point_is_free(space->text_cells, *space, dot.x + along * across,
                              dot.y + along * down);
      }
      if (!clear) continue;
      // Leader cells go into cells only, so later labels avoid the line but later leaders may
      // still cross it.
      for (double along = start; along < length; along += kLeaderStep) {
        take_point(space, dot.x + along * across, dot.y + along * down);
      }
      place_at(space, left, baseline, size, dot.length, spot);
      spot->leader = true;
      // The drawn line starts 0.1 beyond the dot's edge.
      spot->from_x = dot.x + (dot.radius + 0.1) * across;
      spot->from_y = dot.y + (dot.radius + 0.1) * down;
      spot->to_x = end_x;
      spot->to_y = end_y;
      return true;
    }
  }
  return false;
}

}  // namespace roriro
