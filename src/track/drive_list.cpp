/*
 * Turns the system's mounted volumes into rows for the file list and maps paths back to those
 * rows. listDrives gathers the volumes, driveKindOf drops the ones that are no drives and
 * classifies the rest, and driveEntry builds each row. The row's key carries the root path behind
 * a "drive" prefix, which driveRoot takes off again and driveOf relies on to match a path to its
 * drive.
 */
#include "track/drive_list.h"

#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

namespace velmora::track {

namespace {

bool under(const QString& path, const QString& dir)
{
    // The added slash makes the match end at a directory name, so "/media2" is not under "/media".
    return path == dir || path.startsWith(dir + QLatin1Char('/'));
}

bool isPseudoType(const QByteArray& type)
{
    // Entries must be in lower case, because driveKindOf lowers the type before it asks.
    static const char* const kPseudo[] = {
        "proc",
        "sysfs",
        "cgroup",
        "cgroup2",
        "devtmpfs",
        "devpts",
        "mqueue",
        "debugfs",
        "tracefs",
        "securityfs",
        "pstore",
        "bpf",
        "configfs",
        "fusectl",
        "hugetlbfs",
        "binfmt_misc",
        "autofs",
        "efivarfs",
        "rpc_pipefs",
        "nsfs",
        "selinuxfs",
        "rootfs",
        "squashfs",
        "overlay",
        "aufs",
        "fuse.gvfsd-fuse",
        "fuse.portal",
    };
    return std::any_of(std::begin(kPseudo), std::end(kPseudo), [&](const char* p) { return type == p; });
}

} // namespace

// The order of the tests decides the kind. "/" comes first because its type may be in the pseudo
// list, and the file system type comes before the mount point, so an nfs share under /media is
// Network and a udf disc there is CdRom.
std::optional<DriveKind> driveKindOf(const VolumeFacts& volume)
{
    const QByteArray type = volume.fileSystemType.toLower();
    const QString& root = volume.rootPath;
    // A container's own root is an overlay; it is still the machine's "/" to the user.
    if (root == QLatin1String("/") && !type.isEmpty() && type != "proc" && type != "sysfs")
        return type == "tmpfs" || type == "ramfs" ? DriveKind::RamDisk : DriveKind::Fixed;
    if (type.isEmpty() || isPseudoType(type))
        return std::nullopt;
    // The system's own mounts: kernel interfaces and per-session run-time directories.
    for (const char* dir : { "/proc", "/sys", "/dev", "/run", "/var/run", "/var/lock", "/snap", "/boot/efi" }) {
        const QString d = QString::fromLatin1(dir);
        // /run/media lies under /run but holds the user's media, so it is exempt here and reaches
        // the Removable test below.
        if (under(root, d) && !under(root, QStringLiteral("/run/media")))
            return std::nullopt;
    }
    if (type == "nfs" || type == "nfs4" || type == "cifs" || type.startsWith("smb") || type == "sshfs"
        || type == "fuse.sshfs")
        return DriveKind::Network;
    if (type == "tmpfs" || type == "ramfs")
        return DriveKind::RamDisk;
    if (type == "iso9660" || type == "udf")
        return DriveKind::CdRom;
    if (under(root, QStringLiteral("/media")) || under(root, QStringLiteral("/run/media")))
        return DriveKind::Removable;
    return DriveKind::Fixed;
}

QString capitaliseWords(const QString& text)
{
    QString out = text.toLower();
    bool wordStart = true;
    for (QChar& c : out) {
        // Only white space starts a new word: "USB-STICK TWO" becomes "Usb-stick Two".
        if (c.isSpace()) {
            wordStart = true;
        } else if (wordStart) {
            c = c.toUpper();
            wordStart = false;
        }
    }
    return out;
}

FileListEntry driveEntry(const VolumeFacts& volume, DriveKind kind)
{
    // Indexed by the DriveKind value, so the order must follow that enum.
    static const int kIcons[] = { IconRemovable, IconFixed, IconNetwork, IconRamDisk, IconCdRom };
    FileListEntry entry;
    entry.key = QStringLiteral("drive") + volume.rootPath;
    entry.icon = kIcons[static_cast<int>(kind)];
    entry.text = volume.rootPath;
    if (kind != DriveKind::Removable) {
        // The label ends at its first zero character, as the system hands it over.
        QString label = volume.name;
        const qsizetype zero = label.indexOf(QChar(0));
        if (zero >= 0)
            label.truncate(zero);
        // A volume without a label still gets its brackets, as in "/ []".
        entry.text += QStringLiteral(" [") + capitaliseWords(label) + QLatin1Char(']');
    }
    return entry;
}

QList<FileListEntry> listDrives()
{
    QList<VolumeFacts> volumes;
    bool haveRoot = false;
    for (const QStorageInfo& info : QStorageInfo::mountedVolumes()) {
        if (!info.isValid() || !info.isReady())
            continue;
        VolumeFacts facts { info.rootPath(), info.fileSystemType(), info.name() };
        haveRoot = haveRoot || facts.rootPath == QLatin1String("/");
        volumes.append(facts);
    }
    // A container's overlay root is left out of the system's list; "/" is always a drive here.
    if (!haveRoot) {
        const QStorageInfo root = QStorageInfo::root();
        volumes.prepend({ QStringLiteral("/"), root.fileSystemType(), root.name() });
        // An empty type would make driveKindOf reject the volume; with "overlay" the root counts
        // as Fixed.
        if (volumes.first().fileSystemType.isEmpty())
            volumes.first().fileSystemType = "overlay";
    }
    // "/" is a prefix of every other root path, so plain string order puts it first.
    std::sort(volumes.begin(), volumes.end(),
        [](const VolumeFacts& a, const VolumeFacts& b) { return a.rootPath < b.rootPath; });

    QList<FileListEntry> drives;
    for (const VolumeFacts& volume : volumes) {
        const std::optional<DriveKind> kind = driveKindOf(volume);
        // Only directories are drives; a file bound over another is not.
        if (kind && QFileInfo(volume.rootPath).isDir())
            drives.append(driveEntry(volume, *kind));
    }
    return drives;
}

QString driveRoot(const QString& key)
{
    // 5 is the length of "drive". A key without the prefix is returned as it is.
    return key.startsWith(QLatin1String("drive"), Qt::CaseInsensitive) ? key.mid(5) : key;
}

QString driveOf(const QString& path, const QList<FileListEntry>& drives)
{
    QString best = QStringLiteral("/");
    for (const FileListEntry& drive : drives) {
        const QString root = driveRoot(drive.key);
        // Only a root longer than the best so far can win, so the order of the list does not
        // matter. With "/media" and "/media/usb" listed, "/media/usb/a" gives "/media/usb".
        if (root.size() > best.size() && (path == root || path.startsWith(root + QLatin1Char('/'))))
            best = root;
    }
    return best;
}

} // namespace velmora::track
