/*
 * Keeps the season as one byte array that write() replaces and value() searches; the disk is read
 * in the constructor and written in commit() alone.
 */
#include "season/staged_season.h"

#include "harnix/atomic_file.h"
#include "harnix/file_access.h"
#include "harnix/runtime_error.h"
#include "harnix/text_codec.h"

#include <QFileInfo>

#include <utility>

namespace velmora::season {

StagedSeason::StagedSeason(QString season, const QString& templateFile)
    : m_season(std::move(season))
{
    // An empty name is refused before the first edit, since commit() would have no file to write.
    if (m_season.isEmpty())
        throw harnix::RuntimeError(harnix::ErrorCode::PathFileAccess);
    if (QFileInfo::exists(m_season))
        m_content = harnix::readWholeFile(m_season);
    else if (!templateFile.isEmpty())
        m_content = harnix::readWholeFile(templateFile);
}

void StagedSeason::write(const QList<IniValue>& values)
{
    m_content = profileWriteAll(m_content, values);
}

QString StagedSeason::value(const QString& section, const QString& key) const
{
    // The content is Windows-1252 bytes, so both names are encoded first.
    return harnix::fromWindows1252(
        profileLookup(m_content, harnix::toWindows1252(section), harnix::toWindows1252(key)));
}

void StagedSeason::commit()
{
    harnix::writeFileAtomically(m_season, m_content);
}

} // namespace velmora::season
