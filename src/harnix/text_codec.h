#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace velmora::harnix {

// Texts in the game's files and in seasons are Windows-1252 bytes.
QString fromWindows1252(QByteArrayView bytes);
// A character that has no Windows-1252 byte becomes '?'.
QByteArray toWindows1252(QStringView text);
// The characters of text that Windows-1252 cannot store, each once, in their order ("" when all fit).
QString charactersOutsideWindows1252(QStringView text);

} // namespace velmora::harnix
