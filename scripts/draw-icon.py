#!/usr/bin/env python3
"""Draws the program's 32 x 32 icon: a V in a red-to-blue gradient closed by a
heart, on an opaque background, as an 8-bit palette PNG (no transparency),
or the same design in vector form, as SVG, for desktops that draw it large.

Usage: scripts/draw-icon.py OUT.png [SCALE] | OUT.svg
SCALE (a whole number) enlarges every pixel into a SCALE x SCALE block, for
the larger icon sizes of a desktop theme:
  scripts/draw-icon.py ui/icons/velunari.png
  scripts/draw-icon.py packaging/icons/velunari-64.png 2
  scripts/draw-icon.py packaging/icons/velunari-128.png 4
  scripts/draw-icon.py packaging/icons/velunari.svg
The 256 x 256 icon is the SVG as librsvg (GNOME's renderer) draws it, with
smooth edges where blocks of 8 x 8 would look coarse:
  rsvg-convert -w 256 -h 256 packaging/icons/velunari.svg -o packaging/icons/velunari-256.png
"""
import struct
import sys
import zlib

SIZE = 32
BACKGROUND = (250, 247, 240)
BORDER = (90, 90, 110)
START = (230, 20, 60)
END = (40, 70, 230)

HEART = [
    ".XX.XX.",
    "XXXXXXX",
    "XXXXXXX",
    ".XXXXX.",
    "..XXX..",
    "...X...",
]


# The V's strokes: from row TOP to row BOTTOM each arm's centre moves in by
# SLANT pixels; a pixel is inked within HALF_WIDTH of it.
TOP, BOTTOM, SLANT, HALF_WIDTH = 5, 24, 9, 2.2
# The heart's place: its top left pixel.
HEART_LEFT, HEART_TOP = 23, 22


def ramp(x):
    t = x / (SIZE - 1)
    return tuple(round(a + (b - a) * t) for a, b in zip(START, END))


def draw():
    pixels = [[BACKGROUND] * SIZE for _ in range(SIZE)]
    for i in range(SIZE):
        for x, y in ((i, 0), (i, SIZE - 1), (0, i), (SIZE - 1, i)):
            pixels[y][x] = BORDER
    for y in range(TOP, BOTTOM + 1):
        left = TOP + (y - TOP) * SLANT / (BOTTOM - TOP)
        for x in range(SIZE):
            if abs(x - left) < HALF_WIDTH or abs(x - (SIZE - 1 - left)) < HALF_WIDTH:
                pixels[y][x] = ramp(x)
    for dy, row in enumerate(HEART):
        for dx, cell in enumerate(row):
            if cell == "X":
                pixels[HEART_TOP + dy][HEART_LEFT + dx] = END
    return pixels


def svg():
    """The drawing above in a 32 x 32 view box, a pixel's centre at +0.5."""
    def colour(c):
        return "#%02x%02x%02x" % c

    def centre(y):  # the left arm's centre line at height y
        return 0.5 + TOP + (y - 0.5 - TOP) * SLANT / (BOTTOM - TOP)

    top, bottom = TOP, BOTTOM + 1
    arm = [(centre(top) - HALF_WIDTH, top), (centre(top) + HALF_WIDTH, top),
           (centre(bottom) + HALF_WIDTH, bottom), (centre(bottom) - HALF_WIDTH, bottom)]
    arms = [arm, [(SIZE - x, y) for x, y in arm]]
    # The heart fills its HEART cells' box: two round lobes and a point.
    w, h = len(HEART[0]), len(HEART)

    def at(u, v):
        return "%g %g" % (round(HEART_LEFT + w * u, 3), round(HEART_TOP + h * v, 3))

    curve = [at(.5, .25), at(.5, .05), at(.35, 0), at(.25, 0), at(.08, 0), at(0, .15),
             at(0, .32), at(0, .58), at(.3, .78), at(.5, 1), at(.7, .78), at(1, .58),
             at(1, .32), at(1, .15), at(.92, 0), at(.75, 0), at(.65, 0), at(.5, .05),
             at(.5, .25)]
    heart = "M %s %s Z" % (curve[0], " ".join(
        "C %s, %s, %s" % tuple(curve[i:i + 3]) for i in range(1, len(curve), 3)))
    polygons = "".join(
        '  <polygon fill="url(#ramp)" points="%s"/>\n'
        % " ".join("%g,%g" % (round(x, 3), y) for x, y in a) for a in arms)
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" width="{s}" height="{s}" viewBox="0 0 {s} {s}">\n'
        '  <defs>\n'
        '    <linearGradient id="ramp" gradientUnits="userSpaceOnUse" x1="0.5" y1="0" x2="{e}" y2="0">\n'
        '      <stop offset="0" stop-color="{start}"/>\n'
        '      <stop offset="1" stop-color="{end}"/>\n'
        '    </linearGradient>\n'
        '  </defs>\n'
        '  <rect x="0.5" y="0.5" width="{b}" height="{b}" fill="{bg}" stroke="{border}"/>\n'
        '{polygons}'
        '  <path fill="{end}" d="{heart}"/>\n'
        '</svg>\n').format(s=SIZE, e=SIZE - 0.5, b=SIZE - 1, start=colour(START), end=colour(END),
                            bg=colour(BACKGROUND), border=colour(BORDER), polygons=polygons,
                            heart=heart)


def scaled(pixels, factor):
    return [[c for c in row for _ in range(factor)] for row in pixels for _ in range(factor)]


def png(pixels):
    palette = sorted({c for row in pixels for c in row})
    assert len(palette) <= 256
    index = {c: i for i, c in enumerate(palette)}
    raw = b"".join(b"\0" + bytes(index[c] for c in row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    size = len(pixels)
    header = struct.pack(">IIBBBBB", size, size, 8, 3, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"PLTE", b"".join(bytes(c) for c in palette))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    if sys.argv[1].endswith(".svg"):
        with open(sys.argv[1], "w", encoding="ascii") as out:
            out.write(svg())
    else:
        factor = int(sys.argv[2]) if len(sys.argv) > 2 else 1
        with open(sys.argv[1], "wb") as out:
            out.write(png(scaled(draw(), factor)))
