#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace velmora::test {

// A synthetic gp2.exe: a sparse file of the edition's exact size, all zeros except the American
// edition's version text. Returns the file's path.
QString writeGp2Exe(const QString& dir, int exeVersion, const QString& fileName = QStringLiteral("gp2.exe"));
// A sparse file of any size (for sizes of no edition, and truncated files).
void writeSizedFile(const QString& path, qint64 size);

// Writes bytes at an offset of a file that exists; its size changes only when they run past the end.
void writeBytesAt(const QString& path, qint64 offset, const QByteArray& bytes);

// A circuit text block in the game's layout: names, 16 zeros, five copies of the countries each
// followed by 16 zeros, adjectives, 16 zeros. Texts are Windows-1252; each list holds 16.
QByteArray trackTextBlock(const QStringList& names, const QStringList& countries, const QStringList& adjectives);

} // namespace velmora::test
