#pragma once

#include <QString>
#include <QStringList>

#include <optional>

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
    // SaveNew that also returns the number of records after it, counted from one read of the store
    // made through the handle the record is then appended with.
    qint32 SaveNewCounted(const QString& File, const QString& Data) const;
    // Number of lines; creates an empty file when there is none.
    qint32 RecCount(const QString& File) const;
    // Rewrites File without line RecNr in one atomic replace; RuntimeError 53 for a missing file.
    // TempFile is never written (it must differ from File): one an older run left goes.
    void DeleteRecord(const QString& File, const QString& TempFile, qint32 RecNr) const;
    // DeleteRecord from one read of the store that also gives what it deleted. With no line RecNr the
    // store is left as it is and nothing is returned; `count` is the number of records before.
    std::optional<QString> TakeRecord(const QString& File, const QString& TempFile, qint32 RecNr, qint32& count) const;
    // Every line in order, read in one pass with the line rules of GetRecord; like RecCount it
    // creates an empty file when there is none, so listing a new store leaves it in place.
    QStringList getAllRecords(const QString& File) const;
};

// The reads and writes of whole stores and appends made in this process, for tests that count
// what one command costs.
struct LapStoreAccesses {
    quint64 reads = 0;
    quint64 writes = 0;
};
LapStoreAccesses lapStoreAccesses();

} // namespace velmora::harnix
