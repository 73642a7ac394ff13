/*
 * Checks how mounted volumes turn into the entries of a drive list: which kind a volume has, what
 * its entry shows, and which drive a path belongs to. Most cases use invented mount points and
 * labels, so they give the same result on every machine. One test asks the running system for its
 * list and checks only what holds on any of them.
 */
#include "track/drive_list.h"

#include <gtest/gtest.h>

namespace velmora::test {

namespace {

// No kind means the mount is not offered as a drive. The type alone is not enough: tmpfs is a RAM
// disk at /tmp but nothing at /dev/shm, and overlay counts at the root but not under
// /var/lib/docker. The type "UDF" shows that letter case does not matter.
TEST(DriveList, KindFollowsTheFileSystem)
{
    struct Case {
        const char* root;
        const char* type;
        std::optional<track::DriveKind> kind;
    };
    const Case cases[] = {
        { "/", "ext4", track::DriveKind::Fixed },
        { "/", "overlay", track::DriveKind::Fixed }, // a container's root
        { "/home", "btrfs", track::DriveKind::Fixed },
        { "/media/anna/USB", "vfat", track::DriveKind::Removable },
        { "/run/media/anna/STICK", "exfat", track::DriveKind::Removable },
        { "/mnt/share", "nfs", track::DriveKind::Network },
        { "/mnt/share4", "nfs4", track::DriveKind::Network },
        { "/mnt/win", "cifs", track::DriveKind::Network },
        { "/mnt/smb", "smb3", track::DriveKind::Network },
        { "/mnt/remote", "fuse.sshfs", track::DriveKind::Network },
        { "/media/anna/NAS", "cifs", track::DriveKind::Network }, // the file system decides before the place
        { "/tmp", "tmpfs", track::DriveKind::RamDisk },
        { "/mnt/ram", "ramfs", track::DriveKind::RamDisk },
        { "/media/cdrom", "iso9660", track::DriveKind::CdRom },
        { "/mnt/dvd", "UDF", track::DriveKind::CdRom },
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
        EXPECT_EQ(track::driveKindOf({ QString::fromLatin1(c.root), QByteArray(c.type), QString() }), c.kind);
    }
}

// The label is put in title case and ends at a null character, so "GP2 CD", a null and "junk" show
// as [Gp2 Cd]. An empty label still gets its brackets, while a removable drive shows only its
// path.
TEST(DriveList, EntryTextKeyAndIcon)
{
    struct Case {
        track::VolumeFacts volume;
        track::DriveKind kind;
        const char* text;
        int icon;
    };
    const Case cases[] = {
        { { "/", "ext4", "" }, track::DriveKind::Fixed, "/ []", track::IconFixed },
        { { "/data", "ext4", "BIG DATA disk" }, track::DriveKind::Fixed, "/data [Big Data Disk]", track::IconFixed },
        { { "/media/usb", "vfat", "STICK" }, track::DriveKind::Removable, "/media/usb", track::IconRemovable },
        { { "/mnt/nas", "nfs", "share" }, track::DriveKind::Network, "/mnt/nas [Share]", track::IconNetwork },
        { { "/tmp", "tmpfs", "" }, track::DriveKind::RamDisk, "/tmp []", track::IconRamDisk },
        { { "/media/cd", "iso9660", QStringLiteral("GP2 CD") + QChar(0) + "junk" }, track::DriveKind::CdRom,
            "/media/cd [Gp2 Cd]", track::IconCdRom },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const track::FileListEntry entry = driveEntry(c.volume, c.kind);
        EXPECT_EQ(entry.key, "drive" + c.volume.rootPath);
        EXPECT_EQ(entry.text, QString::fromLatin1(c.text));
        EXPECT_EQ(entry.icon, c.icon);
        EXPECT_TRUE(entry.size.isEmpty() && entry.modified.isEmpty());
    }
}

TEST(DriveList, SystemListStartsWithTheRoot)
{
    const QList<track::FileListEntry> drives = track::listDrives();
    ASSERT_FALSE(drives.isEmpty());
    EXPECT_EQ(drives.first().key, QStringLiteral("drive/"));
    // A fixed "ext4" replaces the real type, so this tests the place alone: no listed root may be
    // one that is left out whatever it holds.
    for (const track::FileListEntry& drive : drives)
        EXPECT_TRUE(track::driveKindOf({ track::driveRoot(drive.key), "ext4", {} }).has_value())
            << drive.key.toStdString();
}

// The root contains every path, so the deeper drive has to win where both match. The match is by
// whole folder names: /media/usb2/x begins with the text /media/usb but belongs to the root.
TEST(DriveList, DriveOfAPath)
{
    const QList<track::FileListEntry> drives { { "drive/", "/ []", track::IconFixed, {}, {} },
        { "drive/media/usb", "/media/usb", track::IconRemovable, {}, {} } };
    EXPECT_EQ(driveOf(QStringLiteral("/home/anna/tracks/"), drives), QStringLiteral("/"));
    EXPECT_EQ(driveOf(QStringLiteral("/media/usb/tracks/"), drives), QStringLiteral("/media/usb"));
    EXPECT_EQ(driveOf(QStringLiteral("/media/usb"), drives), QStringLiteral("/media/usb"));
    EXPECT_EQ(driveOf(QStringLiteral("/media/usb2/x"), drives), QStringLiteral("/"));
}

} // namespace

} // namespace velmora::test
