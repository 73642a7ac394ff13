#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace velmora::harnix {

// While one lives on a thread, snapshotEntryNames there lists each folder once and gives the same
// names again for the rest of its life. One operation on a game folder of thousands of files would
// otherwise list that folder again for each of its parts that asks: the name resolver, the DOS
// drive, the DOS work folder and the temporary-file sweep. A snapshot shows the folder as it was
// when first listed, so its readers confirm what they take from it, and look in it only for what
// the operation does not make itself. One made while another lives leaves the outer one in charge.
// Its atomic writes sweep each folder for stale temporary files once, too: what the snapshot shows
// was swept then.
class FolderSnapshots {
public:
    FolderSnapshots();
    ~FolderSnapshots();
    FolderSnapshots(const FolderSnapshots&) = delete;
    FolderSnapshots& operator=(const FolderSnapshots&) = delete;

    // The snapshot of dir, listed now if this is its first time.
    QStringList namesIn(const QString& dir);
    // True the first time only.
    bool sweepDueIn(const QString& dir);

private:
    QHash<QString, QStringList> m_names; // by absolute, clean folder path
    QSet<QString> m_swept; // the same
    bool m_active = false;
};

// entryNames(dir), from this thread's FolderSnapshots when one lives.
QStringList snapshotEntryNames(const QString& dir);
// Whether a write into dir sweeps it for stale temporary files: always, but only once while a
// FolderSnapshots lives on this thread.
bool sweepDueIn(const QString& dir);

} // namespace velmora::harnix
