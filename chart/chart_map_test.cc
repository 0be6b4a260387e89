/*
 * Tests draw_chart_map by reading its SVG back as plain text. Small string scanners (attribute,
 * between, count_of) pull out attribute values and runs of elements, and helpers turn them into
 * geometry: the sea disc, the land outlines, and each panel's labels, dots and leader lines. The
 * tests check that geometry against project_azimuthal and against itself. The parsers find each
 * kind of mark by the exact attribute text the drawer writes, such as fills, font sizes and stroke
 * widths, so any change to that text must be matched here. The panel tests split the page at each
 * <clipPath>: the part before the first is the main map, and each later part is one inset.
 */
#include "chart/chart_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "chart/azimuthal_projection.h"
#include "chart/chart_countries.h"
#include "country_data/prefix_table.h"
#include "heading/decimal_number.h"

namespace roriro {

namespace {

// A page position in the SVG's user units, which the 204 by 270 viewBox on a 204 by 270 mm page
// makes millimetres.
struct Point {
  double x = 0;
  double y = 0;
};

// The value of the first attribute of that name after position from.
std::string attribute(const std::string& svg, const std::string& name,
                      std::size_t from = 0) {
  // Searching with the leading space keeps "x" from matching inside "cx". When the name is absent
  // the result is empty, which atof reads as 0.
  std::size_t start = svg.find(" " + name + "=\"", from);
  if (start == std::string::npos) return "";
  // Skips the space, '=' and the opening quote: 3 characters beyond the name itself.
  start += name.size() + 3;
  return svg.substr(start, svg.find('"', start) - start);
}

std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  // The search restarts one character past each hit, so overlapping matches are all counted.
  for (std::size_t at = text.find(part); at != std::string::npos;
       at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// The map's disc as drawn: the first circle is the sea.
struct Disc {
  Point centre;
  double radius = 0;
};

// Relies on the sea being the document's first <circle>. Each lookup starts at that circle, so no
// later circle's cx, cy or r is read.
Disc disc_of(const std::string& svg) {
  std::size_t circle = svg.find("<circle");
  return {{std::atof(attribute(svg, "cx", circle).c_str()),
           std::atof(attribute(svg, "cy", circle).c_str())},
          std::atof(attribute(svg, "r", circle).c_str())};
}

// project_azimuthal gives map coordinates in map radii, so scaling by the drawn radius and adding
// the centre gives page mm. With the station at 0 0, a place 90 degrees east lies half a radius
// out: 102 + 84 × 0.5 = 144, the cx the dot test expects.
Point on_page(const Disc& disc, const Position& station,
              const Position& point) {
  MapPoint on_map = project_azimuthal(station, point);
  return {disc.centre.x + disc.radius * on_map.x,
          disc.centre.y + disc.radius * on_map.y};
}

// The land path's outlines: "M x y L x y x y ... Z" again and again.
std::vector<std::vector<Point>> land_outlines_of(const std::string& svg) {
  // The land path is the first d attribute after the evenodd fill rule. Under that rule a ring
  // nested in another, like the Caspian's coast inside Eurasia's, is a hole, which is why
  // is_filled counts parity.
  std::string data = attribute(svg, "d", svg.find("fill-rule=\"evenodd\""));
  std::vector<std::vector<Point>> outlines;
  const char* next = data.c_str();
  // Each 'M' opens a new outline. 'M', 'L' and single spaces are stepped over, and 'Z' closes
  // without adding a point, so what remains for strtod is number pairs.
  while (*next != '\0') {
    char* end = nullptr;
    if (*next == 'M') outlines.emplace_back();
    if (*next == 'M' || *next == 'L' || *next == ' ') ++next;
    if (*next == 'Z') {
      ++next;
      continue;
    }
    Point point;
    point.x = std::strtod(next, &end);
    point.y = std::strtod(end, &end);
    EXPECT_NE(end, next) << "path data unreadable at " << next;
    // strtod consuming nothing means text this reader doesn't know. The failure is reported and
    // reading stops, so the loop cannot spin in place.
    if (end == next) break;
    // Assumes the data opens with 'M', so that an outline exists to append to.
    outlines.back().push_back(point);
    next = end;
  }
  return outlines;
}

// Even-odd ray casting over all outlines together. A ray from the point towards +x flips inside at
// each edge it crosses, so a point in a lake inside a continent crosses two rings and counts as
// sea, matching the evenodd fill.
bool is_filled(const std::vector<std::vector<Point>>& outlines, Point point) {
  bool inside = false;
  for (const std::vector<Point>& outline : outlines) {
    for (std::size_t i = 0; i < outline.size(); ++i) {
      Point a = outline[i];
      Point b = outline[(i + 1) % outline.size()];
      // The half-open test counts a vertex on the ray once and skips horizontal edges, so the
      // division never sees b.y equal to a.y.
      if ((a.y > point.y) != (b.y > point.y) &&
          point.x < a.x + (point.y - a.y) * (b.x - a.x) / (b.y - a.y)) {
        inside = !inside;
      }
    }
  }
  return inside;
}

// A fixed date keeps the title text the same in every test.
std::string draw(const MapStation& station,
                 const std::vector<MapPlace>& places) {
  return draw_chart_map(station, places, "2027-10-30");
}

// Positions are latitude then longitude counted west, as the longitude_west field reads, so
// Hawaii's 157.9 is west and Wellington's -174.8 is east.
const Position kHawaii{21.3, 157.9};
const Position kNearDateLine{52.0, 179.5};
const Position kWellington{-41.3, -174.8};
const Position kW1aw{41.714, 72.727};
const Position kNorthPole{90, 0};
const Position kNullIsland{0, 0};
const Position kSouthPole{-90, 0};
// On a lake: the Caspian Sea's coast is a ring of its own inside Eurasia's.
const Position kCaspianSea{42, -50.5};
// Its antipode is a point of the coast of South Africa.
const Position kOppositeCapeAgulhas{34.80, 159.93};

// Each land edge must be short, since a long edge would be a chord across the disc. Each vertex
// must also lie within the rim plus one rounding.
TEST(ChartMap, LandHasNoChordsAndStaysInsideTheRim) {
  const Position stations[] = {
      kHawaii,     kNearDateLine,        kWellington, kW1aw,      kNorthPole,
      kNullIsland, kOppositeCapeAgulhas, kSouthPole,  kCaspianSea};
  for (const Position& station : stations) {
    std::string svg = draw({station, "", ""}, {});
    Disc disc = disc_of(svg);
    // ASSERT stops here, because every later limit is scaled by this radius of 84 mm.
    ASSERT_EQ(disc.radius, 84);
    std::vector<std::vector<Point>> outlines = land_outlines_of(svg);
    // More than 50 outlines shows the path was read at all. An empty path would pass the edge
    // checks with nothing checked.
    ASSERT_GT(outlines.size(), 50u) << station.latitude;
    // 0.01 map radii and a rounding of 0.05 mm at either end; the rim
    // itself is drawn in half-degree steps of 0.75 mm.
    const double kLongestStep = 0.01 * disc.radius + 0.15;
    // With radius 84 the limit is 0.84 + 0.15 = 0.99 mm.
    for (const std::vector<Point>& outline : outlines) {
      for (std::size_t i = 0; i < outline.size(); ++i) {
        Point a = outline[i];
        // The modulo includes the closing edge from the last point back to the first, where a
        // chord could otherwise go unnoticed.
        Point b = outline[(i + 1) % outline.size()];
        ASSERT_LE(std::hypot(b.x - a.x, b.y - a.y), kLongestStep)
            << station.latitude << " " << station.longitude_west << " at "
            << a.x << " " << a.y;
        // 0.05 mm is one rounding of a coordinate written in tenths.
        ASSERT_LE(std::hypot(a.x - disc.centre.x, a.y - disc.centre.y),
                  disc.radius + 0.05)
            << station.latitude << " " << station.longitude_west;
      }
    }
  }
}

// Each row runs a known land or sea point through the projection and asks the even-odd test
// whether the drawn land covers it.
TEST(ChartMap, FillsLandAndLeavesSeaForStationsWhoseAntipodeIsHard) {
  const struct {
    const char* name;
    Position station, point;
    bool land;
  } rows[] = {
      // Hawaii's antipode lies in Botswana: Africa rings the rim.
      {"Hawaii: central Africa", kHawaii, {2, -22}, true},
      {"Hawaii: Botswana by the antipode", kHawaii, {-20, -24}, true},
      {"Hawaii: mid-Pacific", kHawaii, {10, 150}, false},
      {"Hawaii: South Atlantic", kHawaii, {-30, 15}, false},
      {"Hawaii: Indian Ocean", kHawaii, {-20, -75}, false},
      {"Hawaii: Mongolia", kHawaii, {46, -103}, true},
      {"Hawaii: Brazil", kHawaii, {-10, 50}, true},
      {"North Pole: Antarctica", kNorthPole, {-82, 0}, true},
      {"North Pole: East Antarctica", kNorthPole, {-75, -140}, true},
      {"North Pole: Arctic Ocean", kNorthPole, {88, 0}, false},
      {"North Pole: Southern Ocean", kNorthPole, {-60, 90}, false},
      {"North Pole: Greenland", kNorthPole, {75, 40}, true},
      {"Near the date line: Siberia across it",
       kNearDateLine,
       {65, -170},
       true},
      {"Near the date line: Alaska", kNearDateLine, {64, 155}, true},
      {"Near the date line: Bering Sea", kNearDateLine, {57, 178}, false},
      {"Near the date line: South Atlantic by the antipode",
       kNearDateLine,
       {-50, -2},
       false},
      {"Wellington: North Island", kWellington, {-39, -176}, true},
      {"Wellington: Spain by the antipode", kWellington, {40, 4}, true},
      {"Wellington: Bay of Biscay", kWellington, {45.5, 5}, false},
      {"Wellington: Fiji's sea", kWellington, {-20, -170}, false},
      {"W1AW: Indian Ocean by the antipode", kW1aw, {-42, -107}, false},
      {"W1AW: Antarctica", kW1aw, {-80, -60}, true},
      {"W1AW: Australia", kW1aw, {-25, -133}, true},
      {"W1AW: Atlantic", kW1aw, {35, 40}, false},
      {"0 0: Gulf of Guinea", kNullIsland, {0.5, 0.5}, false},
      {"0 0: Kiribati's sea by the antipode", kNullIsland, {1, 179}, false},
      {"0 0: Antarctica", kNullIsland, {-80, 0}, true},
      {"South Pole: Antarctica round the station",
       kSouthPole,
       {-80, -100},
       true},
      {"South Pole: Southern Ocean", kSouthPole, {-60, 0}, false},
      {"South Pole: Arctic Ocean by the antipode", kSouthPole, {88, 90}, false},
      {"South Pole: Greenland", kSouthPole, {75, 40}, true},
      {"Caspian Sea: the station's own water", kCaspianSea, {41.5, -51}, false},
      {"Caspian Sea: Kazakhstan", kCaspianSea, {48, -65}, true},
      {"Caspian Sea: Pacific by the antipode", kCaspianSea, {-41, 129}, false},
      {"Caspian Sea: Black Sea", kCaspianSea, {43, -34}, false},
      {"Cape Agulhas: South Africa", kOppositeCapeAgulhas, {-30, -25}, true},
      {"Cape Agulhas: sea south of it",
       kOppositeCapeAgulhas,
       {-40, -20},
       false},
      {"Cape Agulhas: Atlantic", kOppositeCapeAgulhas, {-30, -10}, false},
      {"Cape Agulhas: Namibia", kOppositeCapeAgulhas, {-22, -17}, true},
  };
  for (const auto& row : rows) {
    std::string svg = draw({row.station, "", ""}, {});
    // The disc is read back from this SVG, so on_page places the point on the disc as actually
    // drawn.
    Disc disc = disc_of(svg);
    EXPECT_EQ(
        is_filled(land_outlines_of(svg), on_page(disc, row.station, row.point)),
        row.land)
        << row.name;
  }
}

// With the station at 0 0 the disc has centre 102,107 and radius 84. E, 90 degrees east, lands at
// x 144. N, 45 degrees north, is a quarter radius up at y 107 − 21 = 86. ANTI lies on the rim
// straight up at y 23, and HOME sits on the centre.
TEST(ChartMap, PutsEachDotWhereItsHeadingAndDistanceSay) {
  const std::vector<MapPlace> places = {
      {"E", {0, -90}}, {"N", {45, 0}}, {"ANTI", {0, 180}}, {"HOME", {0, 0}}};
  std::string svg = draw({{0, 0}, "t", ""}, places);
  const char* expected[] = {
      "<circle cx=\"144\" cy=\"107\" r=\"0.7\"/>",  // 90 degrees east
      "<circle cx=\"102\" cy=\"86\" r=\"0.7\"/>",   // a quarter up
      "<circle cx=\"102\" cy=\"23\" r=\"0.7\"/>",   // on the rim
      "<circle cx=\"102\" cy=\"107\" r=\"0.7\"/>",  // under the station
  };
  for (const char* dot : expected) {
    // Each dot must appear once, written exactly as the drawer writes it, radius included.
    EXPECT_EQ(count_of(svg, dot), 1u) << dot;
  }
  // The place under the station's mark still gets its label.
  EXPECT_EQ(count_of(svg, ">HOME</text>"), 1u);
}

// What the SVG text itself says about one panel: the main map, or an inset.
struct Label {
  std::string text;
  // Page mm; y grows downward, so top is less than bottom.
  double left = 0, top = 0, right = 0, bottom = 0;
};
struct Dot {
  Point centre;
  double radius = 0;
};
struct Leader {
  Point from, to;
};
// When the panel has a station mark, it is the first entry of other_text, boxed 3 mm square.
// is_attached relies on that position.
struct PanelSeen {
  std::vector<Label> labels;
  std::vector<Dot> dots;
  std::vector<Leader> leaders;
  std::vector<Label> other_text;  // ring labels, tags, captions
};

// The text after the first start at or past from, up to the next end. It is empty when start is
// absent and runs to the end of svg when end is absent.
std::string between(const std::string& svg, const std::string& start,
                    const std::string& end, std::size_t from = 0) {
  std::size_t at = svg.find(start, from);
  if (at == std::string::npos) return "";
  at += start.size();
  return svg.substr(at, svg.find(end, at) - at);
}

// The first attribute of that name anywhere in text, or 0 when it is absent.
double number(const std::string& text, const std::string& name) {
  return std::atof(attribute(text, name).c_str());
}

// Each <text x y>TEXT</text> in the part, as the box its letters take.
std::vector<Label> texts_in(const std::string& part, double size) {
  std::vector<Label> labels;
  for (std::size_t at = part.find("<text"); at != std::string::npos;
       at = part.find("<text", at + 1)) {
    std::string element = part.substr(at, part.find("</text>", at) - at);
    std::string text = element.substr(element.find('>') + 1);
    double x = number(element, "x");
    double y = number(element, "y");
    labels.push_back({text, x, y - 0.8 * size,
                      x + 0.62 * size * static_cast<double>(text.size()), y});
  }
  return labels;
}

// Only the first group with each exact opening is read: place labels at size 2.2, dots by their
// fill, leaders by their thin stroke. So a panel split across two such groups would be seen only
// in part.
PanelSeen panel_in(const std::string& part) {
  PanelSeen panel;
  panel.labels = texts_in(
      between(part, "font-size=\"2.2\" fill=\"#202020\">", "</g>"), 2.2);
  std::string dots = between(part, "<g fill=\"#e0007a\">", "</g>");
  for (std::size_t at = dots.find("<circle"); at != std::string::npos;
       at = dots.find("<circle", at + 1)) {
    std::string element = dots.substr(at, dots.find("/>", at) - at);
    panel.dots.push_back(
        {{number(element, "cx"), number(element, "cy")}, number(element, "r")});
  }
  std::string leaders =
      between(part, "<g stroke=\"#404040\" stroke-width=\"0.2\">", "</g>");
  for (std::size_t at = leaders.find("<line"); at != std::string::npos;
       at = leaders.find("<line", at + 1)) {
    std::string element = leaders.substr(at, leaders.find("/>", at) - at);
    panel.leaders.push_back({{number(element, "x1"), number(element, "y1")},
                             {number(element, "x2"), number(element, "y2")}});
  }
  // The station's mark is the circle with the white ring.
  std::size_t mark = part.find("stroke=\"#ffffff\"");
  if (mark != std::string::npos) {
    std::size_t start = part.rfind("<circle", mark);
    std::string element = part.substr(start, mark - start);
    double x = number(element, "cx");
    double y = number(element, "cy");
    panel.other_text.push_back({"station", x - 1.5, y - 1.5, x + 1.5, y + 1.5});
  }
  for (const Label& ring :
       texts_in(between(part, "fill=\"#3f4f5f\">", "</g>"), 2.4)) {
    panel.other_text.push_back(ring);
  }
  // The tags of the insets' windows, and an inset's caption.
  for (const Label& tag : texts_in(
           between(part, "fill=\"#000000\" font-size=\"2.8\">", "</g>"), 2.8)) {
    panel.other_text.push_back(tag);
  }
  // 13 is the length of " times</text>", so the substring ends just past the caption's closing tag
  // and holds that one text.
  std::size_t caption = part.find(" times</text>");
  if (caption != std::string::npos) {
    std::size_t start = part.rfind("<text", caption);
    for (const Label& text :
         texts_in(part.substr(start, caption + 13 - start), 2.4)) {
      panel.other_text.push_back(text);
    }
  }
  return panel;
}

// Strict comparisons: boxes that only touch along an edge don't overlap.
bool boxes_overlap(const Label& a, const Label& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom &&
         b.top < a.bottom;
}

// Zero inside the box. Otherwise it is the distance to the nearest edge or corner, since at most
// one outer term of each max is positive.
double distance_to_box(Point point, const Label& box) {
  double dx = std::max({box.left - point.x, 0.0, point.x - box.right});
  double dy = std::max({box.top - point.y, 0.0, point.y - box.bottom});
  return std::hypot(dx, dy);
}

// A label belongs to a dot when it stands right beside it, or when a
// leader line runs from the dot's edge to the label's edge.
bool is_attached(const PanelSeen& panel, const Label& label) {
  // A label within 1 mm of any dot's edge counts as beside it.
  for (const Dot& dot : panel.dots) {
    // A dot under the station's mark is labelled clear of the mark.
    double reach = dot.radius;
    // other_text[0] is the station only when panel_in found a mark, because the mark is pushed
    // first.
    if (!panel.other_text.empty() && panel.other_text[0].text == "station") {
      const Label& mark = panel.other_text[0];
      double from_station = std::hypot(dot.centre.x - (mark.left + 1.5),
                                       dot.centre.y - (mark.top + 1.5));
      // A dot 1 mm from the station's centre gets reach 2.5, so its label may stand up to 3.5 mm
      // from the dot's centre, clear of the mark.
      if (from_station < 1.5) reach = 1.5 + from_station;
    }
    if (distance_to_box(dot.centre, label) <= reach + 1.0) return true;
  }
  // Otherwise a leader must end within 0.15 mm of the label and start within 0.25 mm of some dot's
  // edge.
  for (const Leader& leader : panel.leaders) {
    if (distance_to_box(leader.to, label) > 0.15) continue;
    for (const Dot& dot : panel.dots) {
      double from_centre = std::hypot(leader.from.x - dot.centre.x,
                                      leader.from.y - dot.centre.y);
      if (from_centre <= dot.radius + 0.25) return true;
    }
  }
  return false;
}

// The places of the location file as the chart puts them on the map.
std::vector<MapPlace> places_of(const char* file) {
  PrefixTable table;
  FileError error;
  EXPECT_EQ(load_prefix_table(file, &table, &error), LoadResult::kLoaded)
      << file;
  return map_places(chart_countries(table));
}

// The number the note gives of labels left out, or 0 without the note.
std::size_t labels_left_out(const std::string& svg) {
  std::size_t note = svg.find(" labels left out");
  if (note == std::string::npos) return 0;
  std::size_t start = svg.rfind('>', note) + 1;
  return std::strtoul(svg.c_str() + start, nullptr, 10);
}

TEST(ChartMap, LabelsEveryDotClearOfEverythingForRealStations) {
  const struct {
    const char* name;
    Position station;
  } stations[] = {
      {"New York", {40.7, 74.0}},  {"London", {51.5, 0.1}},
      {"Tokyo", {35.7, -139.7}},   {"Sydney", {-33.9, -151.2}},
      {"Honolulu", {21.3, 157.9}}, {"Suva", {-18.1, -178.4}},
  };

  // Always the checked-in test file, plus the file made during the build when the build defines
  // RORIRO_MADE_LOCATION_FILE.
  std::vector<const char*> files = {RORIRO_TESTDATA "/RORIRO.PRE"};
#ifdef RORIRO_MADE_LOCATION_FILE
  files.push_back(RORIRO_MADE_LOCATION_FILE);
#endif
  for (const char* file : files) {
    std::vector<MapPlace> places = places_of(file);
    ASSERT_GT(places.size(), 300u) << file;
    for (const auto& row : stations) {
      std::string where = std::string(row.name) + " with " + file;
      std::string svg = draw({row.station, "t", ""}, places);
      // The main map runs up to the first inset; each inset up to the next.
      std::vector<std::string> parts;
      std::size_t start = 0;
      // Each inset opens with its clip path, so part 0 is the main map with everything before it,
      // and each later part is one inset.
      for (std::size_t at = svg.find("<clipPath"); at != std::string::npos;
           at = svg.find("<clipPath", at + 1)) {
        parts.push_back(svg.substr(start, at - start));
        start = at;
      }
      parts.push_back(svg.substr(start));
      std::vector<std::string> labelled;
      for (std::size_t p = 0; p < parts.size(); ++p) {
        PanelSeen panel = panel_in(parts[p]);
        if (p == 0) {
          // Only the main map carries a dot for every place; an inset shows a subset.
          EXPECT_EQ(panel.dots.size(), places.size()) << where;
        }
        for (std::size_t i = 0; i < panel.labels.size(); ++i) {
          const Label& label = panel.labels[i];
          labelled.push_back(label.text);
          EXPECT_TRUE(is_attached(panel, label))
              << where << ": " << label.text << " at " << label.left;
          // Starting j after i checks each pair of labels once.
          for (std::size_t j = i + 1; j < panel.labels.size(); ++j) {
            EXPECT_FALSE(boxes_overlap(label, panel.labels[j]))
                << where << ": " << label.text << " on "
                << panel.labels[j].text;
          }
          for (const Dot& dot : panel.dots) {
            // Each dot is boxed by its radius so the same overlap test applies.
            Label box = {"", dot.centre.x - dot.radius,
                         dot.centre.y - dot.radius, dot.centre.x + dot.radius,
                         dot.centre.y + dot.radius};
            EXPECT_FALSE(boxes_overlap(label, box))
                << where << ": " << label.text << " on a dot at "
                << dot.centre.x << " " << dot.centre.y;
          }
          for (const Label& other : panel.other_text) {
            EXPECT_FALSE(boxes_overlap(label, other))
                << where << ": " << label.text << " on " << other.text;
          }
        }
        // Nor does a ring label or a tag sit on a dot.
        for (const Label& other : panel.other_text) {
          // The station mark is allowed over dots, as HOME's dot in the dot test sits under it.
          if (other.text == "station") continue;
          for (const Dot& dot : panel.dots) {
            Label box = {"", dot.centre.x - dot.radius,
                         dot.centre.y - dot.radius, dot.centre.x + dot.radius,
                         dot.centre.y + dot.radius};
            EXPECT_FALSE(boxes_overlap(other, box))
                << where << ": " << other.text << " on a dot at "
                << dot.centre.x << " " << dot.centre.y;
          }
        }
      }
      // Every place is labelled once, or counted in the note.
      std::vector<std::string> expected;
      for (const MapPlace& place : places) expected.push_back(place.label);
      std::sort(expected.begin(), expected.end());
      std::sort(labelled.begin(), labelled.end());
      // Labels are gathered over all panels. Inclusion as sorted multisets, plus a total equal to
      // the place count with no note, means each place is labelled exactly once, on the main map
      // or in one inset.
      EXPECT_TRUE(std::includes(expected.begin(), expected.end(),
                                labelled.begin(), labelled.end()))
          << where;
      EXPECT_EQ(labelled.size() + labels_left_out(svg), places.size()) << where;
      EXPECT_EQ(labels_left_out(svg), 0u) << where;
    }
  }
}

// The windows outlined on the main map pair in order with the insets' clip slots. A place inside a
// window must reappear at its offset from the window's corner times the zoom. With window left 50,
// slot left 10 and zoom 3, a place at x 52 is expected at 10 + 2 × 3 = 16.
TEST(ChartMap, PutsTheInsetsDotsWhereTheProjectionSays) {
  std::vector<MapPlace> places = places_of(RORIRO_TESTDATA "/RORIRO.PRE");
  const Position stations[] = {{40.7, 74.0}, {51.5, 0.1}};
  for (const Position& station : stations) {
    std::string svg = draw({station, "t", ""}, places);
    Disc disc = disc_of(svg);
    // The windows are outlined on the main map; the insets are clipped to
    // their slots, in the same order.
    std::string outlines = between(
        svg, "<g fill=\"none\" stroke=\"#000000\" stroke-width=\"0.3\">\n",
        "</g>");
    std::size_t slot_at = svg.find("<clipPath");
    ASSERT_NE(slot_at, std::string::npos) << station.latitude;
    std::size_t window_at = outlines.find("<rect");
    while (slot_at != std::string::npos && window_at != std::string::npos) {
      std::string window = outlines.substr(window_at);
      std::string slot = svg.substr(slot_at);
      double left = number(window, "x");
      double top = number(window, "y");
      double width = number(window, "width");
      double slot_left = number(slot, "x");
      double slot_top = number(slot, "y");
      // The width ratio serves as the zoom for both axes.
      double zoom = number(slot, "width") / width;
      std::string dots = between(slot, "<g fill=\"#e0007a\">", "</g>");
      int checked = 0;
      for (const MapPlace& place : places) {
        Point main = on_page(disc, station, place.position);
        // Places within 0.2 mm of a window's edge are skipped, since its corners, rounded to
        // tenths, could put them on either side.
        if (main.x < left + 0.2 || main.x > left + width - 0.2 ||
            main.y < top + 0.2 ||
            main.y > top + number(window, "height") - 0.2) {
          continue;
        }
        Point expected = {slot_left + (main.x - left) * zoom,
                          slot_top + (main.y - top) * zoom};
        bool found = false;
        for (std::size_t at = dots.find("<circle"); at != std::string::npos;
             at = dots.find("<circle", at + 1)) {
          // From here, number reads this circle's cx and cy, the first in the remaining text.
          std::string element = dots.substr(at);
          // The window's corners are rounded to tenths: that much again
          // times the zoom.
          if (std::hypot(number(element, "cx") - expected.x,
                         number(element, "cy") - expected.y) <=
              0.1 * zoom + 0.1) {
            found = true;
            break;
          }
        }
        EXPECT_TRUE(found) << place.label << " expected at " << expected.x
                           << " " << expected.y;
        ++checked;
      }
      // At least 6 places per window are compared, so a window checked against nothing fails.
      EXPECT_GT(checked, 5) << station.latitude;
      // Both searches advance together to keep window and slot paired.
      slot_at = svg.find("<clipPath", slot_at + 1);
      window_at = outlines.find("<rect", window_at + 1);
    }
  }
}

TEST(ChartMap, LabelsEveryPlaceEvenWhenTheyShareASpot) {
  // Six places on one spot: one label beside the dot, the rest further off
  // with leader lines, and the dots made smaller.
  std::vector<MapPlace> places;
  for (const char* label : {"AA", "BB", "CC", "DD", "EE", "FF"}) {
    places.push_back({label, {10, 10}});
  }
  places.push_back({"GG", {-40, -100}});
  // Seven places: GG's lone dot keeps r 0.7. The six shared-spot dots shrink to r 0.4 and are
  // drawn twice, on the main map and in the inset, giving 12. Five leaders serve the stacked
  // labels other than the one beside the dot, and no other "<line " element appears on this page.
  std::string svg = draw({{0, 0}, "t", ""}, places);
  for (const char* shown :
       {">AA<", ">BB<", ">CC<", ">DD<", ">EE<", ">FF<", ">GG<"}) {
    EXPECT_EQ(count_of(svg, shown), 1u) << shown;
  }
  // Drawn on the main map and again in the inset their crowding earns.
  EXPECT_EQ(count_of(svg, "r=\"0.7\"/>"), 1u);
  EXPECT_EQ(count_of(svg, "r=\"0.4\"/>"), 12u);
  EXPECT_EQ(count_of(svg, "<line "), 5u);
  EXPECT_EQ(count_of(svg, "left out"), 0u);
}

TEST(ChartMap, EscapesTextAndKeepsItAscii) {
  std::string svg = draw({{0, 0}, "R&D <test> \xc3\xa9", "list\xff<1>"},
                         {{"A<B", {10, 10}}, {"", {20, 20}}});
  // "?\?" keeps the two question marks from starting a trigraph in the C++ source.
  EXPECT_EQ(count_of(svg, ">R&amp;D &lt;test&gt; ?\?</text>"), 1u);
  EXPECT_EQ(count_of(svg, "made from list?&lt;1&gt;</text>"), 1u);
  EXPECT_EQ(count_of(svg, ">A&lt;B</text>"), 1u);
  // The place with an empty label still gets its dot, making two.
  EXPECT_EQ(count_of(svg, "r=\"0.7\"/>"), 2u);
  // Matching open and close counts show escaping left no stray text tags.
  EXPECT_EQ(count_of(svg, "<text"), count_of(svg, "</text>"));
}

// An infinite latitude or longitude drops the place entirely, with no dot and no label, and no NaN
// reaches the output; only C is drawn.
TEST(ChartMap, LeavesOutPlacesWithoutAPosition) {
  const double kHuge = std::numeric_limits<double>::infinity();
  std::string svg =
      draw({{0, 0}, "t", ""},
           {{"A", {kHuge, 0}}, {"B", {10, -kHuge}}, {"C", {10, 10}}});
  EXPECT_EQ(count_of(svg, "r=\"0.7\"/>"), 1u);
  EXPECT_EQ(count_of(svg, ">A<"), 0u);
  EXPECT_EQ(count_of(svg, ">B<"), 0u);
  EXPECT_EQ(count_of(svg, ">C<"), 1u);
  EXPECT_EQ(count_of(svg, "nan"), 0u);
}

// Headings every 30 degrees are three-digit, zero-padded labels such as ">030</text>". Ring labels
// give miles rounded from km: 5000 / 1.609344 = 3106.86 becomes 3107, and 15000 gives 9320.57,
// which becomes 9321.
TEST(ChartMap, LabelsTheHeadingsAndTheRangeRingsInKmAndMiles) {
  std::string svg = draw({{49, 123}, "t", ""}, {});
  for (int heading = 0; heading < 360; heading += 30) {
    char label[32];
    std::snprintf(label, sizeof label, ">%03d</text>", heading);
    EXPECT_EQ(count_of(svg, label), 1u) << label;
  }
  EXPECT_EQ(count_of(svg, ">5000 km 3107 mi</text>"), 1u);
  EXPECT_EQ(count_of(svg, ">10000 km 6214 mi</text>"), 1u);
  EXPECT_EQ(count_of(svg, ">15000 km 9321 mi</text>"), 1u);
  // 20000 km is 15 km inside the rim: no ring there.
  EXPECT_EQ(count_of(svg, ">20000 km"), 0u);
  // 36 ticks, one move and one line each.
  std::size_t ticks = svg.find("stroke-width=\"0.3\" d=\"");
  ASSERT_NE(ticks, std::string::npos);
  EXPECT_EQ(count_of(attribute(svg, "d", ticks), "M"), 36u);
}

TEST(ChartMap, TitleGivesTheDateAndTheListTheLocationFileWasMadeFrom) {
  const struct {
    const char* made_from;
    const char* line;
  } rows[] = {
      {"", ">Chart of 2027-10-30</text>"},
      {"cty.dat version 20230502",
       ">Chart of 2027-10-30. Location file made from cty.dat version "
       "20230502</text>"},
  };
  // An empty made_from leaves the date line ending at the date; otherwise ". Location file made
  // from " and the text follow it.
  for (const auto& row : rows) {
    std::string svg =
        draw({{49, 123}, "Beam headings from here", row.made_from}, {});
    EXPECT_EQ(count_of(svg, ">Beam headings from here</text>"), 1u);
    EXPECT_EQ(count_of(svg, row.line), 1u) << row.line;
  }
}

TEST(ChartMap, IsAPageThatA4AndLetterBothPrintWhole) {
  std::vector<MapPlace> places = places_of(RORIRO_TESTDATA "/RORIRO.PRE");
  std::string svg = draw({{41.714, 72.727}, "t", ""}, places);
  EXPECT_EQ(count_of(svg,
                     "width=\"204mm\" height=\"270mm\" "
                     "viewBox=\"0 0 204 270\""),
            1u);
  // Every text's anchor point and every dot of the main map on the page.
  for (const char* name : {" x=\"", " y=\"", " cx=\"", " cy=\""}) {
    // name[1] is 'x' for " x=" and name[2] is 'x' for " cx=", so x-like values are held to the 204
    // mm width and y-like ones to the 270 mm height.
    double limit = name[1] == 'x' || name[2] == 'x' ? 204 : 270;
    for (std::size_t at = svg.find(name); at != std::string::npos;
         at = svg.find(name, at + 1)) {
      double value = std::atof(svg.c_str() + at + std::strlen(name));
      // Only values before the first <clipPath> are checked, that is the main map and what comes
      // before it; inset contents are left out.
      if (svg.rfind("<clipPath", at) != std::string::npos) break;
      EXPECT_GE(value, 0) << svg.substr(at, 20);
      EXPECT_LE(value, limit) << svg.substr(at, 20);
    }
  }
}

TEST(ChartMap, WritesNumbersInOneFormOnly) {
  // Coordinates just off zero round to zero and could print as "-0", and a place near the pole and
  // the date line makes the projection work near its extremes.
  std::string svg = draw({{-0.001, 0.001}, "t", ""},
                         {{"X", {-0.01, 0.01}}, {"Y", {89.99, -179.99}}});
  // Tenths at most, never an exponent, never "-0".
  for (std::size_t at = 0; at < svg.size(); ++at) {
    // A '.' followed by a digit must not be followed by a second digit, so numbers carry one
    // decimal at most.
    if (svg[at] == '.' && at + 2 < svg.size() &&
        std::isdigit(static_cast<unsigned char>(svg[at + 1]))) {
      EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(svg[at + 2])))
          << svg.substr(at - 5, 10);
    }
  }
  // "-0" followed by a space, a quote or the path letter L would be a negative zero in a list, an
  // attribute or path data.
  EXPECT_EQ(count_of(svg, "-0 "), 0u);
  EXPECT_EQ(count_of(svg, "-0\""), 0u);
  EXPECT_EQ(count_of(svg, "-0L"), 0u);
  EXPECT_EQ(count_of(svg, "e+"), 0u);
  EXPECT_EQ(count_of(svg, "e-0"), 0u);
  EXPECT_EQ(count_of(svg, "nan"), 0u);
  EXPECT_EQ(count_of(svg, "inf"), 0u);
}

TEST(ChartMap, StaysSmallForTheRealLocationFile) {
  std::vector<MapPlace> places = places_of(RORIRO_TESTDATA "/RORIRO.PRE");
  // The full test file must draw under 300000 bytes, and drawing twice must give byte-identical
  // output.
  std::string svg = draw({{21.3, 157.9}, "Hawaii", ""}, places);
  EXPECT_LT(svg.size(), 300000u);
  EXPECT_EQ(svg, draw({{21.3, 157.9}, "Hawaii", ""}, places));
}

}  // namespace

}  // namespace roriro
