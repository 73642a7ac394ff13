#include "season/staged_season.h"
#include "namespaces.h"

#include "harnix/atomic_file.h"

#include "harnix/file_access.h"
#include "harnix/runtime_error.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <utility>

namespace velmora::season {

namespace {

void writeWhole(QFileDevice& file, const QByteArray& bytes)
{
    writeAllOrThrow(file, bytes, file.fileName());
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
        throw fileError(ErrorCode::PathNotFound, m_season);
    // Beside the season, so that the copy is on the same file system and goes with its folder;
    // named as all our temporary files, so one left by a killed run is cleared by the next.
    removeStaleTempFiles(info.absolutePath());
    QTemporaryFile copy(
        info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".velmora-XXXXXX.tmp"));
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
        throw fileError(ErrorCode::PermissionDenied, m_season);
    const QByteArray content = readWholeFile(m_copy);
    writeFileAtomically(m_season, content);
}

} // namespace velmora::season
