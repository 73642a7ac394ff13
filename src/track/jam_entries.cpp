/*
 * Turns raw jam list entries into the forms that other code compares and writes. jamRelativePath
 * does the splitting and jamNameKey builds on it, so a key and a path agree on what the components
 * are.
 */
#include "track/jam_entries.h"

#include <QRegularExpression>

namespace velmora::track {

QStringList listedJamNames(const QStringList& entries)
{
    QStringList names;
    for (const QString& entry : entries) {
        if (entry.isEmpty())
            break;
        names << entry;
    }
    return names;
}

QString jamRelativePath(const QString& name)
{
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    QStringList components = name.split(separators, Qt::SkipEmptyParts);
    // ".." components stay in the result; refusing them is left to the caller.
    components.removeAll(QStringLiteral("."));
    return components.join(QLatin1Char('/'));
}

QString jamNameKey(const QString& name)
{
    return jamRelativePath(name).toLower();
}

bool hasJamExtension(const QString& name)
{
    return name.endsWith(QLatin1String(".jam"), Qt::CaseInsensitive);
}

QString jadName(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // The dot must come after the last slash, or a folder's dot would be cut: "a.b/x" becomes
    // "a.b/x.jad", not "a.jad". With neither present both are -1 and the suffix is just added.
    return (dot > slash ? path.left(dot) : path) + QStringLiteral(".jad");
}

} // namespace velmora::track
