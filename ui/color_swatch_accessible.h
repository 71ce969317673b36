#pragma once

#include <QAccessibleWidget>

namespace velunari {

class ColorSwatch;

// What a screen reader learns of a swatch: a colour chooser with its name
// (開始色, 終了色), its colour in words as the description, and a press
// action that opens the chooser as a click does. Keys still do nothing on a
// swatch; the action is for assistive technology.
class ColorSwatchAccessible : public QAccessibleWidget {
 public:
  explicit ColorSwatchAccessible(ColorSwatch* swatch);

  QString text(QAccessible::Text type) const override;
  QStringList actionNames() const override;
  void doAction(const QString& action_name) override;

  // Makes Qt use this interface for every swatch.
  static void Install();

 private:
  ColorSwatch* swatch() const;
};

}  // namespace velunari
