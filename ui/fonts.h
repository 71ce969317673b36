#pragma once

#include <QFont>
#include <QString>

namespace velunari {

// The window asks for the Japanese Windows faces by name. Linux has none of
// them (nor has Wine), so Qt is told to use the metric-compatible IPA faces
// in their place.
void RegisterFontSubstitutes();

QFont GothicFont();              // the text box: "ＭＳ ゴシック" 9 pt
QFont ProportionalGothicFont();  // the "画像表示" caption: "ＭＳ Ｐゴシック" 8.25 pt

struct HeartCaption {
  QFont font;
  QString text;
};

// Byte 0xA9 in the Symbol face draws a heart. Where no symbol-encoded face
// answers to "Symbol", the Unicode heart in the default face stands in.
HeartCaption MakeHeartCaption();

}  // namespace velunari
