#pragma once

#include "game/dos_drive.h"

#include <QByteArrayView>
#include <QLockFile>
#include <QString>

#include <memory>

namespace velmora::game {

// A folder of ours in the root of the DOS drive ("VELM0001", or the next free number when runs
// overlap), for what a DOS run needs that lies outside the drive (Export.bat, menu pictures)
// and for the run's own files. It goes, with everything in it, when this object does; one that a
// killed run left (its lock file held by nobody) goes when the next is made.
class DosWorkFolder {
public:
    struct StagedFile {
        QString hostPath;
        QString dosPath; // "C:\VELM0001\P0001.BMP"
    };

    // RuntimeError 75 naming the folder when none can be made (a drive folder we may not write).
    explicit DosWorkFolder(const DosDrive& drive);
    // The same inside `parent`, a folder on the drive (where a kept Export.bat lies).
    DosWorkFolder(const DosDrive& drive, const QString& parent);
    ~DosWorkFolder();
    DosWorkFolder(const DosWorkFolder&) = delete;
    DosWorkFolder& operator=(const DosWorkFolder&) = delete;

    const QString& hostPath() const { return m_hostPath; }
    const QString& dosPath() const { return m_dosPath; } // "C:\VELM0001"

    // Copies a file in under a name of ours, "P0001.BMP": the first three letters of the
    // extension are kept when DOS takes them, the extension is left off otherwise. RuntimeError
    // when the source cannot be read (53 when it is missing) or the copy cannot be written.
    StagedFile stageFile(const QString& sourcePath);
    // The name the n-th copy of `sourcePath` gets ("P0001.BMP"), and the length of its DOS path
    // in a work folder made in `parentDosPath` ("C:\" for the drive's root).
    static QString stagedName(int n, const QString& sourcePath);
    static qsizetype stagedDosPathLength(const QString& parentDosPath, const QString& sourcePath);
    // Writes a file of ours into the folder; name must be a valid 8.3 name (RuntimeError 5
    // otherwise). Returns its DOS path.
    QString writeFile(const QString& name, QByteArrayView bytes);

    // Leaves the folder in place when this object goes: for a batch that is run later by hand.
    // A mark in it tells removeKeptFolders that it is ours.
    void keep();
    // Removes the folders kept in `parent` for an earlier batch.
    static void removeKeptFolders(const QString& parent);

    QString hostFile(const QString& name) const;
    QString dosFile(const QString& name) const;

private:
    void make(const DosDrive& drive, const QString& parent);

    QString m_hostPath;
    QString m_dosPath;
    int m_staged = 0;
    bool m_keep = false;
    std::unique_ptr<QLockFile> m_lock; // held while the folder is in use
};

} // namespace velmora::game
