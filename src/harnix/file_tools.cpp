#include "harnix/file_tools.h"

#include "harnix/dialogs.h"
#include "harnix/file_access.h"
#include "harnix/jam_list.h"
#include "harnix/runtime_error.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace velmora::harnix {

QString defaultDialogDirectory()
{
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

namespace {

bool hasWildcard(const QString& name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

// Only * and ? are wildcards; every other character stands for itself.
QRegularExpression wildcardExpression(const QString& pattern)
{
    QString rx;
    for (QChar c : pattern) {
        if (c == QLatin1Char('*'))
            rx += QLatin1String(".*");
        else if (c == QLatin1Char('?'))
            rx += QLatin1Char('.');
        else
            rx += QRegularExpression::escape(QString(c));
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(rx));
}

bool matchesWildcard(const QString& name, const QString& pattern)
{
    if (wildcardExpression(pattern).match(name).hasMatch())
        return true;
    // "x.*" also takes "x" without an extension, so "*.*" means every name, dotted or not.
    if (pattern.endsWith(QLatin1String(".*")) && !name.contains(QLatin1Char('.')))
        return wildcardExpression(pattern.chopped(2)).match(name).hasMatch();
    return false;
}

QFileInfoList normalFilesIn(const QString& dir)
{
    noteDirectoryListing(dir);
    // Without QDir::Hidden the dot-files stay out of the listing.
    return QDir(dir).entryInfoList(QDir::Files, QDir::NoSort);
}

bool holdsNormalFile(const QString& dir)
{
    // The same filter as normalFilesIn, stopping at the first match: a track folder can hold
    // thousands of files.
    return QDirIterator(dir, QDir::Files).hasNext();
}

QString qtPatternList(const QString& patterns)
{
    QStringList out;
    const auto add = [&out](const QString& p) {
        if (!out.contains(p))
            out << p;
    };
    for (const QString& piece : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        QString p = piece.trimmed();
        if (p.isEmpty())
            continue;
        if (p == QLatin1String("*.*"))
            p = QStringLiteral("*"); // "all files" includes names without a dot
        add(p);
        // File names here are case-sensitive; files copied from DOS are often upper case.
        add(p.toUpper());
        add(p.toLower());
    }
    if (out.isEmpty())
        out << QStringLiteral("*");
    return out.join(QLatin1Char(' '));
}

qsizetype lastSeparator(const QString& file)
{
    return qMax(file.lastIndexOf(QLatin1Char('/')), file.lastIndexOf(QLatin1Char('\\')));
}

} // namespace

FileTools::FileTools(Dialogs& dialogs)
    : m_dialogs(dialogs)
{
}

QStringList FileTools::FilterToList(const QString& Filter)
{
    QStringList pieces = Filter.split(QLatin1Char('|'));
    pieces.removeLast(); // the text after the last '|' (all of it when there is none)
    return pieces;
}

QStringList FileTools::filterToQtFilters(const QString& Filter)
{
    const QStringList pieces = FilterToList(Filter);
    QStringList filters;
    for (qsizetype i = 0; i < pieces.size(); i += 2) {
        QString description = pieces.at(i).trimmed();
        // "Lap Time Data File (*.rec)": the dialog adds its own pattern list.
        if (description.endsWith(QLatin1Char(')'))) {
            const qsizetype open = description.lastIndexOf(QLatin1Char('('));
            if (open >= 0)
                description = description.left(open).trimmed();
        }
        const QString patterns = qtPatternList(i + 1 < pieces.size() ? pieces.at(i + 1) : QString());
        if (description.isEmpty())
            description = patterns;
        filters << description + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters;
}

QString FileTools::runDialog(bool save, const QString& Filter, const QString& DefExt, QWidget* owner,
    const QString& InitDir, const QString& Title, const QString& DefName)
{
    FileDialogRequest request;
    request.owner = owner;
    request.filters = filterToQtFilters(Filter);
    request.initialDir = !InitDir.isEmpty() ? InitDir : !m_lastDir.isEmpty() ? m_lastDir : defaultDialogDirectory();
    request.title = Title;
    request.defaultName = DefName;
    if (save)
        request.defaultSuffix = DefExt;
    QString chosen = save ? m_dialogs.saveFile(request) : m_dialogs.openFile(request);
    if (chosen.isEmpty())
        return {};
    if (InitDir.isEmpty()) {
        const qsizetype slash = chosen.lastIndexOf(QLatin1Char('/'));
        // A file in "/" keeps "/" so that the next dialog starts there rather than anywhere.
        m_lastDir = slash < 0 ? QString() : slash == 0 ? QStringLiteral("/") : chosen.left(slash);
    }
    return chosen;
}

QString FileTools::ShowOpen(
    const QString& Filter, QWidget* owner, const QString& InitDir, const QString& Title, const QString& DefName)
{
    return runDialog(false, Filter, QString(), owner, InitDir, Title, DefName);
}

QString FileTools::ShowSave(const QString& Filter, const QString& DefExt, QWidget* owner, const QString& InitDir,
    const QString& Title, const QString& DefName)
{
    return runDialog(true, Filter, DefExt, owner, InitDir, Title, DefName);
}

QString FileTools::GetShortName(const QString& sLongFileName) const
{
    if (sLongFileName.isEmpty() || !QFileInfo::exists(sLongFileName))
        return {};
    return sLongFileName;
}

bool FileTools::FileExists(const QString& PathName) const
{
    if (PathName.isEmpty())
        return false;
    const qsizetype slash = PathName.lastIndexOf(QLatin1Char('/'));
    const QString dir = slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : PathName.left(slash);
    const QString name = PathName.mid(slash + 1);
    if (name.isEmpty())
        return holdsNormalFile(dir);
    if (!hasWildcard(name))
        return isNormalFile(PathName);
    for (const QFileInfo& info : normalFilesIn(dir)) {
        if (matchesWildcard(info.fileName(), name))
            return true;
    }
    return false;
}

QString FileTools::BrowseFolders(const QString& Title, QWidget* owner, const QString& startIn)
{
    const QString start = !startIn.isEmpty() && QFileInfo(startIn).isDir() ? startIn : QDir::homePath();
    QString folder = m_dialogs.browseFolder(Title, owner, start);
    // No trailing separator, except on the root itself.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

QString FileTools::GetFilePart(const QString& File, qint32 Info)
{
    if (File.size() <= 3)
        return File;
    switch (Info) {
    case GetExt:
        return File.right(4).toLower();
    case GetFileName:
        return File.mid(lastSeparator(File) + 1);
    case GetFilePath: {
        const qsizetype sep = lastSeparator(File);
        if (sep < 0)
            throw RuntimeError(ErrorCode::InvalidArgument);
        return File.left(sep);
    }
    default:
        return {};
    }
}

TaggedValue FileTools::GetJamFiles(const QString& TrackFile) const
{
    return TaggedValue::list(readTrackJamList(TrackFile));
}

void FileTools::ClearDir(const QString& MyPath) const
{
    // "" would name the working directory; nothing the program empties lives there.
    if (MyPath.isEmpty())
        throw RuntimeError(ErrorCode::InvalidArgument, QStringLiteral("ClearDir needs a directory"));
    // Subdirectories are left alone: only files are emptied out.
    for (const QFileInfo& info : normalFilesIn(MyPath)) {
        if (!isNormalFile(info.filePath()))
            continue;
        // A read-only file is protected: it stops the clearing with an error; files before it stay deleted.
        QFile file(info.filePath());
        if (!(file.permissions() & QFileDevice::WriteOwner) || !file.remove())
            throw RuntimeError(ErrorCode::PathFileAccess,
                QStringLiteral("Path/File access error: %1").arg(QDir::toNativeSeparators(info.filePath())));
    }
}

} // namespace velmora::harnix
