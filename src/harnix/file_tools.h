#pragma once

#include "harnix/tagged_value.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace velmora::harnix {

class Dialogs;

enum GetFilePartEnum : qint32 { GetExt = 0, GetFileName = 1, GetFilePath = 2 };

// Where a file dialog starts when neither its caller nor LastDir names a folder: the user's
// documents folder, else the home folder; never the folder the program was started from.
QString defaultDialogDirectory();

// File dialogs and file-name helpers. One instance lives for the whole run, so LastDir is shared
// by every dialog that is given no initial directory.
class FileTools {
public:
    explicit FileTools(Dialogs& dialogs);

    // Filter: "Description|pattern|Description|pattern|". Each returns "" when cancelled. Without
    // InitDir the dialog starts in LastDir, or in defaultDialogDirectory() before any was chosen.
    QString ShowOpen(
        const QString& Filter, QWidget* owner, const QString& InitDir, const QString& Title, const QString& DefName);
    QString ShowSave(const QString& Filter, const QString& DefExt, QWidget* owner, const QString& InitDir,
        const QString& Title, const QString& DefName);
    // The path itself when it exists, "" when it does not (no short names here).
    QString GetShortName(const QString& sLongFileName) const;
    // True when a normal (not hidden) file matches; wildcards allowed; a directory is false. A path
    // ending in "/" asks whether that folder holds any normal file, which reads no more than the
    // first one.
    bool FileExists(const QString& PathName) const;
    // The picker starts in the user's home folder.
    // Starts in `startIn` when that is a folder, else in the home folder.
    QString BrowseFolders(const QString& Title, QWidget* owner, const QString& startIn = QString());
    // Raises RuntimeError 5 for GetFilePath of a name without a separator.
    static QString GetFilePart(const QString& File, qint32 Info);
    // The jam names a track file lists (a one-column table of texts); RuntimeError when there is none.
    TaggedValue GetJamFiles(const QString& TrackFile) const;
    // Deletes every normal file in the directory (MyPath ends in a separator).
    void ClearDir(const QString& MyPath) const;

    const QString& LastDir() const { return m_lastDir; }

    // The pieces of a filter text, each ended by '|'; text after the last '|' is dropped.
    static QStringList FilterToList(const QString& Filter);
    // The pieces paired into Qt filter texts ("Description (*.a *.b)"), one per pair.
    static QStringList filterToQtFilters(const QString& Filter);

private:
    QString runDialog(bool save, const QString& Filter, const QString& DefExt, QWidget* owner, const QString& InitDir,
        const QString& Title, const QString& DefName);

    Dialogs& m_dialogs;
    QString m_lastDir;
};

} // namespace velmora::harnix
