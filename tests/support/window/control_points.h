#pragma once

#include <QPoint>
#include <QRect>

#include "form1_layout.h"

namespace velunari::e2e {

// Points of the controls in the main window, in pixels: where a person
// clicks them.
inline constexpr QPoint kTextBox = layout::kText1.center();
inline constexpr QPoint kStartSwatch = layout::kPicture1.center();
inline constexpr QPoint kEndSwatch = layout::kPicture2.center();
// The heart box's square, at the left of its control.
inline constexpr QPoint kHeartBox{layout::kCheck1.left() + 8, layout::kCheck1.center().y()};
inline constexpr QPoint kPictureBox{layout::kCheck2.left() + 8, layout::kCheck2.center().y()};
inline constexpr QPoint kGoButton = layout::kCommand1.center();
inline constexpr QRect kPictureBoxArea = layout::kCheck2;

}  // namespace velunari::e2e
