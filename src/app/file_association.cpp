/*
 * Ties the .vls season type to the program twice: as class keys in the program's registry store,
 * and as a desktop entry plus MIME package under the user's data directory. The desktop half first
 * looks for an installed entry, then for an installed layout, and writes its own files only when
 * it finds neither. The contents are built in memory and compared with what is on disk, and a
 * cache tool runs only after a file was really written or removed.
 */
#include "app/file_association.h"

#include "harnix/atomic_file.h"
#include "harnix/runtime_error.h"

#include "harnix/program_dir.h"
#include "harnix/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace velmora::app {

namespace {

QString programPath(const QString& executableDir, const QString& executableName)
{
    return executableDir + QLatin1Char('/') + executableName;
}

// An argument of a desktop entry's Exec line: quoted, with the characters the format reserves escaped.
QString desktopExecArgument(const QString& text)
{
    // One pass over the characters keeps the added backslashes from being escaped again. Percent
    // signs are doubled afterwards: /opt/a$b/50% becomes "/opt/a\$b/50%%", quotes included.
    QString escaped;
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    // A literal percent sign would be read as a field code.
    escaped.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// Writes the file when its content differs; true when it was written.
bool writeIfChanged(const QString& path, const QByteArray& content)
{
    // A missing or unreadable file counts as different and is written. The result false covers
    // unchanged content as well as a failed folder or write, so it means "no cache to renew", not
    // "up to date".
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == content)
        return false;
    existing.close();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    try {
        harnix::writeFileAtomically(path, content);
    } catch (const harnix::RuntimeError&) {
        return false; // deliberately quiet: the association is tried again at the next start
    }
    return true;
}

// Blocks the caller for up to ten seconds. A tool still running then is killed when the QProcess
// is destroyed, and its exit code is not looked at. Its output is dropped, while its errors go to
// the program's own error stream.
void runIfInstalled(const QString& tool, const QStringList& arguments)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    process.waitForFinished(10000);
}

QByteArray desktopEntry(const QString& executableDir, const QString& executableName, const QString& programDir)
{
    QString entry = QStringLiteral("[Desktop Entry]\n"
                                   "Type=Application\n"
                                   "Name=Gp2 Velmora\n"
                                   "Comment=Season manager for the racing game GP2\n");
    entry += QStringLiteral("Exec=") + desktopExecArgument(programPath(executableDir, executableName))
        + QStringLiteral(" %f\n");
    // An absolute path, so the icon is found without being installed in a theme; with no such file
    // the key is left out.
    const QString icon = programDir + QStringLiteral("/icons/") + applicationId() + QStringLiteral(".svg");
    if (QFileInfo::exists(icon))
        entry += QStringLiteral("Icon=") + icon + QLatin1Char('\n');
    // The mark gets a line of its own, line end included, because removeBuildTreeAssociation
    // searches for exactly those bytes. With a changed mark, entries already written would no
    // longer be recognised as ours.
    entry += QStringLiteral("MimeType=") + seasonMimeType()
        + QStringLiteral(";\n"
                         "Terminal=false\n"
                         "Categories=Game;\n")
        + buildTreeEntryMark() + QLatin1Char('\n');
    return entry.toUtf8();
}

// With `whole` the content must be equal, otherwise containing `wanted` is enough. A file that
// cannot be opened holds nothing, so it is never removed.
bool fileHolds(const QString& path, const QByteArray& wanted, bool whole)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray content = file.readAll();
    return whole ? content == wanted : content.contains(wanted);
}

// What an earlier run from a build tree wrote, now that a package brings its own: only files
// that are ours (the entry with our mark, the package byte for byte) are removed.
void removeBuildTreeAssociation(const QString& dataHome)
{
    const QString entry = dataHome + QStringLiteral("/applications/") + desktopEntryName();
    // The tests run from left to right: the file is deleted only if it carries the mark, and the
    // database is renewed only if the deletion worked.
    if (fileHolds(entry, buildTreeEntryMark().toUtf8() + '\n', false) && QFile::remove(entry))
        runIfInstalled(QStringLiteral("update-desktop-database"), { dataHome + QStringLiteral("/applications") });
    const QString package = dataHome + QStringLiteral("/mime/packages/") + mimePackageName();
    if (fileHolds(package, seasonMimePackage(), true) && QFile::remove(package))
        runIfInstalled(QStringLiteral("update-mime-database"), { dataHome + QStringLiteral("/mime") });
}

} // namespace

QString openCommand(const QString& executableDir, const QString& executableName)
{
    return QLatin1Char('"') + programPath(executableDir, executableName) + QStringLiteral("\" %1");
}

QString iconReference(const QString& executableDir, const QString& executableName)
{
    return programPath(executableDir, executableName) + QStringLiteral(",1");
}

void RegisterFileType(const harnix::Registry& registry, const QString& executableDir, const QString& executableName)
{
    registry.SaveValue(harnix::HKEY_CLASSES_ROOT, harnix::REG_SZ, QStringLiteral("Velmora"), QString(),
        QStringLiteral("Gp2 Velmora File"), 0);
    // The extension's value is the class name, under which the command and icon keys stand; all
    // four calls must agree on it. If one throws, the later keys stay unwritten.
    registry.SaveValue(
        harnix::HKEY_CLASSES_ROOT, harnix::REG_SZ, QStringLiteral(".vls"), QString(), QStringLiteral("Velmora"), 0);
    registry.SaveValue(harnix::HKEY_CLASSES_ROOT, harnix::REG_SZ, QStringLiteral("Velmora\\Shell\\Open\\Command"),
        QString(), openCommand(executableDir, executableName), 0);
    registry.SaveValue(harnix::HKEY_CLASSES_ROOT, harnix::REG_SZ, QStringLiteral("Velmora\\DefaultIcon"), QString(),
        iconReference(executableDir, executableName), 0);
}

QStringList systemDataDirectories()
{
    QStringList dirs;
    // The order is kept, as earlier directories take precedence. "/usr/share/::/opt/share" gives
    // /usr/share and /opt/share; a value of colons alone leaves the list empty and so gets the
    // default.
    for (const QString& dir : qEnvironmentVariable("XDG_DATA_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        dirs << QDir::cleanPath(dir);
    if (dirs.isEmpty())
        dirs = QStringList { QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share") };
    return dirs;
}

QString installedDesktopEntry()
{
    for (const QString& dir : systemDataDirectories()) {
        QString entry = dir + QStringLiteral("/applications/") + desktopEntryName();
        if (QFileInfo(entry).isFile())
            return entry;
    }
    return {};
}

QByteArray seasonMimePackage()
{
    // The offset range lets "[Track 1]" begin at any of the bytes 0 to 11. A copy on disk is
    // recognised as ours by comparing it with these bytes, so after an edit here a copy with the
    // old text is no longer removed.
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                             "  <mime-type type=\"")
        + seasonMimeType().toUtf8()
        + QByteArrayLiteral("\">\n"
                            "    <comment>GP2 season</comment>\n"
                            "    <sub-class-of type=\"text/plain\"/>\n"
                            "    <icon name=\"application-x-velmora-season\"/>\n"
                            "    <generic-icon name=\"x-office-document\"/>\n"
                            "    <glob pattern=\"*.vls\"/>\n"
                            "    <magic priority=\"50\">\n"
                            "      <match type=\"string\" value=\"[Track 1]\" offset=\"0:11\"/>\n"
                            "    </magic>\n"
                            "  </mime-type>\n"
                            "</mime-info>\n");
}

void registerDesktopFileType(const QString& executableDir, const QString& executableName, const QString& programDir)
{
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataHome.isEmpty())
        return;
    // Tested before the layout, so that a program run from a build tree also clears its own
    // leftovers once a package is installed.
    if (!installedDesktopEntry().isEmpty()) {
        removeBuildTreeAssociation(dataHome);
        return;
    }
    if (harnix::isInstalledLayout(executableDir))
        return; // the package's files are the association, wherever its prefix is
    const QString mimeDir = dataHome + QStringLiteral("/mime");
    const QString applicationsDir = dataHome + QStringLiteral("/applications");
    // The two files are handled independently: if the MIME package cannot be written, the desktop
    // entry is still tried.
    if (writeIfChanged(mimeDir + QStringLiteral("/packages/") + mimePackageName(), seasonMimePackage()))
        runIfInstalled(QStringLiteral("update-mime-database"), { mimeDir });
    if (writeIfChanged(applicationsDir + QLatin1Char('/') + desktopEntryName(),
            desktopEntry(executableDir, executableName, programDir)))
        runIfInstalled(QStringLiteral("update-desktop-database"), { applicationsDir });
}

} // namespace velmora::app
