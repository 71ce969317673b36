#!/usr/bin/env python3
"""Writes the fuzz target's seed corpus: one byte of ticks (1 heart,
2 picture), the start and end colours (32 bits, low byte first), then the
text in UTF-16, low byte first. Short texts of every kind in one folder;
in the other, long ones that fill the 65,536 bytes the fuzzer takes at once
(-max_len), so that a short run of fuzzing works on texts of that length
from the start.

Usage: fuzz/make-corpus.py fuzz/corpus fuzz/long-corpus
"""
import os
import struct
import sys

# The most UTF-16 units after the 9 bytes of ticks and colours.
LONGEST = (65536 - 9) // 2


def units(text):
    return len(text.encode("utf-16-le", "surrogatepass")) // 2


def filled(piece, length=LONGEST):
    """piece repeated to length UTF-16 units, cut only between code points."""
    text = piece * (length // units(piece))
    for character in piece:
        if units(text + character) > length:
            break
        text += character
    return text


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
LONG_SEEDS = {
    "long-japanese": (1, 0x000000FF, 0x00FF0000, filled("日本語のテキスト、ひらがな・カタカナ・漢字。ｶﾞﾊﾟ")),
    "long-emoji": (1, 0x00000000, 0x00FFFFFF, filled("😀👍🏽🇯🇵👨‍👩‍👧❤️a\u0301")),
    "long-combining": (0, 0x00123456, 0x00654321, "a" + "\u0301" * (LONGEST - 1)),
    "long-link": (0, 0, 0, "http://example.jp/" + "a" * 16000 + "/m" + filled("リンク", LONGEST - 16020)),
}


def seed(ticks, start, end, text):
    return bytes([ticks]) + struct.pack("<II", start, end) + text.encode("utf-16-le", "surrogatepass")


def write(folder, seeds):
    os.makedirs(folder, exist_ok=True)
    for name, (ticks, start, end, text) in seeds.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(seed(ticks, start, end, text))


def main(folder, long_folder):
    write(folder, SEEDS)
    # Lone surrogate halves, which no valid text holds.
    with open(os.path.join(folder, "lone-surrogates"), "wb") as out:
        out.write(seed(0, 0, 0xFFFFFF, "a") + b"\x00\xd8b\x00\x00\xdc\x00\xdc\x3d\xd8")
    write(long_folder, LONG_SEEDS)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
