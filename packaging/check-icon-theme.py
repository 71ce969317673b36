#!/usr/bin/python3
"""Looks the installed icon up as GNOME does (GTK's icon theme, hicolor, the
SVG drawn by librsvg through gdk-pixbuf): 256 px from the 256 x 256 icon,
192 px (96 at 200 %) from the SVG, each drawn at its size; and the SVG
drawn at 32 x 32 is the window's icon (installed as the 32 x 32 one) but for
the smoothing of its edges.

Usage: packaging/check-icon-theme.py SHARE-DIR
"""
import os
import sys

import gi

gi.require_version("GdkPixbuf", "2.0")
gi.require_version("Gtk", "3.0")
from gi.repository import GdkPixbuf, Gtk  # noqa: E402

# Root-mean-square difference, 0 to 1, between the window's 32 x 32 icon and
# the SVG drawn at that size: 0.05 measured; without the heart 0.11, without
# an arm of the V 0.17.
SAME_DESIGN = 0.08


def fail(message):
    print(message)
    sys.exit(1)


def rgb(pixbuf):
    """The pixels as (r, g, b) rows, whatever the pixbuf's layout."""
    data = pixbuf.get_pixels()
    stride, channels = pixbuf.get_rowstride(), pixbuf.get_n_channels()
    return [[tuple(data[y * stride + x * channels + c] for c in range(3))
             for x in range(pixbuf.get_width())] for y in range(pixbuf.get_height())]


def main(share):
    theme = Gtk.IconTheme.new()
    # The staged icons first; hicolor's index.theme comes from the system.
    theme.set_search_path([os.path.join(share, "icons"), "/usr/share/icons"])
    theme.set_custom_theme("hicolor")
    icons = os.path.join(share, "icons", "hicolor")
    expected = {
        32: os.path.join(icons, "32x32/apps/velunari.png"),
        256: os.path.join(icons, "256x256/apps/velunari.png"),
        192: os.path.join(icons, "scalable/apps/velunari.svg"),
    }
    for size, path in sorted(expected.items()):
        info = theme.lookup_icon("velunari", size, 0)
        if info is None:
            fail("the icon theme finds no velunari icon at %d px" % size)
        if info.get_filename() != path:
            fail("at %d px the icon theme takes %s, not %s" % (size, info.get_filename(), path))
        pixbuf = info.load_icon()
        if (pixbuf.get_width(), pixbuf.get_height()) != (size, size):
            fail("at %d px the icon is drawn %dx%d" % (size, pixbuf.get_width(), pixbuf.get_height()))
        print("%d px: %s" % (size, os.path.relpath(path, share)))

    drawn = rgb(GdkPixbuf.Pixbuf.new_from_file_at_size(expected[192], 32, 32))
    window = rgb(GdkPixbuf.Pixbuf.new_from_file(expected[32]))
    squares = [(a - b) ** 2 for row_a, row_b in zip(drawn, window)
               for pa, pb in zip(row_a, row_b) for a, b in zip(pa, pb)]
    difference = (sum(squares) / len(squares)) ** 0.5 / 255
    if difference > SAME_DESIGN:
        fail("the SVG drawn at 32 px differs from the window's icon by %.3f" % difference)
    print("the SVG at 32 px against the window's icon: %.3f apart" % difference)


if __name__ == "__main__":
    main(*sys.argv[1:])
