#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace velmora::game {

// One game file as a restore point keeps it: the bytes it had before an export changed it (or that
// it did not exist), and what the export left, so that a later change by something else is told.
struct RestoreFile {
    QString relativePath; // inside the game folder, "/" separated, in the case found on disk
    bool existed = true; // false: the export made it, a restore removes it
    qint64 size = 0;
    QByteArray sha256; // hex, of the kept bytes; empty when !existed
    int permissions = 0; // QFileDevice::Permissions the file had before the export
    std::optional<QByteArray> sha256After; // hex, what the export left; nullopt: not known (yet)
    // The file the export really wrote when the game's path led elsewhere (a symbolic link, or a
    // linked folder on the way); "" when it was the path itself. A restore writes through the same
    // way only while it still leads there.
    QString writtenThrough;
};

// A restore point: a folder in the data folder that holds restore.json and a copy of each file.
struct RestorePoint {
    QString id; // "20261222-130501" (with "-2" ... when two are made in one second)
    QString folder; // absolute path of the restore point's folder
    QString gp2Dir; // the installation it belongs to, as it was given
    QDateTime time; // when it was made, UTC
    QString season; // the season's name, "" for an untitled one
    QStringList items; // what the export took ("track", "names", ...)
    std::vector<RestoreFile> files;

    qint64 totalSize() const;
    // The kept copy of a file.
    QString keptFile(const RestoreFile& file) const;
    // The files as the user reads them ("Circuits\F1ct01.dat"), joined by ", "; with markNew, one
    // the export made ends in " (new)".
    QString fileNames(bool markNew = false) const;
};

// SHA-256 of bytes, lower-case hex.
QByteArray sha256Hex(const QByteArray& bytes);

// restore.json of a restore point, and back. readRestorePoint raises RuntimeError 75 naming the file
// when it is damaged or not ours.
QByteArray restorePointJson(const RestorePoint& point);
RestorePoint readRestorePoint(const QString& folder);

} // namespace velmora::game
