/*
 * Opens and reads files and lists folders under one set of rules for missing, read-only and
 * unreadable ones. The whole-file readers differ in how they tell failure: readWholeFile goes
 * through openExistingFile and throws, readFileIfReadable returns nullopt, and readFileIfThere
 * turns that into empty bytes. entryNames reports to a process-wide hook before it reads.
 */
#include "harnix/file_access.h"

#include "harnix/runtime_error.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <utility>

#include <dirent.h>

namespace velmora::harnix {

bool isReadOnlyFile(const QString& path)
{
    const QFileInfo info(path);
    // A missing file is not read-only, so this test alone does not stop a new file.
    return info.exists() && !info.permissions().testFlag(QFileDevice::WriteOwner);
}

bool isNormalFile(const QString& path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.isFile() && !info.fileName().startsWith(QLatin1Char('.'));
}

void openExistingFile(QFile& file, QIODevice::OpenMode mode)
{
    if (!QFileInfo::exists(file.fileName()))
        throw fileError(ErrorCode::FileNotFound, file.fileName());
    // ReadWrite contains the WriteOnly bit, so it is refused here too.
    if ((mode & QIODevice::WriteOnly) && isReadOnlyFile(file.fileName()))
        throw fileError(ErrorCode::PermissionDenied, file.fileName());
    // ExistingOnly keeps a file that vanished since the check from being created anew.
    if (!file.open(mode | QIODevice::ExistingOnly))
        throw fileError(file);
}

QByteArray readWholeFile(const QString& path)
{
    QFile file(path);
    openExistingFile(file, QIODevice::ReadOnly);
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw RuntimeError(ErrorCode::PathFileAccess);
    return bytes;
}

std::optional<QByteArray> readFileIfReadable(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    // readAll returns what it got before an error, so only this test keeps partial content from
    // passing as whole.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

QByteArray readFileIfThere(const QString& path)
{
    // A missing file and an empty one look alike to the caller here.
    return readFileIfReadable(path).value_or(QByteArray());
}

namespace {

DirectoryListingHook& listingHook()
{
    static DirectoryListingHook hook;
    return hook;
}

} // namespace

void setDirectoryListingHook(DirectoryListingHook hook)
{
    listingHook() = std::move(hook);
}

void noteDirectoryListing(const QString& dir)
{
    // Calling an empty std::function would throw.
    if (listingHook())
        listingHook()(dir);
}

QStringList entryNames(const QString& dir)
{
    noteDirectoryListing(dir);
    QStringList entries;
    DIR* folder = ::opendir(QFile::encodeName(dir).constData());
    // A folder that cannot be opened gives the same empty list as an empty one.
    if (folder == nullptr)
        return entries;
    while (const dirent* entry = ::readdir(folder)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        // Game folders hold thousands of plain ASCII names, and the file-name decoder (UTF-8 here)
        // costs over a thousand instructions a name where an ASCII name decodes to itself.
        const qsizetype length = static_cast<qsizetype>(std::strlen(name));
        // Where char is signed, a byte such as 0xC3 is negative and would pass as ASCII without
        // the cast.
        const bool ascii
            = std::all_of(name, name + length, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        entries << (ascii ? QString::fromLatin1(name, length) : QFile::decodeName(name));
    }
    ::closedir(folder);
    return entries;
}

} // namespace velmora::harnix
