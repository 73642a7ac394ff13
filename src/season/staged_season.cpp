#include "season/staged_season.h"
#include "namespaces.h"

#include "harnix/file_access.h"
#include "harnix/runtime_error.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <utility>

namespace velmora::season {

namespace {

void writeWhole(QFileDevice& file, const QByteArray& bytes)
{
    if (file.write(bytes) != bytes.size())
        throw fileError(file);
}

} // namespace

StagedSeason::StagedSeason(QString season, const QString& templateFile)
    : m_season(std::move(season))
{
    if (m_season.isEmpty())
        throw RuntimeError(ErrorCode::PathFileAccess);
    QByteArray content;
    if (QFileInfo(m_season).isFile())
        content = readWholeFile(m_season);
    else if (!templateFile.isEmpty())
        content = readWholeFile(templateFile);

    const QFileInfo info(m_season);
    if (!QFileInfo(info.absolutePath()).isDir())
        throw RuntimeError(ErrorCode::PathNotFound);
    // Beside the season, so that the copy is on the same file system and goes with its folder.
    QTemporaryFile copy(info.absoluteFilePath() + QStringLiteral(".XXXXXX"));
    copy.setAutoRemove(false);
    if (!copy.open())
        throw fileError(copy);
    m_copy = copy.fileName();
    try {
        writeWhole(copy, content);
    } catch (...) {
        QFile::remove(m_copy);
        throw;
    }
}

StagedSeason::~StagedSeason()
{
    QFile::remove(m_copy);
}

void StagedSeason::commit()
{
    if (isReadOnlyFile(m_season))
        throw RuntimeError(ErrorCode::PermissionDenied);
    const QByteArray content = readWholeFile(m_copy);
    QSaveFile out(m_season);
    if (!out.open(QIODevice::WriteOnly))
        throw fileError(out);
    writeWhole(out, content);
    if (!out.commit())
        throw fileError(out);
}

} // namespace velmora::season
