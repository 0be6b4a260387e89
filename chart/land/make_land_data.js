// Turns world-atlas's land-110m.json (TopoJSON) into land-110m.txt: one
// ring per line, each point "latitude longitude" in whole hundredths of a
// degree, north and WEST positive as the location file has them. Rings keep
// the source's turn: land lies to the right of the direction of travel, so
// outer coasts run clockwise on a north-up map and lakes anticlockwise.
"use strict";
const fs = require("fs");

const [input, output, version] = process.argv.slice(2);
const topology = JSON.parse(fs.readFileSync(input, "utf8"));
const [scaleX, scaleY] = topology.transform.scale;
const [shiftX, shiftY] = topology.transform.translate;

// TopoJSON keeps each arc as quantized steps from the point before.
const arcs = topology.arcs.map((arc) => {
  let x = 0;
  let y = 0;
  return arc.map(([dx, dy]) => {
    x += dx;
    y += dy;
    return [x * scaleX + shiftX, y * scaleY + shiftY];
  });
});

function ring_points(arc_indexes) {
  const points = [];
  for (const index of arc_indexes) {
    let arc = index < 0 ? arcs[~index].slice().reverse() : arcs[index];
    // Each arc starts where the one before it ended.
    if (points.length > 0) arc = arc.slice(1);
    points.push(...arc);
  }
  return points;
}

const lines = [
  "# Land of the world at 1:110m from Natural Earth (public domain), via",
  `# world-atlas ${version} land-110m.json; made by make-land-data.sh.`,
  "# One ring per line: latitude, longitude pairs in hundredths of a degree,",
  "# north and west positive. Land lies right of the direction of travel.",
];
for (const geometry of topology.objects.land.geometries) {
  const polygons =
      geometry.type === "Polygon" ? [geometry.arcs] : geometry.arcs;
  for (const polygon of polygons) {
    for (const ring of polygon) {
      const numbers = [];
      let last = "";
      for (const [east, north] of ring_points(ring)) {
        const point = `${Math.round(north * 100)} ${-Math.round(east * 100)}`;
        if (point !== last) numbers.push(point);
        last = point;
      }
      // The ring is closed by its line's end, not by a repeated point.
      if (numbers.length > 1 && numbers[0] === numbers[numbers.length - 1]) {
        numbers.pop();
      }
      if (numbers.length >= 3) lines.push(numbers.join(" "));
    }
  }
}
fs.writeFileSync(output, lines.join("\n").replace(/ -0\b/g, " 0") + "\n");
