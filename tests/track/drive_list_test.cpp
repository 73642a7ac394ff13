/*
 * Tests how mounted volumes become entries in a drive list. A volume's root path and file system
 * type decide its kind or leave it out, the kind and label shape the entry, and a path is then
 * matched to one of the listed drives. Apart from the test that lists the machine's own drives,
 * the inputs are fixed and touch no real mount.
 */
#include "namespaces.h"
#include "track/drive_list.h"

#include <gtest/gtest.h>

namespace velmora::test {

namespace {

TEST(DriveList, KindFollowsTheFileSystem)
{
    struct Case {
        const char* root;
        const char* type;
        std::optional<DriveKind> kind;
    };
    // Neither the type nor the place is enough alone. A tmpfs counts as a RAM disk at /tmp but is
    // left out at /dev/shm, and an overlay counts as fixed at the root but not below
    // /var/lib/docker. UDF in capitals shows that case is ignored for that type.
    const Case cases[] = {
        { "/", "ext4", DriveKind::Fixed },
        { "/", "overlay", DriveKind::Fixed }, // a container's root
        { "/home", "btrfs", DriveKind::Fixed },
        { "/media/anna/USB", "vfat", DriveKind::Removable },
        { "/run/media/anna/STICK", "exfat", DriveKind::Removable },
        { "/mnt/share", "nfs", DriveKind::Network },
        { "/mnt/share4", "nfs4", DriveKind::Network },
        { "/mnt/win", "cifs", DriveKind::Network },
        { "/mnt/smb", "smb3", DriveKind::Network },
        { "/mnt/remote", "fuse.sshfs", DriveKind::Network },
        { "/media/anna/NAS", "cifs", DriveKind::Network }, // the file system decides before the place
        { "/tmp", "tmpfs", DriveKind::RamDisk },
        { "/mnt/ram", "ramfs", DriveKind::RamDisk },
        { "/media/cdrom", "iso9660", DriveKind::CdRom },
        { "/mnt/dvd", "UDF", DriveKind::CdRom },
        { "/proc", "proc", std::nullopt },
        { "/sys", "sysfs", std::nullopt },
        { "/sys/fs/cgroup/cpu", "cgroup", std::nullopt },
        { "/sys/fs/cgroup/unified", "cgroup2", std::nullopt },
        { "/dev", "devtmpfs", std::nullopt },
        { "/dev/shm", "tmpfs", std::nullopt },
        { "/run/user/1000", "tmpfs", std::nullopt },
        { "/var/lib/docker/overlay2/x/merged", "overlay", std::nullopt },
        { "/snap/core/1", "squashfs", std::nullopt },
        { "/mnt/odd", "", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.root << " " << c.type);
        EXPECT_EQ(driveKindOf({ QString::fromLatin1(c.root), QByteArray(c.type), QString() }), c.kind);
    }
}

TEST(DriveList, EntryTextKeyAndIcon)
{
    struct Case {
        VolumeFacts volume;
        DriveKind kind;
        const char* text;
        int icon;
    };
    // Labels are recased word by word and end at a null character, so the text after it is
    // dropped. An empty label still shows its brackets, while a removable drive shows its path
    // alone, even with a label.
    const Case cases[] = {
        { { "/", "ext4", "" }, DriveKind::Fixed, "/ []", IconFixed },
        { { "/data", "ext4", "BIG DATA disk" }, DriveKind::Fixed, "/data [Big Data Disk]", IconFixed },
        { { "/media/usb", "vfat", "STICK" }, DriveKind::Removable, "/media/usb", IconRemovable },
        { { "/mnt/nas", "nfs", "share" }, DriveKind::Network, "/mnt/nas [Share]", IconNetwork },
        { { "/tmp", "tmpfs", "" }, DriveKind::RamDisk, "/tmp []", IconRamDisk },
        { { "/media/cd", "iso9660", QStringLiteral("GP2 CD") + QChar(0) + "junk" }, DriveKind::CdRom,
            "/media/cd [Gp2 Cd]", IconCdRom },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const FileListEntry entry = driveEntry(c.volume, c.kind);
        EXPECT_EQ(entry.key, "drive" + c.volume.rootPath);
        EXPECT_EQ(entry.text, QString::fromLatin1(c.text));
        EXPECT_EQ(entry.icon, c.icon);
        EXPECT_TRUE(entry.size.isEmpty() && entry.modified.isEmpty());
    }
}

TEST(DriveList, SystemListStartsWithTheRoot)
{
    // The result depends on the machine that runs the test, so just the root entry is expected by
    // name.
    const QList<FileListEntry> drives = listDrives();
    ASSERT_FALSE(drives.isEmpty());
    EXPECT_EQ(drives.first().key, QStringLiteral("drive/"));
    // Turns each key back into a path and tests it as ext4, a type that is accepted at ordinary
    // places, so a failure points to a system path in the list.
    for (const FileListEntry& drive : drives)
        EXPECT_TRUE(driveKindOf({ driveRoot(drive.key), "ext4", {} }).has_value()) << drive.key.toStdString();
}

TEST(DriveList, DriveOfAPath)
{
    // The root comes first and is a prefix of both drives' paths, so taking the first match would
    // be wrong for /media/usb. Matching also has to respect whole path parts: /media/usb2/x begins
    // with the text /media/usb but belongs to the root.
    const QList<FileListEntry> drives { { "drive/", "/ []", IconFixed, {}, {} },
        { "drive/media/usb", "/media/usb", IconRemovable, {}, {} } };
    EXPECT_EQ(driveOf(QStringLiteral("/home/anna/tracks/"), drives), QStringLiteral("/"));
    EXPECT_EQ(driveOf(QStringLiteral("/media/usb/tracks/"), drives), QStringLiteral("/media/usb"));
    EXPECT_EQ(driveOf(QStringLiteral("/media/usb"), drives), QStringLiteral("/media/usb"));
    EXPECT_EQ(driveOf(QStringLiteral("/media/usb2/x"), drives), QStringLiteral("/"));
}

} // namespace

} // namespace velmora::test
