#include "game/dos_work_folder.h"
#include "namespaces.h"

#include "harnix/atomic_file.h"
#include "harnix/file_access.h"
#include "harnix/runtime_error.h"

#include <QDir>
#include <QFileInfo>

namespace velmora::game {

namespace {

constexpr int kMostFolders = 9999;

// DOS sees one name for every letter case of it, so a name is taken when any case of it is.
bool nameTaken(const QDir& dir, const QString& name)
{
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

DosWorkFolder::DosWorkFolder(const DosDrive& drive)
{
    const QDir root(drive.folder());
    for (int n = 1; n <= kMostFolders; ++n) {
        const QString name = QStringLiteral("VELM%1").arg(n, 4, 10, QLatin1Char('0'));
        if (nameTaken(root, name))
            continue;
        if (!root.mkdir(name)) {
            if (QFileInfo::exists(root.filePath(name)))
                continue; // another run took it meanwhile
            break;
        }
        m_hostPath = root.filePath(name);
        m_dosPath = QStringLiteral("C:\\") + name;
        return;
    }
    throw RuntimeError(ErrorCode::PathFileAccess,
        QStringLiteral("No work folder for DOS could be made in %1; DOS drive C: must be a folder we may write into.")
            .arg(drive.folder()));
}

DosWorkFolder::~DosWorkFolder()
{
    if (!m_hostPath.isEmpty() && !m_keep)
        QDir(m_hostPath).removeRecursively();
}

DosWorkFolder::StagedFile DosWorkFolder::stageFile(const QString& sourcePath)
{
    const QByteArray bytes = readWholeFile(sourcePath);
    const QString suffix = QFileInfo(sourcePath).suffix();
    QString name = QStringLiteral("P%1").arg(++m_staged, 4, 10, QLatin1Char('0'));
    if (!suffix.isEmpty() && isValidDosName(QStringLiteral("X.") + suffix))
        name += QLatin1Char('.') + suffix.toUpper();
    return { hostFile(name), writeFile(name, bytes) };
}

QString DosWorkFolder::writeFile(const QString& name, QByteArrayView bytes)
{
    if (!isValidDosName(name))
        throw RuntimeError(ErrorCode::InvalidArgument, name + QStringLiteral(" is no DOS file name"));
    writeFileAtomically(hostFile(name), bytes);
    return dosFile(name);
}

QString DosWorkFolder::hostFile(const QString& name) const
{
    return m_hostPath + QLatin1Char('/') + name;
}

QString DosWorkFolder::dosFile(const QString& name) const
{
    return m_dosPath + QLatin1Char('\\') + name.toUpper();
}

} // namespace velmora::game
