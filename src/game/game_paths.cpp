#include "game/game_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace velmora::game {

namespace {

QStringList nameComponents(const QString& name)
{
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    return name.split(separators, Qt::SkipEmptyParts);
}

QString joined(const QString& dir, const QString& name)
{
    return dir.endsWith(QLatin1Char('/')) ? dir + name : dir + QLatin1Char('/') + name;
}

// The entry of `dir` called `name` in any case: the exact name first, so that of "GP2.EXE" and
// "gp2.exe" side by side the one asked for wins; else the first match in name order.
QString existingEntry(const QString& dir, const QString& name)
{
    if (QFileInfo::exists(joined(dir, name)))
        return name;
    const QStringList entries
        = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return {};
}

} // namespace

QString resolveGamePath(const QString& gp2Dir, const QString& relative)
{
    if (gp2Dir.isEmpty())
        return {};
    QString path = gp2Dir;
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    bool parentExists = QFileInfo(path).isDir();
    for (const QString& component : nameComponents(relative)) {
        QString entry;
        if (parentExists && component != QLatin1String(".") && component != QLatin1String(".."))
            entry = existingEntry(path, component);
        if (entry.isEmpty()) {
            entry = component;
            parentExists = false;
        }
        path = joined(path, entry);
        if (parentExists)
            parentExists = QFileInfo(path).isDir();
    }
    return path;
}

bool isSafeRelativeGameName(const QString& name)
{
    if (name.trimmed().isEmpty())
        return false;
    if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')))
        return false;
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':') && name.at(0).isLetter())
        return false;
    for (const QString& component : nameComponents(name)) {
        if (component == QLatin1String(".."))
            return false;
    }
    return true;
}

} // namespace velmora::game
