#!/usr/bin/env python3
"""Writes the fuzz target's seed corpus: one byte of ticks (1 heart,
2 picture), the start and end colours (32 bits, low byte first), then the
text in UTF-16, low byte first.

Usage: fuzz/make-corpus.py fuzz/corpus
"""
import os
import struct
import sys

SEEDS = {
    "empty-heart": (1, 0x000000FF, 0x00FF0000, ""),
    "japanese": (1, 0x000000FF, 0x00FF0000, "こんにちは、世界"),
    "fourteen": (0, 0x00000000, 0x0000007A, "abcdefghijklmn"),
    "button-face": (0, 0x8000000F, 0x8000000F, "ab"),
    "emoji": (1, 0x00000000, 0x00FFFFFF, "😀👍🏽🇯🇵👨‍👩‍👧❤️"),
    "combining": (0, 0x00123456, 0x00654321, "e\u0301か\u3099ｶﾞﾊﾟ\r\n"),
    "markup-characters": (0, 0, 0, "<b>&amp;</b>"),
    "link": (1, 0, 0, "http://example.jp//mサイト"),
    "link-without-separator": (0, 0, 0, "http://example.jp/"),
    "picture": (3, 0, 0, "http://example.jp/cat.GIF   "),
    "controls": (0, 0, 0, "\x00\x1a\x1c\x7f\t\u3000\\~\u301c\uff5e"),
}


def seed(ticks, start, end, text):
    units = text.encode("utf-16-le", "surrogatepass")
    return bytes([ticks]) + struct.pack("<II", start, end) + units


def main(folder):
    os.makedirs(folder, exist_ok=True)
    for name, (ticks, start, end, text) in SEEDS.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(seed(ticks, start, end, text))
    # Lone surrogate halves, which no valid text holds.
    with open(os.path.join(folder, "lone-surrogates"), "wb") as out:
        out.write(seed(0, 0, 0xFFFFFF, "a") + b"\x00\xd8b\x00\x00\xdc\x00\xdc\x3d\xd8")


if __name__ == "__main__":
    main(sys.argv[1])
