/*
 * Decides which host names DOS can open and turns host paths into paths on drive C:. The name
 * tests are plain string checks, while the mapping may ask the file system to resolve symbolic
 * links. DosDrive compares the cleaned paths first and the resolved ones second, and both attempts
 * go through dosPathBelow(), which checks each component and the total length.
 */
#include "game/dos_drive.h"
#include "namespaces.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace velmora::game {

namespace {

bool isDosNameCharacter(QChar c)
{
    // Must come before the letter test, because isLetterOrNumber() also accepts letters outside
    // ASCII.
    if (c.unicode() > 0x7F)
        return false;
    if (c.isLetterOrNumber())
        return true;
    return QStringView(u"_-!#$&'()@^{}~").contains(c);
}

bool isDosNamePart(QStringView part, qsizetype longest)
{
    if (part.isEmpty() || part.size() > longest)
        return false;
    for (QChar c : part) {
        if (!isDosNameCharacter(c))
            return false;
    }
    return true;
}

// Names DOS (and DOSBox) opens as devices whatever the extension.
bool isDeviceName(QStringView base)
{
    static const QStringList devices { QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
        QStringLiteral("NUL"), QStringLiteral("CLOCK$"), QStringLiteral("EMMXXXX0"), QStringLiteral("COM1"),
        QStringLiteral("COM2"), QStringLiteral("COM3"), QStringLiteral("COM4"), QStringLiteral("LPT1"),
        QStringLiteral("LPT2"), QStringLiteral("LPT3"), QStringLiteral("LPT4"), QStringLiteral("LPT5"),
        QStringLiteral("LPT6"), QStringLiteral("LPT7"), QStringLiteral("LPT8"), QStringLiteral("LPT9") };
    for (const QString& device : devices) {
        if (base.compare(device, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// At least one character has to stand before the dot: with "exe", the name "a.exe" passes (5 > 4)
// but ".exe" does not.
bool hasExtension(const QString& name, QStringView extension)
{
    return name.size() > extension.size() + 1 && name.at(name.size() - extension.size() - 1) == QLatin1Char('.')
        && name.endsWith(extension, Qt::CaseInsensitive);
}

QString absoluteClean(const QString& path)
{
    // Cleaning works on the text alone, so "..", doubled slashes and a trailing slash go even for
    // a path that does not exist. The prefix comparison in dosPathBelow() relies on this form.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

bool isValidDosName(const QString& name)
{
    // Splitting at the first dot leaves any second dot in the extension, where it is not an
    // allowed character, so "A.B.C" is refused. "NAME." fails as well, for its empty extension.
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    const QStringView base = dot < 0 ? QStringView(name) : QStringView(name).left(dot);
    if (!isDosNamePart(base, 8) || isDeviceName(base))
        return false;
    if (dot < 0)
        return true;
    return isDosNamePart(QStringView(name).mid(dot + 1), 3);
}

bool isDosProgramName(const QString& name)
{
    return hasExtension(name, u"exe") || hasExtension(name, u"com") || hasExtension(name, u"bat");
}

bool isDosBatchName(const QString& name)
{
    return hasExtension(name, u"bat");
}

QString mountFolderProblem(const QString& folder)
{
    if (folder.isEmpty())
        return QStringLiteral("No folder is set to be DOS drive C:.");
    for (QChar c : folder) {
        if (c == QLatin1Char('"') || c == QLatin1Char('%') || c.category() == QChar::Other_Control) {
            return QStringLiteral("The folder %1 cannot be DOS drive C:: DOSBox is given its path on its command "
                                  "line, where a double quote, a per cent sign or a control character would "
                                  "change the command. Rename the folder or choose another one.")
                .arg(folder);
        }
    }
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("The folder %1, which is to be DOS drive C:, does not exist.").arg(folder);
    return {};
}

DosDrive::DosDrive(const QString& folder)
    : m_folder(absoluteClean(folder))
{
}

// An empty result from the first attempt can mean a path outside the folder or a name DOS refuses.
// Either way the resolved paths are tried, so a link with a long name can still map if its target
// lies in the folder under valid names.
std::optional<QString> DosDrive::dosPath(const QString& hostPath) const
{
    const QString path = absoluteClean(hostPath);
    if (std::optional<QString> mapped = dosPathBelow(m_folder, path))
        return mapped;
    // The same place reached through a symbolic link: compare where both really are.
    const QString realFolder = QFileInfo(m_folder).canonicalFilePath();
    if (realFolder.isEmpty())
        return std::nullopt;
    const QFileInfo info(path);
    QString realPath = info.canonicalFilePath();
    // canonicalFilePath() is empty for a file that does not exist yet. Its parent is resolved
    // instead and the name put back, so a file about to be created can be mapped; the parent
    // itself must exist.
    if (realPath.isEmpty()) {
        const QString realParent = QFileInfo(info.absolutePath()).canonicalFilePath();
        if (realParent.isEmpty())
            return std::nullopt;
        realPath = QDir::cleanPath(realParent + QLatin1Char('/') + info.fileName());
    }
    return dosPathBelow(realFolder, realPath);
}

std::optional<QString> DosDrive::dosPathBelow(const QString& root, const QString& path) const
{
    QString rest;
    if (path == root) {
        rest.clear();
    } else {
        // The closing slash keeps "/games/gp2x" from counting as inside "/games/gp2". A root of
        // "/" already has it, and a second one would match nothing.
        const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
        if (!path.startsWith(prefix))
            return std::nullopt;
        rest = path.mid(prefix.size());
    }
    QString dos = QStringLiteral("C:\\");
    // For the folder itself rest is empty and gives no parts, which leaves just "C:\".
    const QStringList parts = rest.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (!isValidDosName(parts.at(i)))
            return std::nullopt;
        if (i > 0)
            dos += QLatin1Char('\\');
        dos += parts.at(i).toUpper();
    }
    // Measured on the finished path: "C:\CIRCUITS\F1CT01.DAT" counts 3 + 8 + 1 + 10 = 22
    // characters.
    if (dos.size() > kDosPathLimit)
        return std::nullopt;
    return dos;
}

} // namespace velmora::game
