#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace velunari::e2e {

// The markup of characters (given in one of the clipboard's encodings) in
// the swatches' initial colour, as a fresh window copies them.
inline QByteArray Gradient(const QList<QByteArray>& characters) {
  QByteArray markup;
  for (const QByteArray& character : characters) {
    markup += "<FONT COLOR=#0F0000>" + character + "</FONT>";
  }
  return markup;
}

// The same for a text of one-unit characters, in UTF-8.
inline QByteArray Gradient(const QString& text) {
  QList<QByteArray> characters;
  for (const QChar character : text) characters << QString(character).toUtf8();
  return Gradient(characters);
}

}  // namespace velunari::e2e
