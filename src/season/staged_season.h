#pragma once

#include "season/profile.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace velmora::season {

// Edits of a season file that land all at once. The season (or, while it does not exist yet, the
// template) is read into memory, the edits apply there by the rules of the profile functions, and
// commit() replaces the season in one atomic write. A StagedSeason that is never committed leaves
// the season as it was, so an operation that fails half-way changes nothing.
class StagedSeason {
public:
    // Reads `season`, or `templateFile` when the season does not exist yet ("" starts empty).
    // RuntimeError naming the file that cannot be read.
    explicit StagedSeason(QString season, const QString& templateFile = QString());

    const QString& season() const { return m_season; }
    // The values in order, as saveIniValues would write them into the file.
    void write(const QList<IniValue>& values);
    // A value as GetIniValue would read it from the edited season.
    QString value(const QString& section, const QString& key) const;
    // Replaces the season with the edits in one write (a season that does not exist yet is made).
    // RuntimeError naming the season (70 when it is read-only, 61 on a full disk, ...); the season
    // is then as it was.
    void commit();

private:
    QString m_season;
    QByteArray m_content;
};

} // namespace velmora::season
