#include "cls_lap_time.h"

#include "runtime_error.h"
#include "text_codec.h"

#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

namespace {

const QByteArray kLineEnd("\r\n");

// The lines of a store file, split at CR LF, LF or CR; a last line without its end counts.
QByteArrayList readLines(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        throw RuntimeError(ErrorCode::FileNotFound);
    if (!file.open(QIODevice::ReadOnly))
        throw fileError(file);
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw fileError(file);

    QByteArrayList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < content.size(); ++i) {
        const char c = content.at(i);
        if (c != '\r' && c != '\n')
            continue;
        lines << content.mid(start, i - start);
        if (c == '\r' && i + 1 < content.size() && content.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    if (start < content.size())
        lines << content.mid(start);
    return lines;
}

void writeAll(QFileDevice& file, const QByteArray& bytes)
{
    if (file.write(bytes) != bytes.size())
        throw fileError(file);
}

// Puts the finished temporary file in place of the store. A rename is atomic; across file systems
// the content goes through QSaveFile instead, so the store is whole at every moment.
void replaceWith(const QString& target, const QString& temp, const QByteArray& content)
{
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) == 0)
        return;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        throw fileError(out);
    writeAll(out, content);
    if (!out.commit())
        throw fileError(out);
    QFile::remove(temp);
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
    {
        // Opening for appending creates an empty store and leaves an existing one as it is.
        QFile file(File);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
            throw fileError(file);
    }
    return static_cast<qint32>(readLines(File).size());
}

void clsLapTime::DeleteRecord(const QString& File, const QString& TempFile, qint32 RecNr) const
{
    const QByteArrayList lines = readLines(File);
    if (QFileInfo(File).absoluteFilePath() == QFileInfo(TempFile).absoluteFilePath())
        throw RuntimeError(ErrorCode::InvalidArgument,
                           QStringLiteral("The temporary file must differ from the lap time file"));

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
    replaceWith(File, TempFile, content);
}
