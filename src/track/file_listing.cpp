/*
 * Lists one directory for the file manager: folders and files go into separate lists, each sorted
 * by name, with size and date already formatted as text. ListFiles checks the directory, walks its
 * entries once and picks them by type and extension, and the mode decides whether folders and
 * pictures are included. The key prefixes it gives to folders are what isFolderKey later tests.
 */
#include "track/file_listing.h"

#include "harnix/file_access.h"
#include "harnix/file_tools.h"
#include "harnix/number_text.h"
#include "harnix/runtime_error.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace velmora::track {

namespace {

bool lessIgnoringCase(const QString& a, const QString& b)
{
    const int order = a.compare(b, Qt::CaseInsensitive);
    // Names that differ only in case still get a fixed order.
    return order != 0 ? order < 0 : a < b;
}

bool byText(const FileListEntry& a, const FileListEntry& b)
{
    return lessIgnoringCase(a.text, b.text);
}

} // namespace

QString fileSizeText(qint64 length)
{
    // A file of 400 bytes therefore shows as "0 kb".
    return QString::number(harnix::roundHalfEven(static_cast<double>(length) / 1000.0)) + QStringLiteral(" kb");
}

QString modifiedText(const QDateTime& stamp)
{
    return stamp.toString(QStringLiteral("yyyy-MM-dd")).left(10);
}

bool isFolderKey(const QString& key)
{
    return key.startsWith(QLatin1String("dir"), Qt::CaseInsensitive)
        || key.startsWith(QLatin1String("drive"), Qt::CaseInsensitive);
}

FileListing ListFiles(const QString& currentDir, ListingMode mode)
{
    FileListing listing;
    listing.dir = currentDir;
    // Names are appended straight to this path to build the keys, so the slash must be there.
    if (!listing.dir.endsWith(QLatin1Char('/')))
        listing.dir += QLatin1Char('/');

    // Checked up front because QDir returns an empty list for a directory it cannot read, which
    // would look like an empty folder.
    const QFileInfo where(listing.dir);
    if (!where.exists() || !where.isDir())
        throw fileError(harnix::ErrorCode::PathNotFound, listing.dir);
    if (!where.isReadable())
        throw fileError(harnix::ErrorCode::PermissionDenied, listing.dir);

    harnix::noteDirectoryListing(listing.dir);
    const bool everything = mode == ListingMode::Everything;
    // Without QDir::Hidden the walk leaves out dot-files, the hidden files here.
    const QFileInfoList entries
        = QDir(listing.dir).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (name.compare(QLatin1String("pagefile.sys"), Qt::CaseInsensitive) == 0)
            continue;
        // Directories are dealt with before the extension is looked at, so a folder named "x.dat"
        // is not counted as a track.
        if (entry.isDir()) {
            if (everything)
                listing.directories.append({ QStringLiteral("dir") + listing.dir + name, name, IconFolder, {}, {} });
            continue;
        }
        const QString ext = harnix::FileTools::GetFilePart(name, harnix::GetExt);
        int icon = 0;
        if (ext == QLatin1String(".dat")) {
            icon = IconTrack;
            ++listing.trackCount;
        } else if (everything && (ext == QLatin1String(".bmp") || ext == QLatin1String(".gif"))) {
            icon = IconPicture;
        } else {
            // Files with other extensions are dropped, and so are pictures in TracksOnly mode,
            // where trackCount therefore equals the number of files listed.
            continue;
        }
        listing.files.append(
            { listing.dir + name, name, icon, fileSizeText(entry.size()), modifiedText(entry.lastModified()) });
    }
    // The walk is unsorted, so the order comes from here alone.
    std::sort(listing.directories.begin(), listing.directories.end(), byText);
    std::sort(listing.files.begin(), listing.files.end(), byText);
    return listing;
}

} // namespace velmora::track
