/*
 * Decides whether DOS would open exactly a given host file and under which path. lookUp cleans the
 * path and tries it below the drive folder, first as spelled and then with symbolic links
 * resolved. lookUpBelow walks the parts from the root down, checking each for the 8.3 form and,
 * through siblingProblem, for neighbours DOS could confuse it with. The folder listings behind
 * those checks are cached on first use, so one DosDrive goes on judging by the entries it first
 * saw.
 */
#include "game/dos_drive.h"
#include "harnix/file_access.h"

#include "game/dos_settings.h"
#include "game/game_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace velmora::game {

namespace {

// Name order regardless of case, as QDir lists a folder; case twins in a fixed order among themselves.
bool byName(const QString& a, const QString& b)
{
    const int order = a.compare(b, Qt::CaseInsensitive);
    return order != 0 ? order < 0 : a < b;
}

bool isDosNameCharacter(QChar c)
{
    // isLetterOrNumber also accepts letters and digits beyond ASCII, so those have to be turned
    // away first.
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

bool hasExtension(const QString& name, QStringView extension)
{
    // The size test asks for at least one character before the dot and keeps the index in range:
    // "a.exe" passes with 5 > 4, while ".exe" fails with 4 > 4.
    return name.size() > extension.size() + 1 && name.at(name.size() - extension.size() - 1) == QLatin1Char('.')
        && name.endsWith(extension, Qt::CaseInsensitive);
}

QString absoluteClean(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// A name DOSBox may make up for a long name: "~" and a digit in its first part ("PICTUR~1").
bool isNumberedShortName(const QString& name)
{
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    const QStringView base = dot < 0 ? QStringView(name) : QStringView(name).left(dot);
    const qsizetype tilde = base.lastIndexOf(QLatin1Char('~'));
    // The last tilde counts, so "A~B~1" matches too. A tilde at the very end has no digit after it
    // and does not match.
    return tilde >= 0 && tilde + 1 < base.size() && base.at(tilde + 1).isDigit();
}

} // namespace

bool isValidDosName(const QString& name)
{
    // The split is at the first dot. In "A.B.C" the extension becomes "B.C", which fails because a
    // dot is no name character, and "NAME." fails on its empty extension.
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    const QStringView base = dot < 0 ? QStringView(name) : QStringView(name).left(dot);
    if (!isDosNamePart(base, 8) || isDeviceName(base))
        return false;
    if (dot < 0)
        return true;
    return isDosNamePart(QStringView(name).mid(dot + 1), 3);
}

qsizetype commandTailLength(const QStringList& words)
{
    qsizetype length = 0;
    for (const QString& word : words)
        length += 1 + word.size();
    return length;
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
    // The limit is in bytes, so the path is measured absolute, cleaned and encoded: a letter
    // outside ASCII can take more than one byte.
    const qsizetype bytes = QFile::encodeName(QDir::cleanPath(QFileInfo(folder).absoluteFilePath())).size();
    if (bytes > kMountPathLimit)
        return QStringLiteral("The folder %1 cannot be DOS drive C:: its path is %2 characters long, and DOSBox "
                              "mounts folders of at most %3. Choose a shorter folder for drive C: in %4")
            .arg(folder)
            .arg(bytes)
            .arg(kMountPathLimit)
            .arg(dosSettingsPlace());
    return {};
}

DosDrive::DosDrive(const QString& folder)
    : m_folder(absoluteClean(folder))
{
}

DosDrive::Lookup DosDrive::lookUp(const QString& hostPath) const
{
    const QString path = absoluteClean(hostPath);
    // An answer found by the path as spelled is final, even when it is a problem; resolved links
    // are tried only when the path is not below the folder at all.
    if (std::optional<Lookup> mapped = lookUpBelow(m_folder, path))
        return *mapped;
    // The same place reached through a symbolic link: compare where both really are.
    const QString realFolder = QFileInfo(m_folder).canonicalFilePath();
    const QFileInfo info(path);
    QString realPath = info.canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, such as a file about to be
    // written. The parent folder is then resolved in its place and the file name put back on the
    // end.
    if (realPath.isEmpty()) {
        const QString realParent = QFileInfo(info.absolutePath()).canonicalFilePath();
        if (!realParent.isEmpty())
            realPath = QDir::cleanPath(realParent + QLatin1Char('/') + info.fileName());
    }
    if (!realFolder.isEmpty() && !realPath.isEmpty()) {
        if (std::optional<Lookup> mapped = lookUpBelow(realFolder, realPath))
            return *mapped;
    }
    return { std::nullopt,
        QStringLiteral("%1 lies outside DOS drive C: (%2).")
            .arg(QDir::toNativeSeparators(hostPath), QDir::toNativeSeparators(m_folder)) };
}

// std::nullopt means only that path is not below root, which leaves the caller free to try another
// root. A path below it gets a Lookup, with either the DOS path or the problem.
std::optional<DosDrive::Lookup> DosDrive::lookUpBelow(const QString& root, const QString& path) const
{
    QString rest;
    if (path != root) {
        // The closing slash makes the match end at a folder boundary: with root "/games/gp2" the
        // path "/games/gp2x/a.dat" is outside. A root of "/" has its slash already.
        const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
        if (!path.startsWith(prefix))
            return std::nullopt;
        rest = path.mid(prefix.size());
    }
    QString dos = QStringLiteral("C:\\");
    QString folder = root;
    const QStringList parts = rest.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // folder trails one step behind part, so each name is compared with its siblings in the folder
    // that holds it. The host spelling is kept in folder for listing it, while dos collects the
    // upper-case form: "circuits/f1ct01.dat" becomes "C:\CIRCUITS\F1CT01.DAT".
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts.at(i);
        if (!isValidDosName(part))
            return Lookup { std::nullopt,
                QStringLiteral("\"%1\" is no DOS name: DOS takes names of at most eight characters and an "
                               "extension of at most three, without blanks.")
                    .arg(part) };
        if (const QString problem = siblingProblem(folder, part); !problem.isEmpty())
            return Lookup { std::nullopt, problem };
        if (i > 0)
            dos += QLatin1Char('\\');
        dos += part.toUpper();
        folder += QLatin1Char('/') + part;
    }
    if (dos.size() > kDosPathLimit)
        return Lookup { std::nullopt,
            QStringLiteral("%1 would be %2 characters long in DOS, which takes paths of at most %3.")
                .arg(dos)
                .arg(dos.size())
                .arg(kDosPathLimit) };
    return Lookup { dos, {} };
}

QString DosDrive::siblingProblem(const QString& folder, const QString& name) const
{
    Listing& listing = entriesOf(folder);
    // The first sibling in name order that is a case twin of name or, for a "~N" name, a long name.
    std::optional<QString> twin;
    // matching finds entries by case-blind name, so name itself can be among them and is skipped.
    // Taking the smallest by byName makes the reported twin independent of the index's order.
    for (const QString& entry : listing.entries->matching(name)) {
        if (entry != name && (!twin || byName(entry, *twin)))
            twin = entry;
    }
    std::optional<QString> longName;
    if (isNumberedShortName(name)) {
        // The full scan for long names runs at most once per listing, and only when a "~N" name
        // asks. An empty result is stored as well, so it is not searched for again.
        if (!listing.longNames) {
            QStringList names;
            for (const QString& entry : listing.entries->names()) {
                if (!isValidDosName(entry))
                    names << entry;
            }
            std::sort(names.begin(), names.end(), byName);
            listing.longNames = names;
        }
        for (const QString& entry : std::as_const(*listing.longNames)) {
            if (entry != name) {
                longName = entry;
                break;
            }
        }
    }
    // With both kinds of conflict present, the one whose sibling comes first in name order is
    // reported. For "PICTUR~1" the long name "Picture of a car" would win over a twin "pictur~1"
    // only if it sorted before it.
    if (twin && (!longName || !byName(*longName, *twin)))
        return QStringLiteral("%1 and %2 in %3 differ only in letter case, and DOS sees one name for both.")
            .arg(name, *twin, QDir::toNativeSeparators(folder));
    if (longName)
        return QStringLiteral("%1 in %2 has a name DOSBox gives to a long-named file beside it (%3), so DOS "
                              "may open that one instead.")
            .arg(name, QDir::toNativeSeparators(folder), *longName);
    return {};
}

DosDrive::Listing& DosDrive::entriesOf(const QString& folder) const
{
    // The map sits behind a shared pointer, so copies of a DosDrive made after this point share
    // its listings, while a copy made earlier builds its own.
    if (!m_listings)
        m_listings = std::make_shared<std::map<QString, Listing>>();
    const auto found = m_listings->find(folder);
    if (found != m_listings->end())
        return found->second;
    Listing listing;
    // A null result means no shared listing is at hand for this folder, and the folder is then
    // read here.
    listing.entries = GameFolderListings::sharedIndexOf(folder);
    if (!listing.entries)
        listing.entries = std::make_shared<const FoldedNameIndex>(harnix::entryNames(folder));
    // The reference handed out stays valid as more folders are added, because std::map does not
    // move its elements.
    return m_listings->emplace(folder, std::move(listing)).first->second;
}

} // namespace velmora::game
