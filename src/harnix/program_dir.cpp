/*
 * Works out the folders the program reads its shipped files and its library from, the per-user
 * folder it writes to, and where an outside helper program lies. The environment variables win
 * when set; otherwise the executable's folder is the starting point for shipped files, and a probe
 * for one of them tells a build tree from an installed one. Nothing is kept between calls: the
 * environment and the disk are looked at afresh each time.
 */
#include "harnix/program_dir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace velmora::harnix {

// The install rules put these where GNUInstallDirs says, relative to the executable's bin/.
#ifndef VELMORA_DATA_FROM_BIN
#define VELMORA_DATA_FROM_BIN "../share/velmora"
#endif
#ifndef VELMORA_LIB_FROM_BIN
#define VELMORA_LIB_FROM_BIN "../lib/velmora"
#endif

namespace {

// Unset and set to nothing both give an empty text, which layoutDirectory takes as no override.
QString overriddenProgramDirectory()
{
    const QByteArray overridden = qgetenv("VELMORA_PROGRAM_DIR");
    return overridden.isEmpty() ? QString() : QDir::cleanPath(QString::fromLocal8Bit(overridden));
}

// Without a running application (a plain library call) the current directory stands in.
QString runningExecutableDirectory()
{
    if (QCoreApplication::instance() != nullptr)
        return QDir::cleanPath(QCoreApplication::applicationDirPath());
    return QDir::currentPath();
}

} // namespace

QString installedDataDirectory(const QString& executableDir)
{
    // cleanPath folds the "..": with the default, "/usr/bin" gives "/usr/share/velmora". It works
    // on the text alone, so the folder need not exist.
    return QDir::cleanPath(executableDir + QStringLiteral("/" VELMORA_DATA_FROM_BIN));
}

QString installedLibraryDirectory(const QString& executableDir)
{
    return QDir::cleanPath(executableDir + QStringLiteral("/" VELMORA_LIB_FROM_BIN));
}

bool isInstalledLayout(const QString& executableDir)
{
    const QString marker = QStringLiteral("/Mall.lda");
    // A Mall.lda beside the executable wins even when an installed copy is in reach. With neither
    // found the answer is false, and callers stay in the executable's folder.
    return !QFileInfo::exists(executableDir + marker)
        && QFileInfo::exists(installedDataDirectory(executableDir) + marker);
}

QString executableDirectory()
{
    return runningExecutableDirectory();
}

namespace {

// The folder VELMORA_PROGRAM_DIR names, else the executable's, or when installed the one
// `installedFolder` gives for it.
QString layoutDirectory(QString (*installedFolder)(const QString& executableDir))
{
    QString dir = overriddenProgramDirectory();
    if (!dir.isEmpty())
        return dir;
    dir = runningExecutableDirectory();
    return isInstalledLayout(dir) ? installedFolder(dir) : dir;
}

} // namespace

QString programDirectory()
{
    return layoutDirectory(installedDataDirectory);
}

QString libraryDirectory()
{
    return layoutDirectory(installedLibraryDirectory);
}

QString dataDirectory()
{
    const QByteArray overridden = qgetenv("VELMORA_DATA_DIR");
    QString dir = !overridden.isEmpty() ? QDir::cleanPath(QString::fromLocal8Bit(overridden))
                                        : QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
            + QStringLiteral("/Quillon/Gp2 Velmora");
    // Done on each call, so even a mere search through findHelperProgram makes the folder.
    QDir().mkpath(dir);
    return dir;
}

QStringList helperProgramFolders(const QString& programDir)
{
    return { dataDirectory() + QStringLiteral("/Gp2Utils"), programDir + QStringLiteral("/Gp2Utils") };
}

QString findHelperProgram(const QString& name, const QString& programDir)
{
    // Folders copied from DOS come in any letter case (GP2UTILS/2JAM32.EXE).
    const auto child = [](const QString& dir, const QString& wanted, QDir::Filters kind) {
        // A folder that does not exist lists no entries, so the result is "".
        const QFileInfoList entries = QDir(dir).entryInfoList(kind | QDir::NoDotAndDotDot);
        for (const QFileInfo& entry : entries) {
            if (entry.fileName().compare(wanted, Qt::CaseInsensitive) == 0)
                return entry.absoluteFilePath();
        }
        return QString();
    };
    for (const QString& base : { dataDirectory(), programDir }) {
        const QString folder = child(base, QStringLiteral("Gp2Utils"), QDir::Dirs);
        // A Gp2Utils folder that lacks the program does not end the search; the next base folder
        // is still tried.
        QString program = folder.isEmpty() ? QString() : child(folder, name, QDir::Files);
        if (!program.isEmpty())
            return program;
    }
    return {};
}

} // namespace velmora::harnix
