#pragma once

#include <QRect>
#include <QSize>

// Where the window's controls sit. The layout is drawn in twips; at 96 dots
// per inch 15 twips make a pixel, and Qt scales pixels on denser screens.
// The window, the tests that drive it from outside and the benchmark's plain
// window all take their places from here.
namespace velunari::layout {

inline constexpr int kTwipsPerPixel = 15;

constexpr QRect Twips(int left, int top, int width, int height) {
  return QRect(left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel,
               height / kTwipsPerPixel);
}

inline constexpr QSize kClientArea = Twips(0, 0, 5025, 1185).size();
inline constexpr QRect kText1 = Twips(120, 120, 4695, 375);
inline constexpr QRect kCheck1 = Twips(1440, 600, 615, 375);
inline constexpr QRect kPicture1 = Twips(120, 600, 495, 375);
inline constexpr QRect kPicture2 = Twips(720, 600, 495, 375);
inline constexpr QRect kCommand1 = Twips(3480, 600, 1335, 375);
inline constexpr QRect kCheck2 = Twips(2280, 600, 1095, 375);

}  // namespace velunari::layout
