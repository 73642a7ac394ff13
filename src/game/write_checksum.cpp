#include "game/write_checksum.h"

#include "game/corvex_library.h"
#include "harnix/atomic_file.h"
#include "harnix/file_access.h"
#include "harnix/messages.h"
#include "harnix/runtime_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <unistd.h>

namespace velmora::game {

namespace {

// A copy of the new content beside the user's file, for Corvex to checksum. It is only read back,
// never renamed over the file (writeFileAtomically does that, synced), so it needs no sync of its own.
class StagingCopy {
public:
    StagingCopy(const QString& path, const QByteArray& content)
    {
        const int fd = harnix::openNewTempFileBeside(path, path, m_path);
        try {
            QFile out;
            if (!out.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
                ::close(fd);
                throw fileError(harnix::ErrorCode::PathFileAccess, path);
            }
            // Its errors name the user's file: the copy is ours, the cause (a full disk) is theirs.
            harnix::writeAllOrThrow(out, content, path);
        } catch (...) {
            // No destructor runs for a constructor that throws.
            QFile::remove(m_path);
            throw;
        }
    }
    ~StagingCopy() { QFile::remove(m_path); }
    StagingCopy(const StagingCopy&) = delete;
    StagingCopy& operator=(const StagingCopy&) = delete;

    const QString& path() const { return m_path; }

private:
    QString m_path;
};

// Corvex's 0, with the cause its errno gives.
harnix::RuntimeError checksumFailed(int error, const QString& path)
{
    const QString text = QStringLiteral("Error when writing checksum to file %1; it was left as it was.")
                             .arg(QDir::toNativeSeparators(path));
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return harnix::RuntimeError(harnix::ErrorCode::DiskFull, text + QStringLiteral(" The disk is full."))
            .about(path);
    case EACCES:
    case EPERM:
    case EROFS:
        return harnix::RuntimeError(harnix::ErrorCode::PermissionDenied, text + QStringLiteral(" Permission denied."))
            .about(path);
    case EIO:
        return harnix::RuntimeError(
            harnix::ErrorCode::PathFileAccess, text + QStringLiteral(" The disk reported an input/output error."))
            .about(path);
    default:
        return harnix::RuntimeError(harnix::ErrorCode::PathFileAccess, text).about(path);
    }
}

// content with its checksum renewed by Corvex; path is the user's file it is meant for.
QByteArray withRenewedChecksum(const QString& path, const QByteArray& content)
{
    if (content.size() < 4)
        throw harnix::RuntimeError(harnix::ErrorCode::InputPastEndOfFile,
            QStringLiteral("Input past end of file: %1 is %2 bytes long, too short to hold a checksum")
                .arg(QDir::toNativeSeparators(path))
                .arg(content.size()))
            .about(path);
    const StagingCopy staged(path, content);
    errno = 0;
    if (corvex_library::checkSum(staged.path()) == 0)
        throw checksumFailed(errno, path);
    QFile back(staged.path());
    if (!back.open(QIODevice::ReadOnly))
        throw fileError(harnix::ErrorCode::PathFileAccess, path);
    QByteArray result = back.readAll();
    if (back.error() != QFileDevice::NoError || result.size() != content.size())
        throw fileError(harnix::ErrorCode::PathFileAccess, path);
    return result;
}

} // namespace

void WriteChecksum(const QString& path, harnix::Messages& messages)
{
    // A missing Corvex is the caller's error box; anything about the file is this message.
    corvex_library::requireLoaded();
    try {
        replaceWithChecksum(path, harnix::readWholeFile(path));
    } catch (const harnix::RuntimeError& e) {
        // The message names the file; the cause follows, without repeating the message itself.
        QString cause = e.description();
        const QString repeated = QStringLiteral("Error when writing checksum to file ") + QDir::toNativeSeparators(path)
            + QStringLiteral("; ");
        if (cause.startsWith(repeated)) {
            cause = cause.mid(repeated.size());
            cause[0] = cause[0].toUpper();
        }
        messages.critical(QStringLiteral("Error when writing checksum to file ") + path + QStringLiteral(". ") + cause);
    }
}

void writeWithChecksum(const QString& path, const QByteArray& content)
{
    if (QFileInfo::exists(path)) {
        replaceWithChecksum(path, content);
        return;
    }
    harnix::writeFileAtomically(path, withRenewedChecksum(path, content));
}

bool replaceWithChecksum(const QString& path, const QByteArray& content)
{
    const QByteArray before = harnix::readWholeFile(path);
    if (harnix::isReadOnlyFile(path))
        throw harnix::RuntimeError(
            harnix::ErrorCode::PermissionDenied, QStringLiteral("Permission denied: ") + QDir::toNativeSeparators(path))
            .about(path);
    const QByteArray renewed = withRenewedChecksum(path, content);
    if (renewed == before)
        return false;
    harnix::writeFileAtomically(path, renewed);
    return true;
}

} // namespace velmora::game
