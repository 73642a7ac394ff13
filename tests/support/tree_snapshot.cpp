/*
 * Walks a directory tree into a sorted map and compares two such maps, so a test can name the
 * paths an operation touched. Equal maps give an empty text.
 */
#include "support/tree_snapshot.h"

#include "support/file_fixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace velmora::test {

Snapshot snapshot(const QString& root)
{
    Snapshot files;
    QDirIterator it(
        root, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        const QString relative = QDir(root).relativeFilePath(path);
        // Links are tested first, since reading the path would follow the link and record its
        // target's bytes.
        if (info.isSymLink())
            files[relative] = { "link:" + QFile::encodeName(info.symLinkTarget()), 0 };
        else
            files[relative] = { readFileBytes(path), static_cast<int>(info.permissions()) };
    }
    return files;
}

std::string diff(const Snapshot& a, const Snapshot& b)
{
    std::string text;
    for (const auto& [path, entry] : a) {
        const auto other = b.find(path);
        if (other == b.end())
            text += " -" + path.toStdString();
        else if (!(other->second == entry))
            text += " ~" + path.toStdString();
    }
    // The first loop sees only the paths in a, so paths new in b need this second pass.
    for (const auto& [path, entry] : b) {
        if (!a.contains(path))
            text += " +" + path.toStdString();
    }
    return text;
}

} // namespace velmora::test
