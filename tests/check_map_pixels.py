#!/usr/bin/env python3
"""Checks pictures of the map: the station's mark at the centre pixel and the
dots of a few countries at the pixels their heading and distance predict.

    check_map_pixels.py MAP.svg LATITUDE LONGITUDE_WEST ZOOM PICTURE.png...

The pictures are renderings of MAP.svg at ZOOM times 96 pixels per inch.
Works out where things should be on its own (haversine and the initial
bearing), not with the program's code. PNGs are read with zlib alone.
"""
import math
import re
import struct
import sys
import zlib

STATION_COLOUR = (0x00, 0x30, 0xFF)
DOT_COLOUR = (0xE0, 0x00, 0x7A)
# Countries with their reference points from the location file, north and
# west positive.
COUNTRIES = {
    "G England": (52.77, 1.47),
    "JA Japan": (36.40, -138.38),
    "VK Australia": (-23.70, -132.33),
    "PY Brazil": (-10.00, 53.00),
    "ZS South Africa": (-29.07, -22.63),
}


def read_png(name):
    data = open(name, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", name + ": not a PNG"
    at, idat = 8, b""
    while at < len(data):
        (size,) = struct.unpack(">I", data[at:at + 4])
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + size]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(
                ">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, name
        elif kind == b"IDAT":
            idat += body
        at += 12 + size
    raw = zlib.decompress(idat)
    step = 3 if colour == 2 else 4
    stride = width * step
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        if kind == 0:
            rows.append(line)
            previous = line
            continue
        if kind == 2:
            line = bytearray((a + b) & 255 for a, b in zip(line, previous))
            rows.append(line)
            previous = line
            continue
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up = previous[i]
            up_left = previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                guess = left + up - up_left
                near = min((abs(guess - left), 0, left),
                           (abs(guess - up), 1, up),
                           (abs(guess - up_left), 2, up_left))[2]
                line[i] = (line[i] + near) & 255
        rows.append(line)
        previous = line
    return width, height, step, rows


def pixel(picture, x, y):
    width, height, step, rows = picture
    x, y = int(math.floor(x)), int(math.floor(y))
    if not (0 <= x < width and 0 <= y < height):
        return None
    return tuple(rows[y][x * step:x * step + 3])


def same_colour(a, b):
    return a is not None and all(abs(p - q) <= 8 for p, q in zip(a, b))


def arc_and_heading(station, place):
    (lat1, west1), (lat2, west2) = station, place
    phi1, phi2 = math.radians(lat1), math.radians(lat2)
    east = math.radians(west1 - west2)
    arc = 2 * math.asin(math.sqrt(
        math.sin((phi2 - phi1) / 2) ** 2 +
        math.cos(phi1) * math.cos(phi2) * math.sin(east / 2) ** 2))
    heading = math.atan2(
        math.sin(east) * math.cos(phi2),
        math.cos(phi1) * math.sin(phi2) -
        math.sin(phi1) * math.cos(phi2) * math.cos(east))
    return arc, heading


def main():
    svg_name, latitude, west, zoom = sys.argv[1:5]
    station = (float(latitude), float(west))
    svg = open(svg_name).read()
    # The first circle is the sea: the map's disc, in millimetres.
    circle = re.search(r'<circle cx="([\d.]+)" cy="([\d.]+)" r="([\d.]+)"',
                       svg)
    centre_x, centre_y, radius = (float(v) for v in circle.groups())
    scale = float(zoom) * 96 / 25.4  # pixels per millimetre
    failures = 0
    for picture_name in sys.argv[5:]:
        picture = read_png(picture_name)
        expected = {"station mark": ((centre_x, centre_y), STATION_COLOUR)}
        for name, place in COUNTRIES.items():
            arc, heading = arc_and_heading(station, place)
            spread = radius * arc / math.pi
            expected[name] = ((centre_x + spread * math.sin(heading),
                               centre_y - spread * math.cos(heading)),
                              DOT_COLOUR)
        for name, ((x, y), colour) in expected.items():
            found = pixel(picture, x * scale, y * scale)
            if not same_colour(found, colour):
                print(f"{picture_name}: {name} at {x:.1f} {y:.1f} mm is "
                      f"{found}, not {colour}")
                failures += 1
        # The dot colour is for dots alone: a picture flooded with it would
        # pass the checks above.
        width, height, step, rows = picture
        dotted = sum(
            1 for row in rows for i in range(0, len(row), step)
            if same_colour(tuple(row[i:i + 3]), DOT_COLOUR))
        if dotted > width * height // 50:
            print(f"{picture_name}: {dotted} pixels in the dot colour")
            failures += 1
    if failures:
        sys.exit(1)
    print(f"{svg_name}: station and {len(COUNTRIES)} dots where expected in "
          f"{len(sys.argv) - 5} pictures")


if __name__ == "__main__":
    main()
