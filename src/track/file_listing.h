#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace velmora::track {

// The file manager's picture numbers, the same in its small and large icon sets.
enum FileListIcon : int {
    IconFolder = 1,
    IconTrack = 2,
    IconPicture = 3,
    IconRemovable = 4,
    IconFixed = 5,
    IconNetwork = 6,
    IconRamDisk = 7,
    IconCdRom = 8,
};

// One row of the file list. A key beginning with "dir" or "drive" is no file; any other key is the
// file's full path.
struct FileListEntry {
    QString key;
    QString text;
    int icon = IconFolder;
    QString size; // "" for folders and drives
    QString modified; // "" for folders and drives

    bool operator==(const FileListEntry&) const = default;
};

// What one listing of a directory gives the list.
struct FileListing {
    QString dir; // the directory listed, ending with "/"
    QList<FileListEntry> directories; // in name order, ignoring case; the list re-sorts them
    QList<FileListEntry> files; // tracks and pictures, by name ignoring case
    int trackCount = 0; // ".dat" files seen, in either mode
};

// What a listing takes from the directory.
enum class ListingMode {
    TracksOnly, // tracks (.dat)
    Everything, // folders, tracks and pictures (.bmp, .gif)
};

// How the file list shows its rows. The numbers are the ones the ToolBar setting stores.
enum class FileView : int { List = 3, Details = 4, LargeIcons = 5 };

// Extensions compare in lower case; pagefile.sys in any case is skipped. Dot-files are the
// platform's hidden files and are not listed. RuntimeError 76 when the directory does not exist,
// 70 when it cannot be read.
FileListing ListFiles(const QString& currentDir, ListingMode mode);

// "Size": the length in thousands of bytes, halves to even, + " kb" (2500 -> "2 kb", 3500 -> "4 kb").
QString fileSizeText(qint64 length);
// "Modified": the date of the time stamp in the short form yyyy-MM-dd.
QString modifiedText(const QDateTime& stamp);

// True for a key that names a folder or a drive rather than a file (any letter case).
bool isFolderKey(const QString& key);

} // namespace velmora::track
