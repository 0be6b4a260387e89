#include "chart/chart_map.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <set>
#include <utility>

#include "chart/azimuthal_projection.h"
#include "chart/chart_words.h"
#include "chart/label_placement.h"
#include "chart/land_data.h"
#include "chart/land_outline.h"
#include "chart/map_insets.h"
#include "chart/message_format.h"
#include "heading/great_circle.h"

namespace roriro {

namespace {

// The page is the 204 by 270 mm that both A4 and US Letter print whole, in
// millimetres: the title, the map's disc, a strip of insets, the notes.
constexpr double kPageWidth = 204;
constexpr double kPageHeight = 270;
constexpr double kCentreX = 102;
constexpr double kCentreY = 107;
constexpr double kRadius = 84;
constexpr double kTitleSize = 4.2;
constexpr double kSubtitleSize = 3;
constexpr double kHeadingLabelSize = 3.5;
constexpr double kRingLabelSize = 2.4;
constexpr double kPlaceLabelSize = 2.2;
constexpr double kNoteSize = 2.4;
constexpr double kLargestDotRadius = 0.7;
constexpr double kSmallestDotRadius = 0.35;
constexpr double kStationMarkRadius = 1.5;
constexpr double kRingStepKm = 5000;
constexpr double kKilometresPerMile = 1.609344;
// Where the main map's labels may go: the page between the title and the
// insets.
constexpr Box kMainArea = {1, 13, kPageWidth - 1, 199.5};
// Two insets side by side below the map; each shows a window of the main
// map kInsetZoom times larger.
constexpr Box kInsetSlots[] = {{2, 200.5, 100.5, 260},
                               {103.5, 200.5, 202, 260}};
// The zooms tried for the insets, largest first.
constexpr double kInsetZooms[] = {8, 6, 5, 4, 3};
constexpr double kTagSize = 2.8;
// A region gets an inset when at least this many of its labels find no
// room beside their dots.
constexpr int kFewestCrowded = 4;
// A panel where this many labels found no free space at all has none left
// to find: the rest are left out without a search, which keeps a location
// file of many thousand places quick to chart.
constexpr std::size_t kMostFailedLeaderSearches = 200;
// Tries at placing a panel's labels, each putting first those the last
// left out.
constexpr int kLabelTries = 12;
constexpr char kInsetTags[] = "AB";
// Colours for nothing else, so that a picture of the map shows where the
// dots and the station mark came out.
constexpr char kDotColour[] = "#e0007a";
constexpr char kStationColour[] = "#0030ff";
constexpr char kSeaColour[] = "#b9d7ef";

constexpr char kMadeFromText[] = ". Location file made from ";
constexpr char kChartDateText[] = "Chart of ";
constexpr char kMilesText[] = " mi";
constexpr char kInsetCaption[] = ": enlarged %s times";
constexpr char kLeftOutNote[] = " of %s labels left out: no room for them.";

// Tenths of a unit with integer arithmetic: the same digits from every C
// library, and no "-0".
std::string tenths(double value) {
  long rounded = std::lround(value * 10);
  long whole = std::labs(rounded) / 10;
  long tenth = std::labs(rounded) % 10;
  char digits[24];
  char* end = std::to_chars(digits, digits + sizeof digits, whole).ptr;
  std::string text = rounded < 0 ? "-" : "";
  text.append(digits, end);
  if (tenth != 0) {
    text += '.';
    text += static_cast<char>('0' + tenth);
  }
  return text;
}

std::string whole_number(long value) {
  char digits[24];
  char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return std::string(digits, end);
}

// Plain ASCII with XML's special characters escaped; any other byte would
// make the file unreadable as UTF-8, so it shows as '?'.
std::string xml_text(std::string_view text) {
  std::string escaped;
  for (char c : text) {
    if (c == '&') {
      escaped += "&amp;";
    } else if (c == '<') {
      escaped += "&lt;";
    } else if (c == '>') {
      escaped += "&gt;";
    } else if (c >= 0x20 && c <= 0x7e) {
      escaped += c;
    } else {
      escaped += '?';
    }
  }
  return escaped;
}

std::string point_text(double x, double y) {
  return tenths(x) + " " + tenths(y);
}

// How a panel shows the map: page = offset + scale * map point.
struct View {
  double scale = kRadius;
  double offset_x = kCentreX;
  double offset_y = kCentreY;
};

PagePoint on_page(const View& view, const MapPoint& point) {
  return {view.offset_x + view.scale * point.x,
          view.offset_y + view.scale * point.y};
}

std::string text_element(double x, double y, double size, const char* anchor,
                         std::string_view text) {
  return "<text x=\"" + tenths(x) + "\" y=\"" + tenths(y) + "\" font-size=\"" +
         tenths(size) + "\" text-anchor=\"" + anchor + "\">" + xml_text(text) +
         "</text>\n";
}

std::string circle_element(double x, double y, double radius,
                           std::string_view attributes) {
  std::string circle = "<circle cx=\"" + tenths(x) + "\" cy=\"" + tenths(y) +
                       "\" r=\"" + tenths(radius) + "\"";
  if (!attributes.empty()) {
    circle += ' ';
    circle += attributes;
  }
  return circle + "/>\n";
}

std::string rect_element(const Box& box, std::string_view attributes) {
  return "<rect x=\"" + tenths(box.left) + "\" y=\"" + tenths(box.top) +
         "\" width=\"" + tenths(box.right - box.left) + "\" height=\"" +
         tenths(box.bottom - box.top) + "\" " + std::string(attributes) +
         "/>\n";
}

// Points outside `keep` moved onto the edge of a box `margin` larger, which
// a step of an outline cannot cross in one go: inside `keep` the fill is
// the same, and most of a continent far off the box becomes a few points on
// its edge. Of a run along one edge only the ends stay.
std::vector<PagePoint> clamped(const std::vector<PagePoint>& outline,
                               const Box& keep, double margin) {
  Box edge = {keep.left - margin, keep.top - margin, keep.right + margin,
              keep.bottom + margin};
  std::vector<PagePoint> points;
  for (const PagePoint& point : outline) {
    PagePoint moved = {std::clamp(point.x, edge.left, edge.right),
                       std::clamp(point.y, edge.top, edge.bottom)};
    // Repeats first, so that a corner reached twice is not taken for a
    // point in the middle of a run.
    if (!points.empty() && points.back().x == moved.x &&
        points.back().y == moved.y) {
      continue;
    }
    points.push_back(moved);
  }
  while (points.size() > 1 && points.back().x == points.front().x &&
         points.back().y == points.front().y) {
    points.pop_back();
  }
  auto same_edge = [&](const PagePoint& a, const PagePoint& b) {
    return (a.x == b.x && (a.x == edge.left || a.x == edge.right)) ||
           (a.y == b.y && (a.y == edge.top || a.y == edge.bottom));
  };
  std::vector<PagePoint> kept;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const PagePoint& before = points[(i + points.size() - 1) % points.size()];
    const PagePoint& after = points[(i + 1) % points.size()];
    if (same_edge(before, points[i]) && same_edge(points[i], after) &&
        ((before.x == points[i].x && after.x == points[i].x) ||
         (before.y == points[i].y && after.y == points[i].y))) {
      continue;
    }
    kept.push_back(points[i]);
  }
  return kept;
}

// The land as one path. An inset's land is cut down to the part near its
// box (`keep`), since the rest is clipped away anyway.
std::string land_path(const std::vector<MapOutline>& outlines, const View& view,
                      const Box* keep) {
  std::string path =
      "<path fill=\"#eee3b9\" stroke=\"#8c7b4d\" stroke-width=\"0.2\" "
      "stroke-linejoin=\"round\" fill-rule=\"evenodd\" d=\"";
  // A step of an outline is at most kLongestOutlineStep map radii, the rim
  // half a degree of heading.
  double margin = 0.012 * view.scale + 1;
  for (const MapOutline& outline : outlines) {
    std::vector<PagePoint> points;
    for (const MapPoint& on_map : outline) {
      points.push_back(on_page(view, on_map));
    }
    if (keep != nullptr) {
      points = clamped(points, *keep, margin);
      if (points.size() < 3) continue;
    }
    std::string last;
    int written = 0;
    for (const PagePoint& point : points) {
      std::string text = point_text(point.x, point.y);
      if (text == last) continue;
      path += written == 0 ? "M" : (written == 1 ? "L" : " ");
      path += text;
      last = text;
      ++written;
    }
    path += "Z";
  }
  return path + "\"/>\n";
}

// Ticks every 10 degrees round the rim, labelled every 30; the labels'
// boxes are taken.
std::string heading_scale(FreeSpace* space) {
  std::string ticks =
      "<path fill=\"none\" stroke=\"#000000\" stroke-width=\"0.3\" d=\"";
  std::string labels = "<g font-family=\"sans-serif\" fill=\"#000000\">\n";
  for (int heading = 0; heading < 360; heading += 10) {
    double angle = heading * std::numbers::pi / 180;
    double across = std::sin(angle);
    double up = std::cos(angle);
    double length = heading % 30 == 0 ? 3 : 1.8;
    // Appended piece by piece: "M" + std::string makes GCC 12 for MinGW
    // warn of an overlapping copy that cannot happen.
    ticks += 'M';
    ticks += point_text(kCentreX + kRadius * across, kCentreY - kRadius * up);
    ticks += 'L';
    ticks += point_text(kCentreX + (kRadius + length) * across,
                        kCentreY - (kRadius + length) * up);
    take_box(
        space,
        {kCentreX + kRadius * across - 0.2, kCentreY - kRadius * up - 0.2,
         kCentreX + kRadius * across + 0.2, kCentreY - kRadius * up + 0.2});
    if (heading % 30 != 0) continue;
    char digits[4] = {static_cast<char>('0' + heading / 100),
                      static_cast<char>('0' + heading / 10 % 10),
                      static_cast<char>('0' + heading % 10), 0};
    // Text stands on its baseline: lower it by a third of its size so that
    // the label's middle lies on the tick's line.
    double out = kRadius + 3 + kHeadingLabelSize * 0.8;
    double x = kCentreX + out * across;
    double baseline = kCentreY - out * up + kHeadingLabelSize * 0.35;
    labels += text_element(x, baseline, kHeadingLabelSize, "middle", digits);
    double width = 0.62 * kHeadingLabelSize * 3;
    take_text_box(space,
                  text_box(x - width / 2, baseline, kHeadingLabelSize, 3));
  }
  return ticks + "\"/>\n" + labels + "</g>\n";
}

// "5000 km 3107 mi"
std::string ring_label(int km) {
  std::string label = format_message(kMapRangeRingLabel, {whole_number(km)});
  return label + " " + whole_number(std::lround(km / kKilometresPerMile)) +
         kMilesText;
}

// Range rings every kRingStepKm that fall clearly inside the rim, each
// labelled on its line where the label covers no dot: straight up from the
// station if it can, else the first free of a few other headings. The
// label's box is taken.
std::string range_rings(FreeSpace* space) {
  std::string rings;
  std::string labels = "<g font-family=\"sans-serif\" fill=\"#3f4f5f\">\n";
  double half_way_round = std::numbers::pi * kEarthRadiusKm;
  const int headings[] = {0, 180, 30, 330, 150, 210, 60, 300, 120, 240};
  for (int km = kRingStepKm; km < half_way_round - 1000; km += kRingStepKm) {
    double radius = kRadius * km / half_way_round;
    rings += circle_element(kCentreX, kCentreY, radius,
                            "fill=\"none\" stroke=\"#5f7080\" "
                            "stroke-width=\"0.2\" stroke-dasharray=\"1 1\"");
    std::string label = ring_label(km);
    double width = 0.62 * kRingLabelSize * label.size();
    double height = 0.8 * kRingLabelSize;
    Box box;
    for (int heading : headings) {
      double angle = heading * std::numbers::pi / 180;
      double x = kCentreX + radius * std::sin(angle);
      double y = kCentreY - radius * std::cos(angle);
      box =
          text_box(x - width / 2, y + height / 2, kRingLabelSize, label.size());
      if (is_free(*space, box)) break;
      box = text_box(kCentreX - width / 2, kCentreY - radius + height / 2,
                     kRingLabelSize, label.size());
    }
    take_text_box(space, box);
    // A veil under the label keeps the ring's dashes from running through
    // its letters.
    labels += rect_element(
        {box.left - 0.3, box.top - 0.3, box.right + 0.3, box.bottom + 0.3},
        "fill=\"#ffffff\" fill-opacity=\"0.7\"");
    labels += "<text x=\"" + tenths(box.left) + "\" y=\"" + tenths(box.bottom) +
              "\" font-size=\"" + tenths(kRingLabelSize) + "\">" + label +
              "</text>\n";
  }
  return rings + labels + "</g>\n";
}

// Each dot's radius: the largest, unless another dot lies so near that
// they would run together. Dots are sorted into cells as wide as two of the
// largest, so only the cells round a dot are searched; a crowded cell is
// searched only so far, since its dots are small anyway.
std::vector<double> dot_radii(const std::vector<PagePoint>& dots) {
  constexpr double kCell = 2 * kLargestDotRadius + 0.2;
  constexpr std::size_t kMostSearched = 64;
  auto cell_of = [](double v) {
    return static_cast<long>(std::floor(v / kCell));
  };
  auto key = [](long column, long row) { return row * 100000 + column; };
  std::vector<std::pair<long, std::size_t>> sorted;
  for (std::size_t i = 0; i < dots.size(); ++i) {
    sorted.push_back({key(cell_of(dots[i].x), cell_of(dots[i].y)), i});
  }
  std::sort(sorted.begin(), sorted.end());
  std::vector<double> radii(dots.size(), kLargestDotRadius);
  for (std::size_t i = 0; i < dots.size(); ++i) {
    double nearest = 2 * kCell;
    long column = cell_of(dots[i].x);
    long row = cell_of(dots[i].y);
    for (long dr = -1; dr <= 1; ++dr) {
      for (long dc = -1; dc <= 1; ++dc) {
        auto first = std::lower_bound(
            sorted.begin(), sorted.end(),
            std::pair<long, std::size_t>(key(column + dc, row + dr), 0));
        std::size_t searched = 0;
        for (auto it = first;
             it != sorted.end() && it->first == key(column + dc, row + dr) &&
             searched < kMostSearched;
             ++it, ++searched) {
          if (it->second == i) continue;
          nearest =
              std::min(nearest, std::hypot(dots[it->second].x - dots[i].x,
                                           dots[it->second].y - dots[i].y));
        }
      }
    }
    radii[i] =
        std::clamp(0.45 * nearest, kSmallestDotRadius, kLargestDotRadius);
  }
  return radii;
}

void take_dots(FreeSpace* space, const std::vector<PagePoint>& dots,
               const std::vector<double>& radii) {
  for (std::size_t i = 0; i < dots.size(); ++i) {
    take_box(space, {dots[i].x - radii[i], dots[i].y - radii[i],
                     dots[i].x + radii[i], dots[i].y + radii[i]});
  }
}

// The inset's caption, in the first corner of its slot where it covers no
// dot and not the station; its box is taken.
Box caption_box(FreeSpace* space, const Box& slot) {
  std::size_t length = std::string_view(kInsetCaption).size();
  double width = 0.62 * kRingLabelSize * static_cast<double>(length);
  const double lefts[] = {slot.left + 1.5, slot.right - 1.5 - width,
                          slot.left + 1.5, slot.right - 1.5 - width};
  const double baselines[] = {slot.top + 4, slot.top + 4, slot.bottom - 1.5,
                              slot.bottom - 1.5};
  Box box = text_box(lefts[0], baselines[0], kRingLabelSize, length);
  for (int corner = 0; corner < 4; ++corner) {
    Box candidate =
        text_box(lefts[corner], baselines[corner], kRingLabelSize, length);
    if (is_free(*space, candidate)) {
      box = candidate;
      break;
    }
  }
  take_text_box(space, box);
  return box;
}

Box station_box(const PagePoint& station) {
  return {station.x - kStationMarkRadius, station.y - kStationMarkRadius,
          station.x + kStationMarkRadius, station.y + kStationMarkRadius};
}

std::string station_mark(const PagePoint& station) {
  return circle_element(station.x, station.y, kStationMarkRadius,
                        "fill=\"" + std::string(kStationColour) +
                            "\" stroke=\"#ffffff\" stroke-width=\"0.4\"");
}

bool inside(const Box& box, const PagePoint& point) {
  return point.x >= box.left && point.x <= box.right && point.y >= box.top &&
         point.y <= box.bottom;
}

// The chosen dots, those with the most others round them first, ties in
// their own order: a label placed early has the most room to choose from,
// and the dots that need it are the crowded ones.
std::vector<std::size_t> most_crowded_first(
    const std::vector<PagePoint>& dots,
    const std::vector<std::size_t>& chosen) {
  constexpr double kCell = 6;
  auto key = [](double x, double y, long dx, long dy) {
    return (static_cast<long>(std::floor(y / kCell)) + dy) * 100000 +
           static_cast<long>(std::floor(x / kCell)) + dx;
  };
  std::vector<long> keys;
  for (std::size_t i : chosen) keys.push_back(key(dots[i].x, dots[i].y, 0, 0));
  std::sort(keys.begin(), keys.end());
  std::vector<std::pair<long, std::size_t>> order;
  for (std::size_t i : chosen) {
    long around = 0;
    for (long dy = -1; dy <= 1; ++dy) {
      for (long dx = -1; dx <= 1; ++dx) {
        auto range = std::equal_range(keys.begin(), keys.end(),
                                      key(dots[i].x, dots[i].y, dx, dy));
        around += range.second - range.first;
      }
    }
    order.push_back({-around, i});
  }
  std::stable_sort(
      order.begin(), order.end(),
      [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::size_t> sorted;
  for (const auto& entry : order) sorted.push_back(entry.second);
  return sorted;
}

// A dot to label as the placing sees it: a dot under the station's mark is
// labelled clear of the mark.
LabelledDot labelled_dot(const PagePoint& dot, double radius,
                         const MapPlace& place, const PagePoint& station) {
  double from_station = std::hypot(dot.x - station.x, dot.y - station.y);
  if (from_station < kStationMarkRadius) {
    radius = kStationMarkRadius + from_station;
  }
  return {dot.x, dot.y, radius, place.label.size()};
}

// One try at the chosen dots' labels. Those in `first` go first, each
// beside its dot or else with a leader line; then the others beside their
// dots where there is room, in the order given, and the rest with leader
// lines, the most crowded first. Returns the dots left without a label.
std::vector<std::size_t> try_labels(FreeSpace* space,
                                    const std::vector<LabelledDot>& dots,
                                    const std::vector<std::size_t>& chosen,
                                    const std::vector<std::size_t>& first,
                                    std::vector<LabelSpot>* spots) {
  std::vector<std::size_t> left_out;
  std::vector<bool> is_first(dots.size(), false);
  for (std::size_t i : first) is_first[i] = true;
  auto place = [&](std::size_t i) {
    if (left_out.size() < kMostFailedLeaderSearches &&
        place_with_leader(space, dots[i], kPlaceLabelSize, &(*spots)[i])) {
      return;
    }
    left_out.push_back(i);
  };
  // Of dots on one spot only the first is labelled beside it: labels all
  // round a spot would leave no way out for the others' leader lines.
  std::set<std::pair<double, double>> spots_used;
  auto beside = [&](std::size_t i) {
    return spots_used.insert({dots[i].x, dots[i].y}).second &&
           place_beside(space, dots[i], kPlaceLabelSize, &(*spots)[i]);
  };
  for (std::size_t i : first) {
    if (!beside(i)) place(i);
  }
  std::vector<std::size_t> crowded;
  for (std::size_t i : chosen) {
    if (!is_first[i] && !beside(i)) crowded.push_back(i);
  }
  std::vector<PagePoint> points;
  for (const LabelledDot& dot : dots) points.push_back({dot.x, dot.y});
  for (std::size_t i : most_crowded_first(points, crowded)) place(i);
  return left_out;
}

// Labels for the chosen dots, taken into the space. A label that found no
// room goes first in the next try, where it can take a place that others
// could do without; the try that leaves out the fewest stands. Returns how
// many found no place.
std::size_t place_labels(FreeSpace* space, const std::vector<PagePoint>& dots,
                         const std::vector<double>& radii,
                         const std::vector<MapPlace>& places,
                         const std::vector<std::size_t>& chosen,
                         const PagePoint& station,
                         std::vector<LabelSpot>* spots) {
  std::vector<LabelledDot> labelled;
  for (std::size_t i = 0; i < dots.size(); ++i) {
    labelled.push_back(labelled_dot(dots[i], radii[i], places[i], station));
  }
  std::vector<std::size_t> first;
  std::vector<bool> is_first(dots.size(), false);
  FreeSpace best_space;
  std::vector<std::size_t> best_left_out;
  for (int attempt = 0; attempt < kLabelTries; ++attempt) {
    FreeSpace tried = *space;
    std::vector<LabelSpot> tried_spots(dots.size());
    std::vector<std::size_t> left_out =
        try_labels(&tried, labelled, chosen, first, &tried_spots);
    if (attempt == 0 || left_out.size() < best_left_out.size()) {
      best_space = std::move(tried);
      *spots = std::move(tried_spots);
      best_left_out = left_out;
    }
    if (left_out.empty() || left_out.size() >= kMostFailedLeaderSearches) {
      break;
    }
    for (std::size_t i : left_out) {
      if (!is_first[i]) first.push_back(i);
      is_first[i] = true;
    }
  }
  *space = std::move(best_space);
  return best_left_out.size();
}

std::string labels_group(const std::vector<LabelSpot>& spots,
                         const std::vector<MapPlace>& places) {
  std::string leaders = "<g stroke=\"#404040\" stroke-width=\"0.2\">\n";
  std::string labels = "<g font-family=\"sans-serif\" font-size=\"" +
                       tenths(kPlaceLabelSize) + "\" fill=\"#202020\">\n";
  for (std::size_t i = 0; i < spots.size(); ++i) {
    if (!spots[i].placed) continue;
    if (spots[i].leader) {
      leaders += "<line x1=\"" + tenths(spots[i].from_x) + "\" y1=\"" +
                 tenths(spots[i].from_y) + "\" x2=\"" + tenths(spots[i].to_x) +
                 "\" y2=\"" + tenths(spots[i].to_y) + "\"/>\n";
    }
    labels += "<text x=\"" + tenths(spots[i].left) + "\" y=\"" +
              tenths(spots[i].baseline) + "\">" + xml_text(places[i].label) +
              "</text>\n";
  }
  return leaders + "</g>\n" + labels + "</g>\n";
}

std::string dots_group(const std::vector<PagePoint>& dots,
                       const std::vector<double>& radii) {
  std::string group = "<g fill=\"" + std::string(kDotColour) + "\">\n";
  for (std::size_t i = 0; i < dots.size(); ++i) {
    group += circle_element(dots[i].x, dots[i].y, radii[i], "");
  }
  return group + "</g>\n";
}

// The tag of an inset's window on the main map, at the first corner outside
// the window where it covers nothing; its box is taken.
Box window_tag(FreeSpace* space, const Box& window) {
  double width = 0.62 * kTagSize;
  const double lefts[] = {window.left - width - 0.4, window.right + 0.4,
                          window.left - width - 0.4, window.right + 0.4};
  const double baselines[] = {window.top + 0.8 * kTagSize,
                              window.top + 0.8 * kTagSize, window.bottom,
                              window.bottom};
  Box box = text_box(lefts[0], baselines[0], kTagSize, 1);
  for (int corner = 0; corner < 4; ++corner) {
    Box candidate = text_box(lefts[corner], baselines[corner], kTagSize, 1);
    if (is_free(*space, candidate)) {
      box = candidate;
      break;
    }
  }
  take_text_box(space, box);
  return box;
}

// The dots of one panel with their sizes and labels: the main map, or an
// inset showing a window of it enlarged in a slot.
struct Panel {
  View view;
  Box window;
  Box slot;
  std::vector<PagePoint> dots;
  std::vector<double> radii;
  std::vector<MapPlace> places;
  std::vector<LabelSpot> spots;
  PagePoint station;
  Box caption;
};

// Where everything goes for one zoom of the insets.
struct Layout {
  double zoom = 0;
  std::vector<Panel> insets;
  std::vector<Box> tags;
  std::vector<LabelSpot> main_spots;
  std::size_t left_out = 0;
};

Panel inset_panel(const Box& window, const Box& slot, double zoom,
                  const std::vector<MapPoint>& projected,
                  const std::vector<PagePoint>& main_dots,
                  const std::vector<MapPlace>& places, std::size_t* left_out) {
  Panel inset;
  inset.view = {kRadius * zoom, slot.left + (kCentreX - window.left) * zoom,
                slot.top + (kCentreY - window.top) * zoom};
  inset.window = window;
  inset.slot = slot;
  // Dots near the slot are drawn even when only part of them shows; the
  // dots within the window are labelled here.
  Box near = {slot.left - 1, slot.top - 1, slot.right + 1, slot.bottom + 1};
  std::vector<std::size_t> labelled;
  for (std::size_t i = 0; i < projected.size(); ++i) {
    PagePoint dot = on_page(inset.view, projected[i]);
    if (!inside(near, dot)) continue;
    if (inside(window, main_dots[i])) labelled.push_back(inset.dots.size());
    inset.dots.push_back(dot);
    inset.places.push_back(places[i]);
  }
  inset.radii = dot_radii(inset.dots);
  FreeSpace space = make_free_space(
      {slot.left + 0.5, slot.top + 0.5, slot.right - 0.5, slot.bottom - 0.5});
  take_dots(&space, inset.dots, inset.radii);
  inset.station = on_page(inset.view, {0, 0});
  take_text_box(&space, station_box(inset.station));
  inset.caption = caption_box(&space, slot);
  *left_out += place_labels(&space, inset.dots, inset.radii, inset.places,
                            labelled, inset.station, &inset.spots);
  return inset;
}

// The insets' windows for this zoom, where the trial found crowding, and
// every label placed.
Layout lay_out(double zoom, const std::vector<PagePoint>& crowded,
               FreeSpace space, const Panel& main,
               const std::vector<MapPoint>& projected) {
  Layout layout;
  layout.zoom = zoom;
  double width = (kInsetSlots[0].right - kInsetSlots[0].left) / zoom;
  double height = (kInsetSlots[0].bottom - kInsetSlots[0].top) / zoom;
  std::vector<Box> windows =
      crowded_windows(crowded, width, height,
                      {kCentreX - kRadius, kCentreY - kRadius,
                       kCentreX + kRadius, kCentreY + kRadius},
                      2, kFewestCrowded);
  for (const Box& window : windows) {
    layout.tags.push_back(window_tag(&space, window));
  }
  std::vector<std::size_t> chosen;
  for (std::size_t i = 0; i < main.dots.size(); ++i) {
    bool in_inset =
        std::any_of(windows.begin(), windows.end(),
                    [&](const Box& w) { return inside(w, main.dots[i]); });
    if (!in_inset) chosen.push_back(i);
  }
  layout.left_out =
      place_labels(&space, main.dots, main.radii, main.places, chosen,
                   {kCentreX, kCentreY}, &layout.main_spots);
  for (std::size_t w = 0; w < windows.size(); ++w) {
    layout.insets.push_back(inset_panel(windows[w], kInsetSlots[w], zoom,
                                        projected, main.dots, main.places,
                                        &layout.left_out));
  }
  return layout;
}

std::string draw_inset(const Panel& inset, char tag, double zoom,
                       const std::vector<MapOutline>& outlines) {
  std::string id = std::string("inset-") + tag;
  std::string svg = "<clipPath id=\"" + id + "\">" +
                    rect_element(inset.slot, "") + "</clipPath>\n";
  svg += "<g id=\"" + id + "-map\" clip-path=\"url(#" + id + ")\">\n";
  svg += rect_element(inset.slot, "fill=\"#ffffff\"");
  svg +=
      circle_element(inset.view.offset_x, inset.view.offset_y, inset.view.scale,
                     "fill=\"" + std::string(kSeaColour) + "\"");
  svg += land_path(outlines, inset.view, &inset.slot);
  svg += labels_group(inset.spots, inset.places);
  svg += dots_group(inset.dots, inset.radii);
  svg += station_mark(inset.station);
  const Box& caption = inset.caption;
  svg += "<text x=\"" + tenths(caption.left) + "\" y=\"" +
         tenths(caption.bottom) + "\" font-family=\"sans-serif\" font-size=\"" +
         tenths(kRingLabelSize) + "\">" + tag +
         format_message(kInsetCaption, {whole_number(std::lround(zoom))}) +
         "</text>\n";
  svg += "</g>\n";
  svg += rect_element(inset.slot,
                      "fill=\"none\" stroke=\"#000000\" stroke-width=\"0.3\"");
  return svg;
}

}  // namespace

std::string draw_chart_map(const MapStation& station,
                           const std::vector<MapPlace>& places,
                           const std::string& date_text) {
  // A location file's number too large for a double reads as infinity:
  // such a place has no point on the earth, so it gets no dot.
  Panel main;
  std::vector<MapPoint> projected;
  for (const MapPlace& place : places) {
    if (!std::isfinite(place.position.latitude) ||
        !std::isfinite(place.position.longitude_west)) {
      continue;
    }
    main.places.push_back(place);
    projected.push_back(project_azimuthal(station.position, place.position));
    main.dots.push_back(on_page(main.view, projected.back()));
  }
  main.radii = dot_radii(main.dots);
  std::string subtitle = kChartDateText + date_text;
  if (!station.made_from.empty()) subtitle += kMadeFromText + station.made_from;
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" "
      "width=\"" +
      tenths(kPageWidth) + "mm\" height=\"" + tenths(kPageHeight) +
      "mm\" viewBox=\"0 0 " + tenths(kPageWidth) + " " + tenths(kPageHeight) +
      "\">\n"
      "<rect x=\"0\" y=\"0\" width=\"" +
      tenths(kPageWidth) + "\" height=\"" + tenths(kPageHeight) +
      "\" fill=\"#ffffff\"/>\n"
      "<g font-family=\"sans-serif\" fill=\"#000000\">\n" +
      text_element(kCentreX, 6.5, kTitleSize, "middle", station.title) +
      text_element(kCentreX, 11.5, kSubtitleSize, "middle", subtitle) +
      "</g>\n";
  svg += circle_element(kCentreX, kCentreY, kRadius,
                        "fill=\"" + std::string(kSeaColour) + "\"");
  std::vector<MapOutline> outlines =
      land_outlines(station.position, built_in_land());
  svg += land_path(outlines, main.view, nullptr);
  // The station's mark, every dot, the heading scale and the rings' labels
  // come first, for the places' labels to keep clear of.
  FreeSpace space = make_free_space(kMainArea);
  take_text_box(&space, station_box({kCentreX, kCentreY}));
  take_dots(&space, main.dots, main.radii);
  std::string scale = heading_scale(&space);
  svg += range_rings(&space);
  svg +=
      circle_element(kCentreX, kCentreY, kRadius,
                     "fill=\"none\" stroke=\"#000000\" stroke-width=\"0.4\"");
  svg += scale;
  // A trial of the labels beside their dots finds the regions too crowded
  // for them: those get insets, and their labels go there.
  std::vector<PagePoint> crowded;
  {
    FreeSpace trial = space;
    LabelSpot spot;
    for (std::size_t i = 0; i < main.dots.size(); ++i) {
      if (!place_beside(&trial,
                        {main.dots[i].x, main.dots[i].y, main.radii[i],
                         main.places[i].label.size()},
                        kPlaceLabelSize, &spot)) {
        crowded.push_back(main.dots[i]);
      }
    }
  }
  // The zoom that leaves out the fewest labels; of equals the largest,
  // whose labels stand furthest apart.
  Layout layout;
  for (double zoom : kInsetZooms) {
    Layout tried = lay_out(zoom, crowded, space, main, projected);
    if (layout.zoom == 0 || tried.left_out < layout.left_out) {
      layout = std::move(tried);
    }
    // No zoom helps a map without insets, nor one so full that its labels'
    // search for room was cut short.
    if (layout.left_out == 0 || layout.insets.empty() ||
        layout.left_out >= kMostFailedLeaderSearches) {
      break;
    }
  }
  std::string windows =
      "<g fill=\"none\" stroke=\"#000000\" stroke-width=\"0.3\">\n";
  std::string tags =
      "<g font-family=\"sans-serif\" fill=\"#000000\" "
      "font-size=\"" +
      tenths(kTagSize) + "\">\n";
  for (std::size_t w = 0; w < layout.insets.size(); ++w) {
    windows += rect_element(layout.insets[w].window, "");
    tags += "<text x=\"" + tenths(layout.tags[w].left) + "\" y=\"" +
            tenths(layout.tags[w].bottom) + "\">" + kInsetTags[w] + "</text>\n";
  }
  svg += windows + "</g>\n" + tags + "</g>\n";
  svg += labels_group(layout.main_spots, main.places);
  // Dots after the labels, so that no label hides one.
  svg += dots_group(main.dots, main.radii);
  svg += station_mark({kCentreX, kCentreY});
  for (std::size_t w = 0; w < layout.insets.size(); ++w) {
    svg += draw_inset(layout.insets[w], kInsetTags[w], layout.zoom, outlines);
  }
  svg +=
      "<g font-family=\"sans-serif\" fill=\"#000000\">\n" +
      text_element(kCentreX, 263.6, kNoteSize, "middle", kMapProjectionNote) +
      text_element(kCentreX, 266.5, kNoteSize, "middle", kMapLandNote);
  if (layout.left_out > 0) {
    svg += text_element(
        kCentreX, 269.4, kNoteSize, "middle",
        whole_number(static_cast<long>(layout.left_out)) +
            format_message(
                kLeftOutNote,
                {whole_number(static_cast<long>(main.places.size()))}));
  }
  return svg + "</g>\n</svg>\n";
}

}  // namespace roriro
