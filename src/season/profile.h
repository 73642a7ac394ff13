#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace velmora::season {

// Profile (INI) files read and written one value at a time, as the season files need:
// names match without regard to case, reads give at most 254 characters without the blanks
// around them, a write touches only the one line it replaces or adds, lines end in CR LF.

// "" when the file, the section or the key is missing.
QString GetIniValue(const QString& section, const QString& key, const QString& file);

// True while a profile access lets pending window events run: whatever looks at the season from one
// of them sees the command that reads or writes it half done.
bool profileAccessRunsEvents();

// Replaces the key in place, appends it at the end of its section, or appends the section at
// the end of the file (creating the file), replacing the file in one step. A failed write
// (read-only file, folder, full disk) leaves the file as it was and returns false.
bool SaveIniValue(const QString& section, const QString& key, const QString& value, const QString& file);
// The same, but a failure is a RuntimeError that says what happened to which file.
void saveIniValueOrThrow(const QString& section, const QString& key, const QString& value, const QString& file);

// One value for saveIniValues and profileWriteAll.
struct IniValue {
    QString section;
    QString key;
    QString value;

    bool operator==(const IniValue&) const = default;
};

// The values written in order as SaveIniValue would write them one after another, with one read
// and one write of the file. A failed write leaves the file as it was, with none of the values,
// and returns false.
bool saveIniValues(const QList<IniValue>& values, const QString& file);
// The same, but a failure is a RuntimeError that says what happened to which file.
void saveIniValuesOrThrow(const QList<IniValue>& values, const QString& file);

// The same rules on a file image in memory; used by the file functions above and by the fuzz targets.
QByteArray profileLookup(
    const QByteArray& content, const QByteArray& section, const QByteArray& key, bool* found = nullptr);
// profileLookup of several keys of one section, reading the image once; `found` (when given) says
// for each key whether it is there.
QList<QByteArray> profileLookupKeys(
    const QByteArray& content, const QByteArray& section, const QList<QByteArray>& keys, QList<bool>* found = nullptr);
// profileLookupKeys of the same keys in each of several sections, reading the image once: one
// list of values per section, and (when given) one list of found flags per section.
QList<QList<QByteArray>> profileLookupSections(const QByteArray& content, const QList<QByteArray>& sections,
    const QList<QByteArray>& keys, QList<QList<bool>>* found = nullptr);
QByteArray profileWrite(
    const QByteArray& content, const QByteArray& section, const QByteArray& key, const QByteArray& value);
// profileWrite of each value in turn (texts as Windows-1252), in one pass over the image.
QByteArray profileWriteAll(const QByteArray& content, const QList<IniValue>& values);

} // namespace velmora::season
