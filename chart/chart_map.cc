#include "chart/chart_map.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "chart/azimuthal_projection.h"
#include "chart/chart_words.h"
#include "chart/land_data.h"
#include "chart/land_outline.h"
#include "chart/message_format.h"
#include "heading/great_circle.h"

namespace {

// The page is A4 portrait in millimetres, the map a disc below the title.
constexpr double kPageWidth = 210;
constexpr double kPageHeight = 297;
constexpr double kCentreX = 105;
constexpr double kCentreY = 122;
constexpr double kRadius = 86;
constexpr double kTitleSize = 5;
constexpr double kHeadingLabelSize = 3.5;
constexpr double kRingLabelSize = 2.5;
constexpr double kPlaceLabelSize = 2.2;
constexpr double kNoteSize = 3;
constexpr double kDotRadius = 0.7;
constexpr double kStationMarkRadius = 1.5;
constexpr double kRingStepKm = 5000;
// Colours for nothing else, so that a picture of the map shows where the
// dots and the station mark came out.
constexpr char kDotColour[] = "#e0007a";
constexpr char kStationColour[] = "#0030ff";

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

double page_x(const MapPoint& point) { return kCentreX + kRadius * point.x; }
double page_y(const MapPoint& point) { return kCentreY + kRadius * point.y; }

std::string text_element(double x, double y, double size, const char* anchor,
                         std::string_view text) {
  return "<text x=\"" + tenths(x) + "\" y=\"" + tenths(y) + "\" font-size=\"" +
         tenths(size) + "\" text-anchor=\"" + anchor + "\">" + xml_text(text) +
         "</text>\n";
}

std::string circle_element(double radius, const char* attributes) {
  return "<circle cx=\"" + tenths(kCentreX) + "\" cy=\"" + tenths(kCentreY) +
         "\" r=\"" + tenths(radius) + "\" " + attributes + "/>\n";
}

std::string land_path(const GeoPoint& station) {
  std::string path =
      "<path fill=\"#eee3b9\" stroke=\"#8c7b4d\" stroke-width=\"0.2\" "
      "stroke-linejoin=\"round\" fill-rule=\"evenodd\" d=\"";
  for (const MapOutline& outline : land_outlines(station, built_in_land())) {
    std::string last;
    int written = 0;
    for (const MapPoint& on_map : outline) {
      std::string point = point_text(page_x(on_map), page_y(on_map));
      if (point == last) continue;
      path += written == 0 ? "M" : (written == 1 ? "L" : " ");
      path += point;
      last = point;
      ++written;
    }
    path += "Z";
  }
  return path + "\"/>\n";
}

// Ticks every 10 degrees round the rim, labelled every 30.
std::string heading_scale() {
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
    if (heading % 30 != 0) continue;
    char digits[4] = {static_cast<char>('0' + heading / 100),
                      static_cast<char>('0' + heading / 10 % 10),
                      static_cast<char>('0' + heading % 10), 0};
    // Text stands on its baseline: lower it by a third of its size so that
    // the label's middle lies on the tick's line.
    double out = kRadius + 3 + kHeadingLabelSize * 0.8;
    labels += text_element(kCentreX + out * across,
                           kCentreY - out * up + kHeadingLabelSize * 0.35,
                           kHeadingLabelSize, "middle", digits);
  }
  return ticks + "\"/>\n" + labels + "</g>\n";
}

struct Box {
  double left, top, right, bottom;
};

bool overlaps(const Box& a, const Box& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom &&
         b.top < a.bottom;
}

// Sans-serif capitals and digits run about 0.62 of the size wide; the box
// reaches from the baseline up to the capitals' height.
Box text_box(double left, double baseline, double size, std::size_t length) {
  return {left, baseline - 0.8 * size, left + 0.62 * size * length, baseline};
}

// Range rings every kRingStepKm that fall clearly inside the rim. Their
// labels' boxes go into *taken, for the place labels to keep clear of.
std::string range_rings(std::vector<Box>* taken) {
  std::string rings;
  std::string labels = "<g font-family=\"sans-serif\" fill=\"#3f4f5f\">\n";
  double half_way_round = std::numbers::pi * kEarthRadiusKm;
  for (int km = kRingStepKm; km < half_way_round - 1000; km += kRingStepKm) {
    double radius = kRadius * km / half_way_round;
    rings += circle_element(radius,
                            "fill=\"none\" stroke=\"#5f7080\" "
                            "stroke-width=\"0.2\" stroke-dasharray=\"1 1\"");
    char digits[16];
    char* end = std::to_chars(digits, digits + sizeof digits, km).ptr;
    std::string label = format_message(
        kMapRangeRingLabel, {std::string_view(digits, end - digits)});
    double baseline = kCentreY - radius - 0.8;
    labels +=
        text_element(kCentreX + 1, baseline, kRingLabelSize, "start", label);
    taken->push_back(
        text_box(kCentreX + 1, baseline, kRingLabelSize, label.size()));
  }
  return rings + labels + "</g>\n";
}

// Labels in the order given: each goes right, left, above or below its
// dot, whichever first clears every box taken (placed) before it, or is
// left out.
std::string place_labels(const std::vector<MapPoint>& dots,
                         const std::vector<MapPlace>& places,
                         std::vector<Box> placed) {
  std::string labels = "<g font-family=\"sans-serif\" font-size=\"" +
                       tenths(kPlaceLabelSize) + "\" fill=\"#202020\">\n";
  for (std::size_t i = 0; i < places.size(); ++i) {
    std::string text = xml_text(places[i].label);
    if (text.empty()) continue;
    Box shape = text_box(0, 0, kPlaceLabelSize, places[i].label.size());
    double width = shape.right;
    double height = -shape.top;
    double x = page_x(dots[i]);
    double y = page_y(dots[i]);
    const double lefts[] = {x + 1, x - 1 - width, x - width / 2, x - width / 2};
    const double baselines[] = {y + height / 2, y + height / 2, y - 1.1,
                                y + 1.1 + height};
    for (int choice = 0; choice < 4; ++choice) {
      Box box = text_box(lefts[choice], baselines[choice], kPlaceLabelSize,
                         places[i].label.size());
      bool clear = true;
      for (const Box& other : placed) {
        if (overlaps(box, other)) {
          clear = false;
          break;
        }
      }
      if (!clear) continue;
      placed.push_back(box);
      labels += "<text x=\"" + tenths(box.left) + "\" y=\"" +
                tenths(box.bottom) + "\">" + text + "</text>\n";
      break;
    }
  }
  return labels + "</g>\n";
}

}  // namespace

std::string draw_chart_map(const MapStation& station,
                           const std::vector<MapPlace>& places) {
  GeoPoint centre{station.latitude, station.longitude_west};
  std::vector<MapPoint> dots;
  dots.reserve(places.size());
  // A location file's number too large for a double reads as infinity:
  // such a place has no point on the earth, so it gets no dot.
  std::vector<MapPlace> shown;
  for (const MapPlace& place : places) {
    if (!std::isfinite(place.latitude) ||
        !std::isfinite(place.longitude_west)) {
      continue;
    }
    shown.push_back(place);
    dots.push_back(
        project_azimuthal(centre, {place.latitude, place.longitude_west}));
  }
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
      text_element(kCentreX, 16, kTitleSize, "middle", station.title) +
      text_element(kCentreX, 228, kNoteSize, "middle", kMapProjectionNote) +
      text_element(kCentreX, 233, kNoteSize, "middle", kMapLandNote) + "</g>\n";
  svg += circle_element(kRadius, "fill=\"#b9d7ef\"");
  svg += land_path(centre);
  // The station's mark, the rings' labels and every dot come first, for the
  // places' labels to keep clear of.
  std::vector<Box> taken = {
      {kCentreX - kStationMarkRadius, kCentreY - kStationMarkRadius,
       kCentreX + kStationMarkRadius, kCentreY + kStationMarkRadius}};
  svg += range_rings(&taken);
  for (const MapPoint& dot : dots) {
    taken.push_back({page_x(dot) - kDotRadius, page_y(dot) - kDotRadius,
                     page_x(dot) + kDotRadius, page_y(dot) + kDotRadius});
  }
  svg += circle_element(
      kRadius, "fill=\"none\" stroke=\"#000000\" stroke-width=\"0.4\"");
  svg += heading_scale();
  svg += place_labels(dots, shown, taken);
  // Dots after the labels, so that no label hides one.
  svg += "<g fill=\"" + std::string(kDotColour) + "\">\n";
  for (const MapPoint& dot : dots) {
    svg += "<circle cx=\"" + tenths(page_x(dot)) + "\" cy=\"" +
           tenths(page_y(dot)) + "\" r=\"" + tenths(kDotRadius) + "\"/>\n";
  }
  svg += "</g>\n";
  svg += circle_element(kStationMarkRadius,
                        ("fill=\"" + std::string(kStationColour) +
                         "\" stroke=\"#ffffff\" stroke-width=\"0.4\"")
                            .c_str());
  return svg + "</svg>\n";
}
