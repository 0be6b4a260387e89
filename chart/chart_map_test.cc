#include "chart/chart_map.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "chart/azimuthal_projection.h"
#include "country_data/prefix_table.h"
#include "heading/decimal_number.h"

namespace {

struct Point {
  double x = 0;
  double y = 0;
};

// The value of the first attribute of that name after position from.
std::string attribute(const std::string& svg, const std::string& name,
                      std::size_t from = 0) {
  std::size_t start = svg.find(" " + name + "=\"", from);
  if (start == std::string::npos) return "";
  start += name.size() + 3;
  return svg.substr(start, svg.find('"', start) - start);
}

std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t count = 0;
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

Disc disc_of(const std::string& svg) {
  std::size_t circle = svg.find("<circle");
  return {{std::atof(attribute(svg, "cx", circle).c_str()),
           std::atof(attribute(svg, "cy", circle).c_str())},
          std::atof(attribute(svg, "r", circle).c_str())};
}

Point on_page(const Disc& disc, const GeoPoint& station, const GeoPoint& point) {
  MapPoint on_map = project_azimuthal(station, point);
  return {disc.centre.x + disc.radius * on_map.x,
          disc.centre.y + disc.radius * on_map.y};
}

// The land path's outlines: "M x y L x y x y ... Z" again and again.
std::vector<std::vector<Point>> land_outlines_of(const std::string& svg) {
  std::string data = attribute(svg, "d", svg.find("fill-rule=\"evenodd\""));
  std::vector<std::vector<Point>> outlines;
  const char* next = data.c_str();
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
    if (end == next) break;
    outlines.back().push_back(point);
    next = end;
  }
  return outlines;
}

bool is_filled(const std::vector<std::vector<Point>>& outlines, Point point) {
  bool inside = false;
  for (const std::vector<Point>& outline : outlines) {
    for (std::size_t i = 0; i < outline.size(); ++i) {
      Point a = outline[i];
      Point b = outline[(i + 1) % outline.size()];
      if ((a.y > point.y) != (b.y > point.y) &&
          point.x < a.x + (point.y - a.y) * (b.x - a.x) / (b.y - a.y)) {
        inside = !inside;
      }
    }
  }
  return inside;
}

const GeoPoint kHawaii{21.3, 157.9};
const GeoPoint kNearDateLine{52.0, 179.5};
const GeoPoint kWellington{-41.3, -174.8};
const GeoPoint kW1aw{41.714, 72.727};
const GeoPoint kNorthPole{90, 0};
const GeoPoint kNullIsland{0, 0};
const GeoPoint kSouthPole{-90, 0};
// On a lake: the Caspian Sea's coast is a ring of its own inside Eurasia's.
const GeoPoint kCaspianSea{42, -50.5};
// Its antipode is a point of the coast of South Africa.
const GeoPoint kOppositeCapeAgulhas{34.80, 159.93};

TEST(ChartMap, LandHasNoChordsAndStaysInsideTheRim) {
  const GeoPoint stations[] = {kHawaii,    kNearDateLine, kWellington,
                               kW1aw,      kNorthPole,    kNullIsland,
                               kOppositeCapeAgulhas, kSouthPole,
                               kCaspianSea};
  for (const GeoPoint& station : stations) {
    std::string svg = draw_chart_map({station.latitude, station.longitude_west, ""}, {});
    Disc disc = disc_of(svg);
    ASSERT_EQ(disc.radius, 86);
    std::vector<std::vector<Point>> outlines = land_outlines_of(svg);
    ASSERT_GT(outlines.size(), 50u) << station.latitude;
    // 0.01 map radii and a rounding of 0.05 mm at either end; the rim
    // itself is drawn in half-degree steps of 0.75 mm.
    const double kLongestStep = 0.01 * disc.radius + 0.15;
    for (const std::vector<Point>& outline : outlines) {
      for (std::size_t i = 0; i < outline.size(); ++i) {
        Point a = outline[i];
        Point b = outline[(i + 1) % outline.size()];
        ASSERT_LE(std::hypot(b.x - a.x, b.y - a.y), kLongestStep)
            << station.latitude << " " << station.longitude_west << " at "
            << a.x << " " << a.y;
        ASSERT_LE(std::hypot(a.x - disc.centre.x, a.y - disc.centre.y),
                  disc.radius + 0.05)
            << station.latitude << " " << station.longitude_west;
      }
    }
  }
}

TEST(ChartMap, FillsLandAndLeavesSeaForStationsWhoseAntipodeIsHard) {
  const struct {
    const char* name;
    GeoPoint station, point;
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
      {"Near the date line: Siberia across it", kNearDateLine, {65, -170}, true},
      {"Near the date line: Alaska", kNearDateLine, {64, 155}, true},
      {"Near the date line: Bering Sea", kNearDateLine, {57, 178}, false},
      {"Near the date line: South Atlantic by the antipode", kNearDateLine, {-50, -2}, false},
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
      {"South Pole: Antarctica round the station", kSouthPole, {-80, -100}, true},
      {"South Pole: Southern Ocean", kSouthPole, {-60, 0}, false},
      {"South Pole: Arctic Ocean by the antipode", kSouthPole, {88, 90}, false},
      {"South Pole: Greenland", kSouthPole, {75, 40}, true},
      {"Caspian Sea: the station's own water", kCaspianSea, {41.5, -51}, false},
      {"Caspian Sea: Kazakhstan", kCaspianSea, {48, -65}, true},
      {"Caspian Sea: Pacific by the antipode", kCaspianSea, {-41, 129}, false},
      {"Caspian Sea: Black Sea", kCaspianSea, {43, -34}, false},
      {"Cape Agulhas: South Africa", kOppositeCapeAgulhas, {-30, -25}, true},
      {"Cape Agulhas: sea south of it", kOppositeCapeAgulhas, {-40, -20}, false},
      {"Cape Agulhas: Atlantic", kOppositeCapeAgulhas, {-30, -10}, false},
      {"Cape Agulhas: Namibia", kOppositeCapeAgulhas, {-22, -17}, true},
  };
  for (const auto& row : rows) {
    std::string svg = draw_chart_map(
        {row.station.latitude, row.station.longitude_west, ""}, {});
    Disc disc = disc_of(svg);
    EXPECT_EQ(is_filled(land_outlines_of(svg),
                        on_page(disc, row.station, row.point)),
              row.land)
        << row.name;
  }
}

TEST(ChartMap, PutsEachDotWhereItsHeadingAndDistanceSay) {
  const std::vector<MapPlace> places = {
      {"E", 0, -90}, {"N", 45, 0}, {"ANTI", 0, 180}, {"HOME", 0, 0}};
  std::string svg = draw_chart_map({0, 0, "t"}, places);
  const char* expected[] = {
      "<circle cx=\"148\" cy=\"122\" r=\"0.7\"/>",    // 90 degrees east
      "<circle cx=\"105\" cy=\"100.5\" r=\"0.7\"/>",  // a quarter up
      "<circle cx=\"105\" cy=\"36\" r=\"0.7\"/>",     // on the rim
      "<circle cx=\"105\" cy=\"122\" r=\"0.7\"/>",    // under the station
  };
  for (const char* dot : expected) {
    EXPECT_EQ(count_of(svg, dot), 1u) << dot;
  }
}

TEST(ChartMap, DrawsEveryDotButSkipsLabelsThatWouldPile) {
  // Six places on one spot: a label right, left, above and below, then no
  // room; the dots all stay.
  std::vector<MapPlace> places;
  for (const char* label : {"AA", "BB", "CC", "DD", "EE", "FF"}) {
    places.push_back({label, 10, 10});
  }
  places.push_back({"GG", -40, -100});
  std::string svg = draw_chart_map({0, 0, "t"}, places);
  EXPECT_EQ(count_of(svg, "r=\"0.7\"/>"), 7u);
  for (const char* shown : {">AA<", ">BB<", ">CC<", ">DD<", ">GG<"}) {
    EXPECT_EQ(count_of(svg, shown), 1u) << shown;
  }
  EXPECT_EQ(count_of(svg, ">EE<"), 0u);
  EXPECT_EQ(count_of(svg, ">FF<"), 0u);
}

TEST(ChartMap, EscapesTextAndKeepsItAscii) {
  std::string svg = draw_chart_map({0, 0, "R&D <test> \xc3\xa9"},
                                   {{"A<B", 10, 10}, {"", 20, 20}});
  EXPECT_EQ(count_of(svg, ">R&amp;D &lt;test&gt; ?\?</text>"), 1u);
  EXPECT_EQ(count_of(svg, ">A&lt;B</text>"), 1u);
  EXPECT_EQ(count_of(svg, "r=\"0.7\"/>"), 2u);
  EXPECT_EQ(count_of(svg, "<text"), count_of(svg, "</text>"));
}

TEST(ChartMap, LeavesOutPlacesWithoutAPosition) {
  const double kHuge = std::numeric_limits<double>::infinity();
  std::string svg = draw_chart_map(
      {0, 0, "t"}, {{"A", kHuge, 0}, {"B", 10, -kHuge}, {"C", 10, 10}});
  EXPECT_EQ(count_of(svg, "r=\"0.7\"/>"), 1u);
  EXPECT_EQ(count_of(svg, ">A<"), 0u);
  EXPECT_EQ(count_of(svg, ">B<"), 0u);
  EXPECT_EQ(count_of(svg, ">C<"), 1u);
  EXPECT_EQ(count_of(svg, "nan"), 0u);
}

TEST(ChartMap, LabelsTheHeadingsAndTheRangeRings) {
  std::string svg = draw_chart_map({49, 123, "t"}, {});
  for (int heading = 0; heading < 360; heading += 30) {
    char label[32];
    std::snprintf(label, sizeof label, ">%03d</text>", heading);
    EXPECT_EQ(count_of(svg, label), 1u) << label;
  }
  EXPECT_EQ(count_of(svg, ">5000 km</text>"), 1u);
  EXPECT_EQ(count_of(svg, ">10000 km</text>"), 1u);
  EXPECT_EQ(count_of(svg, ">15000 km</text>"), 1u);
  // 20000 km is 15 km inside the rim: no ring there.
  EXPECT_EQ(count_of(svg, ">20000 km</text>"), 0u);
  // 36 ticks, one move and one line each.
  std::size_t ticks = svg.find("stroke-width=\"0.3\" d=\"");
  ASSERT_NE(ticks, std::string::npos);
  EXPECT_EQ(count_of(attribute(svg, "d", ticks), "M"), 36u);
}

TEST(ChartMap, WritesNumbersInOneFormOnly) {
  std::string svg = draw_chart_map({-0.001, 0.001, "t"},
                                   {{"X", -0.01, 0.01}, {"Y", 89.99, -179.99}});
  // Tenths at most, never an exponent, never "-0".
  for (std::size_t at = 0; at < svg.size(); ++at) {
    if (svg[at] == '.' && at + 2 < svg.size() &&
        std::isdigit(static_cast<unsigned char>(svg[at + 1]))) {
      EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(svg[at + 2])))
          << svg.substr(at - 5, 10);
    }
  }
  EXPECT_EQ(count_of(svg, "-0 "), 0u);
  EXPECT_EQ(count_of(svg, "-0\""), 0u);
  EXPECT_EQ(count_of(svg, "-0L"), 0u);
  EXPECT_EQ(count_of(svg, "e+"), 0u);
  EXPECT_EQ(count_of(svg, "e-0"), 0u);
  EXPECT_EQ(count_of(svg, "nan"), 0u);
  EXPECT_EQ(count_of(svg, "inf"), 0u);
}

TEST(ChartMap, StaysSmallForTheRealLocationFile) {
  PrefixTable table;
  FileError error;
  ASSERT_EQ(load_prefix_table(RORIRO_TESTDATA "/RORIRO.PRE", &table, &error),
            LoadResult::kLoaded);
  std::vector<MapPlace> places;
  for (std::size_t entry = 0; entry < entry_count(table); ++entry) {
    std::string_view text = entry_text(table, entry);
    if (text.size() <= kEntryLongitudeOffset) continue;
    places.push_back({std::string(text.substr(kEntryPrefixOffset, 4)),
                      read_coordinate_text(text.substr(kEntryLatitudeOffset, 8)),
                      read_coordinate_text(text.substr(kEntryLongitudeOffset))});
  }
  ASSERT_GT(places.size(), 700u);
  std::string svg = draw_chart_map({21.3, 157.9, "Hawaii"}, places);
  EXPECT_LT(svg.size(), 300000u);
  EXPECT_EQ(count_of(svg, "r=\"0.7\"/>"), places.size());
  EXPECT_EQ(svg, draw_chart_map({21.3, 157.9, "Hawaii"}, places));
}

}  // namespace
