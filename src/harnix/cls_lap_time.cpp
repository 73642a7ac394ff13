#include "harnix/cls_lap_time.h"
#include "namespaces.h"

#include "harnix/atomic_file.h"
#include "harnix/file_access.h"
#include "harnix/runtime_error.h"
#include "harnix/text_codec.h"

#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

namespace velmora::harnix {

namespace {

const QByteArray kLineEnd("\r\n");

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

QByteArrayList readLines(const QString& path)
{
    const QByteArray content = readWholeFile(path);
    QByteArrayList lines;
    forEachLine(content.constData(), content.size(),
        [&](qsizetype start, qsizetype length) { lines << content.mid(start, length); });
    return lines;
}

// Windows-1252 keeps every byte below 0x80 as it is, so a plain ASCII store decodes in one step.
QString decodeStore(const QByteArray& content)
{
    const bool ascii = std::all_of(content.cbegin(), content.cend(), [](char c) { return (c & 0x80) == 0; });
    return ascii ? QString::fromLatin1(content) : fromWindows1252(content);
}

void writeAll(QFileDevice& file, const QByteArray& bytes)
{
    if (file.write(bytes) != bytes.size())
        throw fileError(file);
}

// Opening for appending creates an empty store and leaves an existing one as it is.
void createIfMissing(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw fileError(file);
}

} // namespace

QString clsLapTime::GetRecord(const QString& File, qint32 RecNr) const
{
    if (RecNr < 0)
        throw RuntimeError(ErrorCode::InvalidArgument);
    const QByteArrayList lines = readLines(File);
    if (RecNr >= lines.size())
        throw RuntimeError(ErrorCode::InputPastEndOfFile);
    return fromWindows1252(lines.at(RecNr));
}

void clsLapTime::SaveNew(const QString& File, const QString& Data) const
{
    // The store holds Windows-1252 bytes: a character it cannot hold would become "?" unseen.
    const QString outside = charactersOutsideWindows1252(Data);
    if (!outside.isEmpty())
        throw RuntimeError(ErrorCode::InvalidArgument,
            QStringLiteral("The lap time holds characters the lap time database cannot store: ") + outside);
    QFile file(File);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw fileError(file);
    writeAll(file, toWindows1252(Data) + kLineEnd);
    file.close();
    if (file.error() != QFileDevice::NoError)
        throw fileError(file);
}

qint32 clsLapTime::RecCount(const QString& File) const
{
    createIfMissing(File);
    return static_cast<qint32>(readLines(File).size());
}

void clsLapTime::DeleteRecord(const QString& File, const QString& TempFile, qint32 RecNr) const
{
    const QByteArrayList lines = readLines(File);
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
    // A temporary file left over from an interrupted deletion is emptied, not appended to.
    QFile temp(TempFile);
    if (!temp.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw fileError(temp);
    writeAll(temp, content);
    if (!temp.flush())
        throw fileError(temp);
    temp.close();
    if (temp.error() != QFileDevice::NoError)
        throw fileError(temp);
    // The store is replaced in one step that keeps its permissions and, for a symbolic link, the
    // link itself: the record goes from the file the link points to.
    writeFileAtomically(File, content);
    QFile::remove(TempFile);
}

QStringList clsLapTime::getAllRecords(const QString& File) const
{
    createIfMissing(File);
    // One byte is one character, so the decoded text splits at the same places as the bytes.
    const QString text = decodeStore(readWholeFile(File));
    QStringList records;
    const char16_t* chars = reinterpret_cast<const char16_t*>(text.constData());
    forEachLine(chars, text.size(),
        [&](qsizetype start, qsizetype length) { records << QString(text.constData() + start, length); });
    return records;
}

} // namespace velmora::harnix
