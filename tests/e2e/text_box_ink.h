#pragma once

#include <QDeadlineTimer>
#include <QImage>
#include <QRect>
#include <QTest>
#include <algorithm>
#include <functional>

namespace velunari::e2e {

// The text box's inside in the client area, where committed and
// unconfirmed text is drawn.
inline constexpr QRect kTextBoxInside{11, 11, 307, 19};

// How wide the text drawn in the box is, the cursor aside. A conversion
// that is not confirmed yet is drawn highlighted, so anything darker than
// the white background counts.
inline int DrawnWidth(const QImage& box) {
  int left = box.width(), right = -1;
  for (int y = 0; y < box.height(); ++y) {
    for (int x = 0; x < box.width(); ++x) {
      if (qGray(box.pixel(x, y)) < 200) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  }
  return right < left ? 0 : right - left + 1;
}

// The client area in a screenshot of the window, inside whatever frame and
// title bar came with it (at the bottom, as wide a border on each side as
// below).
inline QImage ClientArea(const QImage& window) {
  const int border = (window.width() - 335) / 2;
  return window.copy(border, window.height() - 79 - border, 335, 79);
}

// Waits until the box, in the client area capture gives, shows text and
// looks the same in two of three captures in a row: the input method has
// drawn what was typed. (Two in a row would do but for the cursor's blink,
// which a slow capture on a busy machine can catch in every other shot.)
inline bool WaitUntilDrawn(const std::function<QImage()>& capture, int timeout_ms = 5000) {
  QImage before;
  QImage before_that;
  const QDeadlineTimer deadline(timeout_ms);
  while (!deadline.hasExpired()) {
    const QImage now = capture().copy(kTextBoxInside);
    if (DrawnWidth(now) > 4 && (now == before || now == before_that)) return true;
    before_that = before;
    before = now;
    QTest::qWait(50);
  }
  return false;
}

}  // namespace velunari::e2e
