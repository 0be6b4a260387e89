#include "chart/land_outline.h"

#include <cmath>
#include <cstddef>
#include <numbers>

#include "heading/great_circle.h"

namespace roriro {

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180;
// Edges longer than this are split even when their ends lie close on the
// map, so that a long edge cannot bow out unseen between them.
constexpr double kLongestEdgeRadians = 2 * kRadiansPerDegree;
// Steps along the rim, in degrees of heading: 0.5 degrees is 0.0087 map
// radii, inside kLongestOutlineStep.
constexpr double kRimStepDegrees = 0.5;

struct Vector {
  double x = 0;
  double y = 0;
  double z = 0;
};

Vector operator+(Vector a, Vector b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vector operator-(Vector a, Vector b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vector operator*(Vector a, double k) { return {a.x * k, a.y * k, a.z * k}; }
double dot(Vector a, Vector b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector cross(Vector a, Vector b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double length(Vector a) { return std::sqrt(dot(a, a)); }
Vector unit(Vector a) { return a * (1 / length(a)); }

Vector to_vector(const Position& point) {
  double latitude = point.latitude * kRadiansPerDegree;
  double east = -point.longitude_west * kRadiansPerDegree;
  return {std::cos(latitude) * std::cos(east),
          std::cos(latitude) * std::sin(east), std::sin(latitude)};
}

Position to_geo(Vector v) {
  return {std::atan2(v.z, std::hypot(v.x, v.y)) / kRadiansPerDegree,
          -std::atan2(v.y, v.x) / kRadiansPerDegree};
}

// What the cutting needs to know about the station: the antipode, and the
// cosine of the margin, which a point's dot product with the antipode
// reaches when it lies on the cut.
struct Cut {
  Position station;
  Vector antipode;
  double margin_cosine = 0;
};

bool is_kept(const Cut& cut, Vector v) {
  return dot(v, cut.antipode) < cut.margin_cosine;
}

MapPoint project(const Cut& cut, Vector v) {
  return project_azimuthal(cut.station, to_geo(v));
}

double heading_of(const Cut& cut, Vector v) {
  return great_circle(cut.station, to_geo(v)).heading;
}

// The ring as vectors, with each edge's point nearest the antipode added
// where that point falls inside the cut: an edge can pass the antipode with
// both ends well away from it, and after this every edge moves steadily
// towards or away from the antipode.
std::vector<Vector> ring_vectors(const Cut& cut, const GeoRing& ring) {
  std::vector<Vector> vectors;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    Vector a = to_vector(ring[i]);
    Vector b = to_vector(ring[(i + 1) % ring.size()]);
    vectors.push_back(a);
    Vector normal = cross(a, b);
    if (length(normal) < 1e-12) continue;
    normal = unit(normal);
    Vector nearest = cut.antipode - normal * dot(cut.antipode, normal);
    // The antipode is a pole of the edge's great circle: all its points are
    // equally far, a quarter turn, from it.
    if (length(nearest) < 1e-12) continue;
    nearest = unit(nearest);
    if (dot(cross(a, nearest), normal) > 0 &&
        dot(cross(nearest, b), normal) > 0 && !is_kept(cut, nearest)) {
      vectors.push_back(nearest);
    }
  }
  return vectors;
}

// Where the edge from a kept point to a cut one crosses the cut's circle.
Vector crossing(const Cut& cut, Vector kept, Vector lost) {
  double low = 0;
  double high = 1;
  for (int step = 0; step < 60; ++step) {
    double middle = (low + high) / 2;
    if (is_kept(cut, unit(kept + (lost - kept) * middle))) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return unit(kept + (lost - kept) * low);
}

// Appends the edge from a to b, without a, split along its great circle
// until every step is short on the map.
void add_edge(const Cut& cut, Vector a, MapPoint a_on_map, Vector b,
              MapPoint b_on_map, int depth, MapOutline* outline) {
  double step = std::hypot(b_on_map.x - a_on_map.x, b_on_map.y - a_on_map.y);
  double angle = std::acos(std::fmin(1.0, dot(a, b)));
  if (depth < 24 &&
      (step > kLongestOutlineStep || angle > kLongestEdgeRadians)) {
    Vector middle = unit(a + b);
    MapPoint middle_on_map = project(cut, middle);
    add_edge(cut, a, a_on_map, middle, middle_on_map, depth + 1, outline);
    add_edge(cut, middle, middle_on_map, b, b_on_map, depth + 1, outline);
    return;
  }
  outline->push_back(b_on_map);
}

// A stretch of a ring between entering the map and leaving it, with the
// headings at which it crosses the cut.
struct Stretch {
  std::vector<Vector> points;
  double entry_heading = 0;
  double exit_heading = 0;
};

std::vector<Stretch> cut_ring(const Cut& cut, const std::vector<Vector>& ring) {
  std::size_t start = 0;
  while (is_kept(cut, ring[start])) ++start;
  std::vector<Stretch> stretches;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    Vector a = ring[(start + i) % ring.size()];
    Vector b = ring[(start + i + 1) % ring.size()];
    if (!is_kept(cut, a) && is_kept(cut, b)) {
      Vector entry = crossing(cut, b, a);
      stretches.push_back(Stretch{{entry}, heading_of(cut, entry), 0});
    }
    if (is_kept(cut, b)) stretches.back().points.push_back(b);
    if (is_kept(cut, a) && !is_kept(cut, b)) {
      Vector exit = crossing(cut, a, b);
      stretches.back().points.push_back(exit);
      stretches.back().exit_heading = heading_of(cut, exit);
    }
  }
  return stretches;
}

MapPoint on_rim(double heading) {
  double angle = heading * kRadiansPerDegree;
  return {kLandRimRadius * std::sin(angle), -kLandRimRadius * std::cos(angle)};
}

void add_points(const Cut& cut, const std::vector<Vector>& points,
                MapOutline* outline) {
  MapPoint previous = project(cut, points[0]);
  outline->push_back(previous);
  for (std::size_t i = 1; i < points.size(); ++i) {
    MapPoint next = project(cut, points[i]);
    add_edge(cut, points[i - 1], previous, points[i], next, 0, outline);
    previous = next;
  }
}

// Joins the stretches into outlines. Land lies right of travel, and the
// map shows the earth as seen from outside, so land that a stretch leaves
// behind at the cut goes on clockwise along the rim to the next stretch in.
std::vector<MapOutline> join_along_rim(const Cut& cut,
                                       const std::vector<Stretch>& stretches) {
  std::vector<MapOutline> outlines;
  std::vector<bool> used(stretches.size(), false);
  for (std::size_t first = 0; first < stretches.size(); ++first) {
    if (used[first]) continue;
    MapOutline outline;
    std::size_t current = first;
    while (!used[current]) {
      used[current] = true;
      add_points(cut, stretches[current].points, &outline);
      double exit = stretches[current].exit_heading;
      std::size_t next = first;
      double shortest = 360;
      for (std::size_t j = 0; j < stretches.size(); ++j) {
        double turn = std::fmod(stretches[j].entry_heading - exit + 360, 360);
        if (turn < shortest) {
          shortest = turn;
          next = j;
        }
      }
      for (double turn = kRimStepDegrees; turn < shortest;
           turn += kRimStepDegrees) {
        outline.push_back(on_rim(exit + turn));
      }
      current = next;
    }
    outlines.push_back(outline);
  }
  return outlines;
}

// How many times the ring turns clockwise round the antipode, as seen from
// there: once when the antipode is on the ring's right and the station on
// its left, minus once the other way round, else 0.
int turns_round_antipode(const std::vector<Vector>& ring, Vector antipode) {
  Position from = to_geo(antipode);
  double sum = 0;
  double previous = 0;
  for (std::size_t i = 0; i <= ring.size(); ++i) {
    double heading = great_circle(from, to_geo(ring[i % ring.size()])).heading;
    if (i > 0) sum += std::remainder(heading - previous, 360.0);
    previous = heading;
  }
  return static_cast<int>(std::lround(sum / 360));
}

// Whether the ring's right side covers more than half the earth, as the
// side round a lake does. By Gauss and Bonnet, the side to the right of a
// ring of great-circle edges has area 2 pi plus the sum of its turns to the
// left: more than half (2 pi) when the ring turns left more than right.
bool encloses_more_than_half(const std::vector<Vector>& ring) {
  double turns_left = 0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    Vector before = ring[(i + ring.size() - 1) % ring.size()];
    Vector at = ring[i];
    Vector after = ring[(i + 1) % ring.size()];
    // The directions of travel into and out of the corner, along the
    // surface; a repeated point has neither.
    Vector coming = at * dot(before, at) - before;
    Vector going = after - at * dot(after, at);
    if (length(coming) < 1e-12 || length(going) < 1e-12) continue;
    turns_left += std::atan2(dot(at, cross(coming, going)), dot(coming, going));
  }
  return turns_left > 0;
}

// Whether a ring that keeps clear of the cut puts land at the antipode,
// counted as land added (1), taken away (-1) or neither (0): summed over
// all such rings it is 1 exactly when the antipode lies on land. Rings
// whose right side is the smaller one are coasts that hold land; the others
// run round lakes, which take away land from a coast round them. A ring
// that passes between station and antipode holds the one on its right; one
// that passes neither holds both or neither, which its size decides.
// Earth's land holds no antipodes of itself in one ring, so a coast with
// the smaller side never holds both.
int land_at_antipode(const std::vector<Vector>& ring, Vector antipode) {
  int turns = turns_round_antipode(ring, antipode);
  bool round_a_lake = encloses_more_than_half(ring);
  if (turns > 0) return round_a_lake ? 0 : 1;
  if (turns < 0) return round_a_lake ? -1 : 0;
  return 0;
}

}  // namespace

std::vector<MapOutline> land_outlines(const Position& station,
                                      const std::vector<GeoRing>& rings) {
  Cut cut;
  cut.station = station;
  cut.antipode = to_vector(station) * -1;
  cut.margin_cosine = std::cos(kAntipodeMarginDegrees * kRadiansPerDegree);
  std::vector<MapOutline> outlines;
  std::vector<Stretch> stretches;
  int land = 0;
  for (const GeoRing& ring : rings) {
    if (ring.size() < 3) continue;
    std::vector<Vector> vectors = ring_vectors(cut, ring);
    std::size_t kept = 0;
    for (Vector v : vectors) kept += is_kept(cut, v);
    if (kept == 0) continue;
    if (kept < vectors.size()) {
      for (Stretch& stretch : cut_ring(cut, vectors)) {
        stretches.push_back(std::move(stretch));
      }
      continue;
    }
    land += land_at_antipode(vectors, cut.antipode);
    vectors.push_back(vectors[0]);
    MapOutline outline;
    add_points(cut, vectors, &outline);
    outline.pop_back();  // the outline closes itself
    outlines.push_back(outline);
  }
  for (MapOutline& outline : join_along_rim(cut, stretches)) {
    outlines.push_back(std::move(outline));
  }
  // With no coast near the antipode, land there covers the whole cut.
  if (stretches.empty() && land > 0) {
    MapOutline rim;
    for (double heading = 0; heading < 360; heading += kRimStepDegrees) {
      rim.push_back(on_rim(heading));
    }
    outlines.push_back(rim);
  }
  return outlines;
}

}  // namespace roriro
