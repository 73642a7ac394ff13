/*
 * Renews a file's checksum in two ways: directly on the file with a message on failure, or on a
 * temporary copy that replaces the file and throws on failure. Both take 0 from checkSum as
 * failure.
 */
#include "game/write_checksum.h"
#include "namespaces.h"

#include "game/corvex_library.h"
#include "harnix/atomic_file.h"
#include "harnix/file_access.h"
#include "harnix/messages.h"
#include "harnix/runtime_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <cstdio>

namespace velmora::game {

void WriteChecksum(const QString& path, Messages& messages)
{
    if (corvex_library::checkSum(path) != 0)
        return;
    messages.critical(QStringLiteral("Error when writing checksum to file ") + path + QStringLiteral("."));
}

bool replaceWithChecksum(const QString& path, const QByteArray& content)
{
    const QByteArray before = readWholeFile(path);
    // A rename needs rights on the folder only, so it would replace a read-only file without this
    // check.
    if (isReadOnlyFile(path))
        throw RuntimeError(
            ErrorCode::PermissionDenied, QStringLiteral("Permission denied: ") + QDir::toNativeSeparators(path));
    const QFileInfo target(path);
    const QString temp
        = target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".velmora-chksum.tmp");
    // A leftover under this fixed name would otherwise pass its mode on to the new copy, or stop
    // the write if read-only.
    QFile::remove(temp);
    auto discard = qScopeGuard([&] { QFile::remove(temp); });
    writeFileAtomically(temp, content);
    QFile::setPermissions(temp, QFile::permissions(path));
    if (corvex_library::checkSum(temp) == 0)
        throw RuntimeError(ErrorCode::PathFileAccess,
            QStringLiteral("Error when writing checksum to file %1; it was left as it was.")
                .arg(QDir::toNativeSeparators(path)));
    // Compared after the checksum is renewed, since content may arrive with an outdated one.
    if (readWholeFile(temp) == before)
        return false;
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) != 0)
        throw RuntimeError(ErrorCode::PathFileAccess,
            QStringLiteral("Path/File access error: %1 could not be replaced").arg(QDir::toNativeSeparators(path)));
    discard.dismiss();
    return true;
}

} // namespace velmora::game
