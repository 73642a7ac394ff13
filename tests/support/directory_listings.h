/*
 * Tallies directory listings per folder through a hook that is set for the length of a scope.
 */
#pragma once

#include "harnix/file_access.h"

#include <QDir>
#include <QHash>
#include <QString>

namespace velmora::test {

// Counts the directory listings made while it lives, by absolute clean folder path.
class DirectoryListings {
public:
    DirectoryListings()
    {
        // The hook holds this object's address, hence no copying.
        harnix::setDirectoryListingHook(
            [this](const QString& dir) { ++m_counts[QDir::cleanPath(QDir(dir).absolutePath())]; });
    }
    ~DirectoryListings() { harnix::setDirectoryListingHook(nullptr); }
    DirectoryListings(const DirectoryListings&) = delete;
    DirectoryListings& operator=(const DirectoryListings&) = delete;

    // Normalises the path as the hook does, so "a/../b" finds the count of "b"; an unlisted folder
    // gives 0.
    int of(const QString& dir) const { return m_counts.value(QDir::cleanPath(QDir(dir).absolutePath())); }
    const QHash<QString, int>& all() const { return m_counts; }

private:
    QHash<QString, int> m_counts;
};

} // namespace velmora::test
