/*
 * Loads Qt's Japanese texts into the application if they are found, and registers the font
 * substitutes whether they are or not.
 */
#include "japanese_ui.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "fonts.h"

namespace velunari {

void PrepareJapaneseUi(QCoreApplication& app) {
  auto* translator = new QTranslator(&app);
  if (translator->load(QStringLiteral("qtbase_ja"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    // Installing takes no ownership: app, as the parent, keeps the translator alive after this
    // function returns.
    QCoreApplication::installTranslator(translator);
  } else {
    delete translator;  // Qt's English texts remain
  }
  RegisterFontSubstitutes();
}

}  // namespace velunari
