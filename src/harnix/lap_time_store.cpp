#include "harnix/lap_time_store.h"

#include "harnix/atomic_file.h"
#include "harnix/file_access.h"
#include "harnix/runtime_error.h"
#include "harnix/text_codec.h"

#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::harnix {

namespace {

const QByteArray kLineEnd("\r\n");

std::atomic<quint64> g_reads { 0 };
std::atomic<quint64> g_writes { 0 };

QByteArray readStore(const QString& path)
{
    ++g_reads;
    return readWholeFile(path);
}

// Calls `line(start, length)` for each line of the `size` characters at `content`, split at
// CR LF, LF or CR; a last line without its end counts. One rule for the bytes of a file and for
// its decoded text.
template <typename Char, typename Line> void forEachLine(const Char* content, qsizetype size, Line&& line)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const Char c = content[i];
        if (c != Char('\r') && c != Char('\n'))
            continue;
        line(start, i - start);
        if (c == Char('\r') && i + 1 < size && content[i + 1] == Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < size)
        line(start, size - start);
}

QByteArrayList splitLines(const QByteArray& content)
{
    QByteArrayList lines;
    forEachLine(content.constData(), content.size(),
        [&](qsizetype start, qsizetype length) { lines << content.mid(start, length); });
    return lines;
}

QByteArrayList readLines(const QString& path)
{
    return splitLines(readStore(path));
}

qint32 lineCount(const QByteArray& content)
{
    qint32 count = 0;
    forEachLine(content.constData(), content.size(), [&](qsizetype, qsizetype) { ++count; });
    return count;
}

// The whole store from its open descriptor; false when a read fails.
bool readAll(int fd, qint64 size, QByteArray& content)
{
    ++g_reads;
    content.resize(static_cast<qsizetype>(size));
    qint64 done = 0;
    while (done < size) {
        const ssize_t got = ::pread(fd, content.data() + done, static_cast<size_t>(size - done), done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        done += got;
    }
    return true;
}

// Windows-1252 keeps every byte below 0x80 as it is, so a plain ASCII store decodes in one step.
QString decodeStore(const QByteArray& content)
{
    const bool ascii = std::all_of(content.cbegin(), content.cend(), [](char c) { return (c & 0x80) == 0; });
    return ascii ? QString::fromLatin1(content) : fromWindows1252(content);
}

// Closes the store's descriptor however the append ends.
class StoreHandle {
public:
    explicit StoreHandle(int fd)
        : m_fd(fd)
    {
    }
    ~StoreHandle()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    StoreHandle(const StoreHandle&) = delete;
    StoreHandle& operator=(const StoreHandle&) = delete;

private:
    int m_fd;
};

// Appends one whole record to the store or leaves it as it was: the line goes in one write, and
// a short or failed write, or one the disk does not confirm, is cut off again. With `count`, the
// store is read first and its number of records after the append goes there.
void appendRecord(const QString& path, QByteArray record, qint32* count = nullptr)
{
    // A store the user made read-only keeps its records, even for root.
    if (isReadOnlyFile(path))
        throw fileErrorFromErrno(EACCES, path);
    const QByteArray name = QFile::encodeName(path);
    // A store made here goes again when its first record cannot be written.
    bool created = false;
    int fd = ::open(name.constData(), O_RDWR | O_APPEND | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(name.constData(), O_RDWR | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        created = fd >= 0;
        // A link to a store not made yet: its target is made, and then kept.
        if (fd < 0 && errno == EEXIST)
            fd = ::open(name.constData(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    }
    if (fd < 0)
        throw fileErrorFromErrno(errno, path);
    const StoreHandle store(fd);
    struct stat before { };
    if (::fstat(fd, &before) != 0)
        throw fileErrorFromErrno(errno, path);
    // A store whose last line has no end (a record cut short by an older run) would swallow the
    // new record into that line.
    char last = '\n';
    if (count) {
        QByteArray content;
        if (!readAll(fd, before.st_size, content))
            throw fileErrorFromErrno(errno != 0 ? errno : EIO, path);
        *count = lineCount(content) + 1;
        if (!content.isEmpty())
            last = content.back();
    } else if (before.st_size > 0 && ::pread(fd, &last, 1, before.st_size - 1) != 1) {
        throw fileErrorFromErrno(errno, path);
    }
    if (last != '\n' && last != '\r')
        record.prepend(kLineEnd);

    const auto undo = [&](int error) {
        // The store's old length is its old content, as an append only adds behind it; a store
        // this append made goes.
        if (created)
            ::unlink(name.constData());
        else if (::ftruncate(fd, before.st_size) == 0)
            ::fsync(fd);
        return fileErrorFromErrno(error, path);
    };
    ++g_writes;
    const ssize_t written = ::write(fd, record.constData(), static_cast<size_t>(record.size()));
    if (written < 0)
        throw undo(errno);
    // A short write means the disk ran out of room part-way.
    if (written != record.size())
        throw undo(ENOSPC);
    // Only the disk's confirmation makes the record one the user may be told is saved.
    if (::fsync(fd) != 0)
        throw undo(errno);
}

// Opening for appending creates an empty store and leaves an existing one as it is.
void createIfMissing(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw fileError(file);
}

} // namespace

QString LapTimeStore::GetRecord(const QString& File, qint32 RecNr) const
{
    if (RecNr < 0)
        throw RuntimeError(ErrorCode::InvalidArgument);
    const QByteArrayList lines = readLines(File);
    if (RecNr >= lines.size())
        throw RuntimeError(ErrorCode::InputPastEndOfFile);
    return fromWindows1252(lines.at(RecNr));
}

namespace {

// A record's line as the store holds it: Windows-1252 bytes, so a character outside it would
// become "?" unseen; it is refused instead.
QByteArray recordLine(const QString& Data)
{
    const QString outside = charactersOutsideWindows1252(Data);
    if (!outside.isEmpty())
        throw RuntimeError(ErrorCode::InvalidArgument,
            QStringLiteral("The lap time holds characters the lap time database cannot store: ") + outside);
    return toWindows1252(Data) + kLineEnd;
}

} // namespace

void LapTimeStore::SaveNew(const QString& File, const QString& Data) const
{
    appendRecord(File, recordLine(Data));
}

qint32 LapTimeStore::SaveNewCounted(const QString& File, const QString& Data) const
{
    qint32 count = 0;
    appendRecord(File, recordLine(Data), &count);
    return count;
}

qint32 LapTimeStore::RecCount(const QString& File) const
{
    createIfMissing(File);
    return lineCount(readStore(File));
}

namespace {

void deleteLine(const QString& File, const QString& TempFile, const QByteArrayList& lines, qint32 RecNr)
{
    // A store the user made read-only keeps its records: the deletion cannot replace it.
    if (isReadOnlyFile(QFileInfo(File).canonicalFilePath()))
        throw RuntimeError(ErrorCode::PathFileAccess,
            QStringLiteral("Path/File access error: ") + QDir::toNativeSeparators(File)
                + QStringLiteral(" is read-only"));
    if (QFileInfo(File).absoluteFilePath() == QFileInfo(TempFile).absoluteFilePath())
        throw RuntimeError(
            ErrorCode::InvalidArgument, QStringLiteral("The temporary file must differ from the lap time file"));

    QByteArray content;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i != RecNr)
            content += lines.at(i) + kLineEnd;
    }
    // The store is replaced in one step that keeps its permissions and, for a symbolic link, the
    // link itself: the record goes from the file the link points to. TempFile is not needed for
    // that; one an older run left beside the store goes.
    ++g_writes;
    writeFileAtomically(File, content);
    QFile::remove(TempFile);
}

} // namespace

void LapTimeStore::DeleteRecord(const QString& File, const QString& TempFile, qint32 RecNr) const
{
    deleteLine(File, TempFile, readLines(File), RecNr);
}

std::optional<QString> LapTimeStore::TakeRecord(
    const QString& File, const QString& TempFile, qint32 RecNr, qint32& count) const
{
    const QByteArrayList lines = readLines(File);
    count = static_cast<qint32>(lines.size());
    if (RecNr < 0 || RecNr >= lines.size())
        return std::nullopt;
    deleteLine(File, TempFile, lines, RecNr);
    return fromWindows1252(lines.at(RecNr));
}

QStringList LapTimeStore::getAllRecords(const QString& File) const
{
    createIfMissing(File);
    // One byte is one character, so the decoded text splits at the same places as the bytes.
    const QString text = decodeStore(readStore(File));
    QStringList records;
    const char16_t* chars = reinterpret_cast<const char16_t*>(text.constData());
    forEachLine(chars, text.size(),
        [&](qsizetype start, qsizetype length) { records << QString(text.constData() + start, length); });
    return records;
}

LapStoreAccesses lapStoreAccesses()
{
    return { g_reads, g_writes };
}

} // namespace velmora::harnix
