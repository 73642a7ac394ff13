#pragma once

#include "namespaces.h"

#include <QString>

namespace velmora::season {

// Edits of a season file that land all at once. The profile functions write into a copy beside
// the season; commit() puts the copy in the season's place through a temporary file renamed over
// it. A StagedSeason that is never committed leaves the season as it was, so an operation that
// fails half-way changes nothing.
class StagedSeason {
public:
    // Copies `season`, or starts from `templateFile` when the season does not exist yet
    // ("" starts empty). RuntimeError when neither can be read or the copy cannot be written.
    explicit StagedSeason(QString season, const QString& templateFile = QString());
    ~StagedSeason();
    StagedSeason(const StagedSeason&) = delete;
    StagedSeason& operator=(const StagedSeason&) = delete;

    // The copy to write into.
    const QString& path() const { return m_copy; }
    // RuntimeError 70 for a read-only season, else the error of the failed write; the season stays whole.
    void commit();

private:
    QString m_season;
    QString m_copy;
};

} // namespace velmora::season
