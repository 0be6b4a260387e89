#ifndef RORIRO_CHART_LABEL_PLACEMENT_H_
#define RORIRO_CHART_LABEL_PLACEMENT_H_

#include <cstddef>
#include <cstdint>
#include <vector>

namespace roriro {

// A rectangle on the page, in millimetres, y down.
struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;
};

// The box of a line of sans-serif capitals and digits: about 0.62 of the
// size wide each, from the baseline up to the capitals' height.
Box text_box(double left, double baseline, double size, std::size_t length);

// What is taken in one panel of the page, in a grid of small cells: a box
// takes every cell it touches, so two boxes found free never touch, whatever
// is packed around them. A question costs the same however crowded the
// panel is.
struct FreeSpace {
  Box area;
  int columns = 0;
  int rows = 0;
  int words_per_row = 0;
  std::vector<std::uint64_t> cells;  // one bit a cell, row after row
  // The cells taken by text alone, which a leader line may not cross,
  // though it may pass dots and other lines.
  std::vector<std::uint64_t> text_cells;
};

FreeSpace make_free_space(const Box& area);
void take_box(FreeSpace* space, const Box& box);
// Takes a box of text: nothing goes on it, and no leader line crosses it.
void take_text_box(FreeSpace* space, const Box& box);
// True when the box lies wholly inside the area and touches nothing taken.
bool is_free(const FreeSpace& space, const Box& box);

// A dot to label, and where its label went.
struct LabelledDot {
  double x = 0;
  double y = 0;
  double radius = 0;
  std::size_t length = 0;  // characters in the label
};

struct LabelSpot {
  bool placed = false;
  bool leader = false;
  double left = 0;
  double baseline = 0;
  // The leader line, from the dot's edge to the label's box.
  double from_x = 0, from_y = 0, to_x = 0, to_y = 0;
};

// Places the label beside its dot, in the first of eight places round it
// that is free, and takes its box. Returns false, taking nothing, when none
// is.
bool place_beside(FreeSpace* space, const LabelledDot& dot, double size,
                  LabelSpot* spot);

// Places the label in free space further off, nearest first, joined to the
// dot by a leader line that crosses no text; takes the box and the line.
// Returns false, taking nothing, when there is no such place within reach.
bool place_with_leader(FreeSpace* space, const LabelledDot& dot, double size,
                       LabelSpot* spot);

}  // namespace roriro

#endif  // RORIRO_CHART_LABEL_PLACEMENT_H_
