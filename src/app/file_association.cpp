#include "app/file_association.h"
#include "namespaces.h"

#include "harnix/atomic_file.h"
#include "harnix/runtime_error.h"

#include "harnix/cls_reg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace velmora::app {

namespace {

QString programPath(const QString& programDir, const QString& executableName)
{
    return programDir + QLatin1Char('/') + executableName;
}

// An argument of a desktop entry's Exec line: quoted, with the characters the format reserves escaped.
QString desktopExecArgument(const QString& text)
{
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
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == content)
        return false;
    existing.close();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    try {
        writeFileAtomically(path, content);
    } catch (const RuntimeError&) {
        return false; // deliberately quiet: the association is tried again at the next start
    }
    return true;
}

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

QByteArray mimePackage()
{
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                             "  <mime-type type=\"")
        + seasonMimeType().toUtf8()
        + QByteArrayLiteral("\">\n"
                            "    <comment>Gp2 Velmora File</comment>\n"
                            "    <glob pattern=\"*.vls\"/>\n"
                            "  </mime-type>\n"
                            "</mime-info>\n");
}

QByteArray desktopEntry(const QString& programDir, const QString& executableName)
{
    QString entry = QStringLiteral("[Desktop Entry]\n"
                                   "Type=Application\n"
                                   "Name=Gp2 Velmora\n"
                                   "Comment=Season manager for the racing game GP2\n");
    entry += QStringLiteral("Exec=") + desktopExecArgument(programPath(programDir, executableName))
        + QStringLiteral(" %f\n");
    const QString icon = programDir + QStringLiteral("/icons/velmora.svg");
    if (QFileInfo::exists(icon))
        entry += QStringLiteral("Icon=") + icon + QLatin1Char('\n');
    entry += QStringLiteral("MimeType=") + seasonMimeType()
        + QStringLiteral(";\n"
                         "Terminal=false\n"
                         "Categories=Game;\n");
    return entry.toUtf8();
}

} // namespace

QString openCommand(const QString& programDir, const QString& executableName)
{
    return QLatin1Char('"') + programPath(programDir, executableName) + QStringLiteral("\" %1");
}

QString iconReference(const QString& programDir, const QString& executableName)
{
    return programPath(programDir, executableName) + QStringLiteral(",1");
}

void RegisterFileType(const clsReg& registry, const QString& programDir, const QString& executableName)
{
    registry.SaveValue(
        HKEY_CLASSES_ROOT, REG_SZ, QStringLiteral("Velmora"), QString(), QStringLiteral("Gp2 Velmora File"), 0);
    registry.SaveValue(HKEY_CLASSES_ROOT, REG_SZ, QStringLiteral(".vls"), QString(), QStringLiteral("Velmora"), 0);
    registry.SaveValue(HKEY_CLASSES_ROOT, REG_SZ, QStringLiteral("Velmora\\Shell\\Open\\Command"), QString(),
        openCommand(programDir, executableName), 0);
    registry.SaveValue(HKEY_CLASSES_ROOT, REG_SZ, QStringLiteral("Velmora\\DefaultIcon"), QString(),
        iconReference(programDir, executableName), 0);
}

void registerDesktopFileType(const QString& programDir, const QString& executableName)
{
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataHome.isEmpty())
        return;
    const QString mimeDir = dataHome + QStringLiteral("/mime");
    const QString applicationsDir = dataHome + QStringLiteral("/applications");
    if (writeIfChanged(mimeDir + QStringLiteral("/packages/") + mimePackageName(), mimePackage()))
        runIfInstalled(QStringLiteral("update-mime-database"), { mimeDir });
    if (writeIfChanged(
            applicationsDir + QLatin1Char('/') + desktopEntryName(), desktopEntry(programDir, executableName)))
        runIfInstalled(QStringLiteral("update-desktop-database"), { applicationsDir });
}

} // namespace velmora::app
