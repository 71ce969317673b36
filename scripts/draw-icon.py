#!/usr/bin/env python3
"""Draws the program's 32 x 32 icon: a V in a red-to-blue gradient closed by a
heart, on an opaque background, as an 8-bit palette PNG (no transparency).

Usage: scripts/draw-icon.py OUT.png [SCALE]
SCALE (a whole number) enlarges every pixel into a SCALE x SCALE block, for
the larger icon sizes of a desktop theme:
  scripts/draw-icon.py ui/icons/velunari.png
  scripts/draw-icon.py packaging/icons/velunari-64.png 2
  scripts/draw-icon.py packaging/icons/velunari-128.png 4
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


def ramp(x):
    t = x / (SIZE - 1)
    return tuple(round(a + (b - a) * t) for a, b in zip(START, END))


def draw():
    pixels = [[BACKGROUND] * SIZE for _ in range(SIZE)]
    for i in range(SIZE):
        for x, y in ((i, 0), (i, SIZE - 1), (0, i), (SIZE - 1, i)):
            pixels[y][x] = BORDER
    top, bottom = 5, 24
    for y in range(top, bottom + 1):
        left = 5 + (y - top) * 9 / (bottom - top)
        for x in range(SIZE):
            if abs(x - left) < 2.2 or abs(x - (SIZE - 1 - left)) < 2.2:
                pixels[y][x] = ramp(x)
    for dy, row in enumerate(HEART):
        for dx, cell in enumerate(row):
            if cell == "X":
                pixels[22 + dy][23 + dx] = END
    return pixels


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
    factor = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    with open(sys.argv[1], "wb") as out:
        out.write(png(scaled(draw(), factor)))
