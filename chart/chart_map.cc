#include "chart/chart_map.h"

#include <charconv>

namespace {

std::string number(double value) {
  char digits[32];
  char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return std::string(digits, end);
}

std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c == '&') {
      out += "&amp;";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

// Stands in for the map until the drawing arrives: the title and a dot per
// place on a plain longitude-latitude grid.
std::string draw_chart_map(const MapStation& station,
                           const std::vector<MapPlace>& places) {
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" "
      "width=\"360\" height=\"200\" viewBox=\"-180 -100 360 200\">\n"
      "<title>" +
      escaped(station.title) + "</title>\n";
  for (const MapPlace& place : places) {
    svg += "<circle cx=\"" + number(-place.longitude_west) + "\" cy=\"" +
           number(-place.latitude) + "\" r=\"1\"><title>" +
           escaped(place.label) + "</title></circle>\n";
  }
  svg += "</svg>\n";
  return svg;
}
