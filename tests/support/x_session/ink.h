#pragma once

#include <QImage>
#include <QRect>

namespace velunari::e2e {

// The bounding box of the dark pixels (text, glyphs) inside area; empty when
// the area holds none, as over a bare background or a control's light frame.
inline QRect InkBounds(const QImage& image, const QRect& area) {
  QRect bounds;
  const QRect clipped = area.intersected(image.rect());
  for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
    for (int x = clipped.left(); x <= clipped.right(); ++x) {
      if (qGray(image.pixel(x, y)) < 96) bounds |= QRect(x, y, 1, 1);
    }
  }
  return bounds;
}

}  // namespace velunari::e2e
