#pragma once

#include <QString>
#include <QStringList>

namespace velmora::harnix {

// The lap time store: a text file of one record per CR LF line; record numbers are line positions.
class LapTimeStore {
public:
    // Line RecNr without its end; RuntimeError 62 past the last line, 53 for a missing file.
    QString GetRecord(const QString& File, qint32 RecNr) const;
    // Appends Data and CR LF, creating the file, as a whole record or not at all: a failed or
    // short write is cut off again (a store made for it goes), and only a record the disk confirmed
    // counts. A last line without its end gets one first. RuntimeError naming File: 61 disk full,
    // 70 read-only, 75 naming an input/output error.
    void SaveNew(const QString& File, const QString& Data) const;
    // Number of lines; creates an empty file when there is none.
    qint32 RecCount(const QString& File) const;
    // Rewrites File without line RecNr in one atomic replace; RuntimeError 53 for a missing file.
    // TempFile is never written (it must differ from File): one an older run left goes.
    void DeleteRecord(const QString& File, const QString& TempFile, qint32 RecNr) const;
    // Every line in order, read in one pass with the line rules of GetRecord; like RecCount it
    // creates an empty file when there is none, so listing a new store leaves it in place.
    QStringList getAllRecords(const QString& File) const;
};

} // namespace velmora::harnix
